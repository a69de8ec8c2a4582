#!/usr/bin/env bash
# A newcomer presses F1: "Keys and pen" opens over the window, whole on the
# screen, lists the keys (Ctrl+C copies what it shows), and Esc closes it.
# Then View > Grid lays light grey lines over the paper, and config.xml
# remembers it.
screen_width=1280 screen_height=1024
source "$(dirname "$0")/lib.sh"

start_penwick main
w=$window_main
keys "$w" F1
help=$(box_of "$pid_main" "$w") || fail "F1 opened no window"
poll 5 titled "$help" "Keys and pen" || fail "F1 opened \"$(xdotool getwindowname "$help")\""

# Whole on the screen.
geometry=$(xdotool getwindowgeometry "$help")
read -r x y < <(sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p' <<<"$geometry")
read -r cw ch < <(sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p' <<<"$geometry")
echo "Keys and pen: ${cw}x${ch} at $x,$y"
((x >= 0 && y >= 0 && x + cw <= width && y + ch <= height)) || fail "the help passes the screen's edge"

# What it shows, as Ctrl+C copies it: the keys and what they do.
keys "$help" ctrl+c
copied() { text=$(xclip -selection clipboard -o 2>/dev/null); [[ $text == *"zoom in"* ]]; }
poll 5 copied || fail "Ctrl+C in the help copied nothing"
for line in $'Num +, =\tzoom in' $'Ctrl+Shift+C\tcopy the window\'s picture (SVG and PNG)' \
    $'Ctrl+Z\tundo' $'Alt+PgDown\tNext Page' $'F1\tHelp' $'D\tDraw'; do
    grep -qxF "$line" <<<"$text" || fail "the help does not list \"$line\""
done
echo "lists $(grep -c $'\t' <<<"$text") lines of keys"
# Its text shows: the window holds far more than its face colour.
capture "$help" "$work/help.png"
dark=$(convert "$work/help.png" -colorspace gray -threshold 50% -format "%[fx:int(w*h*(1-mean))]" info:)
((dark > 2000)) || fail "the help window shows hardly any text ($dark dark pixels)"

keys "$help" Escape
closed() { ! xdotool search --onlyvisible --pid "$pid_main" 2>/dev/null | grep -qx "$help"; }
poll 10 closed || fail "Esc did not close the help"
kill -0 "$pid_main" || fail "closing the help ended the program"

# View > Grid: Show All (highlighted as the menu opens), Grid.
grey_on_paper() {
    capture "$w" "$work/grid.png"
    convert "$work/grid.png" -crop 500x1+100+300 +repage txt:- | grep -c 'srgb(224,224,224)\|#E0E0E0'
}
(($(grey_on_paper) == 0)) || fail "grey lines before the grid was chosen"
keys "$w" alt+v
box_of "$pid_main" "$w" >/dev/null || fail "the View menu did not open"
xdotool key --delay 30 Down Return
has_grid() { (($(grey_on_paper) >= 3)); }
poll 10 has_grid || fail "View > Grid shows no light grey lines across the paper"
echo "grid: $(grey_on_paper) light grey pixels along a row of 500"

keys "$w" alt+f
box_of "$pid_main" "$w" >/dev/null || fail "the File menu did not open"
xdotool key x
poll 10 ended "$pid_main" || fail "File > Exit did not end the program"
config="$XDG_CONFIG_HOME/Corvana/Penwick/config.xml"
grep -q 'val="1" name="grid"' "$config" || fail "config.xml does not keep the grid on: $(cat "$config")"
echo PASS
