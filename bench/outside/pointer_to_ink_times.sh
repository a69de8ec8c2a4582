#!/usr/bin/env bash
# The pen's latency from outside, run by hand (not a test):
#   bench/outside/pointer_to_ink_times.sh BUILD_DIR BENCH_BUILD_DIR [PENWICK]
# Penwick (or the PENWICK given, for a comparison) on an Xvfb screen of
# 800 x 600: the left button is held, and window_probe moves the pointer in
# 12-pixel steps and reads the pixels about it from the X server until they
# change; it prints the median and every time.
set -u
build=$(cd "$1" && pwd) bench=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/lib.sh" "${3:-$build/app/penwick}" "$build/tools/penwick-export" \
    "$build/tests/e2e/sketch_census" "$(cd "$here/../.." && pwd)"
start_penwick main
w=$window_main
eval "$(xdotool getwindowgeometry --shell "$w")"  # X, Y: the window's place
xdotool mousemove --window "$w" 100 300 mousedown 1
sleep 0.3
"$bench/bench/window_probe" "$w" "$X" "$Y" 100 300 12 40
xdotool mouseup 1
