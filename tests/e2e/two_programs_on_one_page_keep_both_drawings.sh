#!/usr/bin/env bash
# Two programs on one page keep both drawings: the first holds the page, so
# the second opens it read-only and says so in its title. The first draws
# two strokes and saves them into the page; the second draws one stroke and
# quits, and its drawing becomes a new page beside it, of which it tells.
source "$(dirname "$0")/lib.sh"

mkdir -p "$sketchbook"
page="$sketchbook/shared.wnk"
cp "$source_dir/examples/flower.wnk" "$page"
flower=$(shape_count "$page")

start_penwick first "$page"
a=$window_first
start_penwick second "$page"
b=$window_second
poll 10 titled "$b" "shared.wnk (1 of 1) (read-only: open in another window)" ||
    fail "the second window's title is \"$(xdotool getwindowname "$b")\""
titled "$a" "shared.wnk (1 of 1)" || fail "the first window's title is \"$(xdotool getwindowname "$a")\""

# Without a window manager the window started last lies on top.
xdotool windowraise "$a"
line "$a" 100 300 520
line "$a" 100 300 550
poll 10 titled "$a" "shared.wnk * (1 of 1)" || fail "the first window's strokes did not reach it"
keys "$a" ctrl+s
poll 10 titled "$a" "shared.wnk (1 of 1)" || fail "the first window did not save"
[[ $(shape_count "$page") == $((flower + 2)) ]] || fail "the page holds $(shape_count "$page") shapes after the first window saved"

xdotool windowraise "$b"
line "$b" 500 700 520
keys "$b" alt+f
poll 5 small_window "$pid_second" || fail "the File menu did not open"
xdotool key x
told=$(box_of "$pid_second" "$b") || fail "the second window quit without saying where its drawing went"
text=$(box_text "$told") || fail "the box's text could not be read"
echo "told: $text"
[[ $text == *"is open in another window"* ]] || fail "the box says: $text"
focus "$told"
xdotool key Return
poll 10 ended "$pid_second" || fail "the second program did not end"

[[ $(shape_count "$page") == $((flower + 2)) ]] || fail "the second program wrote over the page: it holds $(shape_count "$page") shapes"
has_pages 2 || fail "the Sketchbook holds $(page_count) pages, not the page and a new one"
new=$(pages | grep -v "/shared.wnk$")
[[ $(shape_count "$new") == $((flower + 1)) ]] || fail "the new page holds $(shape_count "$new") shapes"
[[ $text == *"$new"* ]] || fail "the box does not name the new page $new"
quit "$a" "$pid_first"
[[ $(shape_count "$page") == $((flower + 2)) ]] || fail "the first window's quit changed the page"
echo PASS
