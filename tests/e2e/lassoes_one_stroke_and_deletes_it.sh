#!/usr/bin/env bash
# At the Stroke level the lasso selects one stroke of a shape and Delete
# removes that stroke alone: the shape keeps its other two, and no other
# shape goes.
source "$(dirname "$0")/lib.sh"

start_penwick main
w=$window_main
full_screen "$w"
# One shape of three strokes (the level Stroke, then Shape for the last),
# and a shape of its own below.
keys "$w" 2
line "$w" 200 600 150
line "$w" 200 600 250
keys "$w" 4
line "$w" 200 600 350
line "$w" 200 600 500
keys "$w" s 2
stroke "$w" 1 150 200 650 200 650 300 150 300 150 200  # around the middle stroke
keys "$w" Delete
saved_with "$w" 2
first=$(shape_line "$page" 0) second=$(shape_line "$page" 1)
echo "left: $first / $second"
[[ $(field "$first" strokes) == 2 ]] || fail "the three-stroke shape keeps $(field "$first" strokes) strokes, not 2"
[[ $(field "$second" strokes) == 1 ]] || fail "the other shape changed: $second"
# The strokes left are the upper and the lower one: the shape still spans
# 200 pixels of height (150 to 350), its middle gone.
top=$(pixels "$first" 400 "$(field "$first" box 2)") bottom=$(pixels "$first" 400 "$(field "$first" box 4)")
within "$top" -151 -149 && within "$bottom" 49 51 || fail "the shape's strokes are not at 150 and 350: $first"
window_shows "$w" "$page"
echo PASS
