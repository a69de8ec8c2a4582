#!/usr/bin/env bash
# Frame times of view gestures from outside, run by hand (not a test: the
# figures depend on the machine's load):
#   bench/outside/view_step_times.sh BUILD_DIR STROKES WIDTH HEIGHT
# Penwick shows a page of STROKES strokes full screen on an Xvfb screen of
# WIDTH x HEIGHT; a right-button drag pans in 8-pixel steps, a middle-button
# drag turns and zooms, and the keys move and zoom. For each step the time
# from the input to a changed window is taken (polling captures of the
# window, so the figures include a capture's time, a few milliseconds at
# 1920 x 1080), and the median and 90th percentile are printed.
set -u
build=$(cd "$1" && pwd) strokes=$2
screen_width=$3 screen_height=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/lib.sh" "$build/app/penwick" "$build/tools/penwick-export" \
    "$build/tests/e2e/sketch_census" "$(cd "$here/../.." && pwd)"

start_penwick_on_synthetic_page "$strokes"

# step_times NAME SETUP STEP...: runs each STEP (a command) and times it.
report() {
    local name=$1
    shift
    local sorted=($(printf '%s\n' "$@" | sort -n))
    local n=${#sorted[@]}
    echo "$name: median ${sorted[n / 2]} ms, 90th percentile ${sorted[n * 9 / 10]} ms (of $n steps)"
}
time_step() {  # time_step COMMAND...: prints the ms from COMMAND to a changed window
    xwd -silent -id "$w" -out "$work/before.xwd"
    local t0
    t0=$(now_ms)
    "$@"
    changed() { xwd -silent -id "$w" -out "$work/after.xwd" && ! cmp -s "$work/before.xwd" "$work/after.xwd"; }
    poll 5 changed || { echo 99999; return; }
    echo $(($(now_ms) - t0))
}
drag_times() {  # drag_times BUTTON: 20 steps of 8 pixels
    local button=$1 x=$((width / 2)) y=$((height / 2)) times=() i
    xdotool mousemove --window "$w" "$x" "$y" mousedown "$button"
    sleep 0.3
    for i in $(seq 20); do
        times+=($(time_step xdotool mousemove --window "$w" $((x + 8 * i)) $((y + 4 * (i % 2)))))
    done
    xdotool mouseup "$button"
    sleep 0.5
    echo "${times[@]}"
}
key_times() {  # key_times KEY: 10 presses
    local times=() i
    focus "$w"
    for i in $(seq 10); do
        times+=($(time_step xdotool key "$1"))
        sleep 0.2
    done
    echo "${times[@]}"
}
echo "page of $strokes strokes, ${width}x${height}"
report "pan (right drag)" $(drag_times 3)
report "turn and zoom (middle drag)" $(drag_times 2)
report "arrow key" $(key_times Left)
report "keypad +" $(key_times KP_Add)
report "keypad -" $(key_times KP_Subtract)
