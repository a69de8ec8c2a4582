#!/usr/bin/env bash
# The canvas's keys on other keyboard layouts. French: the digit row acts by
# its place ("&" is 1, the Point level, so two strokes make one; "'" is 4),
# and the layout's own Q widens the pen. Russian: the key in R's place mixes
# red into the pen, Ctrl with the keys in S's and N's places saves and
# starts a new page. The keypad's Page Up and Page Down with Num Lock off
# page like the cursor keys.
source "$(dirname "$0")/lib.sh"
command -v setxkbmap >/dev/null || fail "setxkbmap is missing (scripts/packages.txt lists x11-xkb-utils)"

start_penwick main
w=$window_main
full_screen "$w"

setxkbmap fr || fail "setxkbmap fr did not switch the layout"
# On this layout "q" is the key in A's place; by its place it would narrow
# the pen instead.
keys "$w" q q q q q q q q ampersand
line "$w" 100 700 150
line "$w" 100 700 250
keys "$w" apostrophe
line "$w" 100 700 350  # at the Shape level again: the shape joins the drawing
line "$w" 100 700 450  # and this one is a shape of its own
saved_with "$w" 2
first=$(shape_line "$page" 0)
# One shape of one stroke: "&" chose the Point level (at any other level
# each stroke would be a shape, a stroke or a group of its own), and "'" the
# Shape level (or the fourth stroke would have joined the first shape).
[[ $(field "$first" groups) == 1 && $(field "$first" strokes) == 1 ]] ||
    fail "the three strokes after \"&\" are not one stroke of one shape: $(census "$page")"
pen_width=$(pixels "$first" 600 "$(field "$first" radii 2)")
within "$pen_width" 0.99 1.01 || fail "eight q on the French layout did not make the pen 2 pixels wide: $first"

setxkbmap ru || fail "setxkbmap ru did not switch the layout"
keys "$w" Cyrillic_ka  # in R's place
line "$w" 100 700 550
keys "$w" ctrl+Cyrillic_yeru  # Ctrl+S
third_is_red() { [[ $(field "$(shape_line "$page" 2 2>/dev/null)" ink) == "#7F0000" ]]; }
poll 10 third_is_red || fail "the key in R's place did not mix red into the pen, or Ctrl with the key in S's place did not save: $(census "$page")"
first_page=$page

keys "$w" ctrl+Cyrillic_te  # Ctrl+N
line "$w" 100 700 300
keys "$w" alt+KP_Prior
poll 10 has_pages 2 ||
    fail "Ctrl with the key in N's place did not start a new page, or Alt with the keypad's Page Up did not leave it"
poll 10 titled "$w" "$(basename "$first_page") (1 of 2)" ||
    fail "Alt with the keypad's Page Up did not go back (title \"$(xdotool getwindowname "$w")\")"
second_page=$(pages | grep -vxF "$first_page")
keys "$w" alt+KP_Next
poll 10 titled "$w" "$(basename "$second_page") (2 of 2)" ||
    fail "Alt with the keypad's Page Down did not go forward (title \"$(xdotool getwindowname "$w")\")"
window_shows "$w" "$second_page"
echo PASS
