#!/usr/bin/env bash
# Pan, turn and zoom steps from outside with the fine probe, run by hand:
#   bench/outside/gesture_probe_times.sh BUILD_DIR BENCH_BUILD_DIR STROKES WIDTH HEIGHT
# Penwick shows a page of STROKES strokes full screen on an Xvfb screen of
# WIDTH x HEIGHT; with the right button (pan), then the middle one (turn
# and zoom) held, window_probe moves the pointer in 8-pixel steps, 40 ms
# apart as a hand's drag, and reads the pixels about it from the X server
# until they change.
set -u
build=$(cd "$1" && pwd) bench=$(cd "$2" && pwd) strokes=$3
screen_width=$4 screen_height=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/lib.sh" "$build/app/penwick" "$build/tools/penwick-export" \
    "$build/tests/e2e/sketch_census" "$(cd "$here/../.." && pwd)"
start_penwick_on_synthetic_page "$strokes"
eval "$(xdotool getwindowgeometry --shell "$w")"  # X, Y: the window's place
for button in 3 2; do
    xdotool mousemove --window "$w" $((width / 3)) $((height / 2)) mousedown $button
    sleep 0.3
    echo "$([[ $button == 3 ]] && echo pan || echo "turn and zoom"): $("$bench/bench/window_probe" \
        "$w" "$X" "$Y" $((width / 3)) $((height / 2)) 8 30)"
    xdotool mouseup $button
    sleep 0.5
done
