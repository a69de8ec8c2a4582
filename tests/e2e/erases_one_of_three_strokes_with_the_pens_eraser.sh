#!/usr/bin/env bash
# Draws three strokes with the mouse, then turns the pen over and rubs the
# middle one with its eraser end (samples replayed as Qt tablet events by the
# host, since Xvfb has no tablet): the saved page keeps the other two, the
# strokes at y = 200 and y = 500, and the window shows them as the page's
# picture.
source "$(dirname "$0")/lib.sh"

export PENWICK_TEST_TABLET="$work/eraser.samples"
start_penwick main
w=$window_main
full_screen "$w"
keys "$w" $(printf 'q %.0s' $(seq 24))  # pen size 4: a disc of (0.3 .. 0.9 + 0.05) x 4 = 1.4 .. 3.8 pixels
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
# Each kept shape is a whole line 600 pixels wide; the second lies 300
# pixels from the first, as y = 500 does from y = 200 (the middle one
# would lie 150 from either).
first=$(shape_line "$page" 0) second=$(shape_line "$page" 1)
for shape in "$first" "$second"; do
    within "$(field "$shape" box 4)" "$(field "$shape" box 2)" "$(field "$shape" box 2)" ||
        fail "a kept shape is no horizontal line: $shape"
    within "$(pixels "$first" 600 "$(awk -v l="$(field "$shape" box)" -v r="$(field "$shape" box 3)" 'BEGIN { print r - l }')")" 599 601 ||
        fail "a kept shape is not a whole line: $shape"
done
gap=$(pixels "$first" 600 "$(awk -v a="$(field "$first" box 2)" -v b="$(field "$second" box 2)" 'BEGIN { d = b - a; print d < 0 ? -d : d }')")
echo "the kept lines lie $gap pixels apart"
within "$gap" 299 301 || fail "the kept lines are not those at y = 200 and y = 500: $first / $second"
window_shows "$w" "$page"
echo PASS
