#!/usr/bin/env bash
# Draws three strokes with the mouse, then turns the pen over and rubs the
# middle one with its eraser end (samples replayed as Qt tablet events by the
# host, since Xvfb has no tablet): the saved page keeps the other two, and
# the window shows them as the page's picture.
source "$(dirname "$0")/lib.sh"

export PENWICK_TEST_TABLET="$work/eraser.samples"
start_penwick main
w=$window_main
full_screen "$w"
keys "$w" $(printf 'q %.0s' $(seq 24))  # pen size 4: an eraser disc of 2.2 to 4.2 pixels
line "$w" 100 700 200
line "$w" 100 700 350
line "$w" 100 700 500
# Across the middle stroke only, pressing harder on the way down.
awk 'BEGIN { for (i = 0; i <= 20; i++) printf "400 %d %.3f eraser\n", 270 + 8 * i, 0.3 + 0.03 * i }' \
    >"$work/eraser.tmp"
mv "$work/eraser.tmp" "$PENWICK_TEST_TABLET"
played() { [[ -e $PENWICK_TEST_TABLET.played ]]; }
poll 20 played || fail "the eraser's samples were not played"
saved_with "$w" 2
census "$page"
window_shows "$w" "$page"
echo PASS
