#!/usr/bin/env bash
# Holds the left button and moves the pointer right in 12-pixel steps: once
# each move has settled, the window's ink on the stroke's line ends within a
# pixel of the pointer, not a step behind it. Then the stroke ends and the
# window shows the page as the export draws it.
source "$(dirname "$0")/lib.sh"

start_penwick main
w=$window_main
full_screen "$w"
keys "$w" $(printf 'q %.0s' $(seq 24))  # pen size 4
y=300
xdotool mousemove --window "$w" 100 "$y" mousedown 1
gaps=()
for i in 1 2 3 4 5 6 7 8; do
    x=$((100 + 12 * i))
    xdotool mousemove --window "$w" "$x" "$y"
    # The rightmost inked pixel of the line, once the move shows.
    reach() {
        capture "$w" "$work/row.png" || return 1
        end=$(convert "$work/row.png" -crop "80x1+$((x - 60))+$y" -colorspace gray -threshold 50% \
            -negate txt:- | awk -F'[,:]' '/white|#FFFFFF|gray\(255\)/ { last = $1 } END { print last + 0 }')
        ((end > 0)) && (((x - 60 + end) >= x - 1))
    }
    poll 3 reach || true
    gaps+=($((x - (x - 60 + end))))
done
xdotool mouseup 1
echo "the ink ends this many pixels behind the pointer, move by move: ${gaps[*]}"
for gap in "${gaps[@]}"; do
    ((gap >= -1 && gap <= 1)) || fail "the ink ends $gap pixels behind the pointer (all: ${gaps[*]})"
done
saved_with "$w" 1
window_shows "$w" "$page"
echo PASS
