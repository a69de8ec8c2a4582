#!/usr/bin/env bash
# Opens a page, zooms with the wheel, draws, lets F4 count the points it
# removes, saves and redraws with F5: the title names the page after each
# (with " *" while it differs from its file) and its place in the
# Sketchbook. The canvas writes the time of every full redraw and F4's count
# into the title; neither may stay there.
source "$(dirname "$0")/lib.sh"

mkdir -p "$sketchbook"
cp "$source_dir/examples/flower.wnk" "$sketchbook/flower.wnk"
start_penwick main "$sketchbook/flower.wnk"
w=$window_main

# keeps_title TITLE WHAT: the title becomes TITLE and is still TITLE a
# moment later (a title the canvas wrote would have stayed).
keeps_title() {
    poll 5 titled "$w" "$1" && sleep 0.5 && titled "$w" "$1" ||
        fail "after $2 the title is \"$(xdotool getwindowname "$w")\", not \"$1\""
    echo "after $2 the title is \"$1\""
}
# redrawn ACTION...: runs ACTION and waits until the window's pixels change.
redrawn() {
    xwd -silent -id "$w" -out "$work/before.xwd" || fail "the window cannot be captured"
    "$@"
    changed() { xwd -silent -id "$w" -out "$work/after.xwd" && ! cmp -s "$work/before.xwd" "$work/after.xwd"; }
    poll 5 changed || fail "$* changed no pixel"
}

keeps_title "flower.wnk (1 of 1)" "opening the page"
# One wheel notch zooms in: a full redraw at the next timer tick.
redrawn xdotool mousemove --window "$w" 400 300 click 4
keeps_title "flower.wnk * (1 of 1)" "a wheel zoom"
redrawn line "$w" 100 700 450
keeps_title "flower.wnk * (1 of 1)" "a stroke"
keys "$w" F4
keeps_title "flower.wnk * (1 of 1)" "F4"
keys "$w" ctrl+s
keeps_title "flower.wnk (1 of 1)" "Ctrl+S"
# F5 draws everything again and changes nothing.
keys "$w" F5
keeps_title "flower.wnk (1 of 1)" "F5"
echo PASS
