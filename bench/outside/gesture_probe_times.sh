#!/usr/bin/env bash
# Pan, turn and zoom steps from outside with the fine probe, run by hand:
#   bench/outside/gesture_probe_times.sh BUILD_DIR BENCH_BUILD_DIR STROKES WIDTH HEIGHT
# Penwick shows a page of STROKES strokes full screen on an Xvfb screen of
# WIDTH x HEIGHT, its canvas the whole screen (full screen shows no menu
# bar: 800 581 gives the canvas of the default 800 x 600 window, below its
# menu bar). With the right button (pan), then the middle one (turn and
# zoom) held, window_probe moves the pointer in 8-pixel steps, 40 ms apart
# as a hand's drag, and reads the pixels about it from the X server until
# they change. Then it sends the keys that step the view (the arrows, a
# sixteenth of the window; keypad + and -, twice and half the size) and
# wheel notches (four times and a quarter the size) to the X server itself,
# sent 50 ms apart as a key's repeat, and reads a sparse grid of inked
# patches of the window until one changes: 30 of each, in series that go
# out and back so the ink stays in view, each begun once the view rests.
# The arrows are timed with the whole page in view and again at twice its
# size, where every strip they uncover lies on the page's ink, there also
# as single presses 150 ms apart. The machine's load is printed with
# the figures: they depend on it.
set -u
build=$(cd "$1" && pwd) bench=$(cd "$2" && pwd) strokes=$3
screen_width=$4 screen_height=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/lib.sh" "$build/app/penwick" "$build/tools/penwick-export" \
    "$build/tests/e2e/sketch_census" "$(cd "$here/../.." && pwd)"
start_penwick_on_synthetic_page "$strokes"
eval "$(xdotool getwindowgeometry --shell "$w")"  # X, Y: the window's place
probe="$bench/bench/window_probe"
echo "page of $strokes strokes, screen ${width}x${height}; $(uptime | sed 's/.*load/load/')"
# The middle drag's steps (to the right: turns) are watched a quarter of
# the height from the top: about the window's centre, the turn moves the
# pixels under the pointer by less than one, and the probe would wait for
# the full redraw at rest instead of the turned picture.
for button in 3 2; do
    y=$((button == 3 ? height / 2 : height / 4))
    xdotool mousemove --window "$w" $((width / 3)) "$y" mousedown $button
    sleep 0.3
    echo "$([[ $button == 3 ]] && echo pan || echo "turn and zoom"): $("$probe" \
        "$w" "$X" "$Y" $((width / 3)) "$y" 8 30)"
    xdotool mouseup $button
    sleep 0.5
done
# The keys go to the focused window, the wheel to the one under the pointer.
focus "$w"
xdotool mousemove --window "$w" $((width / 2)) $((height / 2))
# probe_series EVENT...: 30 of each event, in turn, once the view rests.
probe_series() {
    "$probe" --events "$w" $((30 / ($# / $(printf '%s\n' "$@" | sort -u | wc -l)))) "${period:-50}" "$@"
}
# The whole page in view again (Ctrl+Home, after the drags moved it): an
# arrow out uncovers the paper beside the page, one back the page's ink.
xdotool key ctrl+Home
echo "the whole page in view:"
probe_series Right Right Left Left
probe_series Up Up Down Down
probe_series KP_Add KP_Subtract
probe_series wheel-up wheel-down
# Twice the size (keypad +): the page's ink lies beyond every side, and
# every strip an arrow uncovers lies on it. (A step of a fraction of a
# pixel, as a sixteenth of 581 or 1080 rows, moves by the nearest whole
# one and draws its strip too.)
xdotool key KP_Add
echo "twice the size:"
probe_series Right Right Left Left
probe_series Up Up Down Down
# Single presses, 150 ms apart: the canvas rests between them, and its
# full redraw may lie ahead of the next.
echo "twice the size, presses 150 ms apart:"
period=150 probe_series Right Left
# Presses 400 ms apart: each step's picture and, once the view rests, the
# exact picture of the full redraw.
echo "twice the size, presses 400 ms apart, to the picture at rest:"
period=400 probe_series Right Left
period=400 probe_series KP_Add KP_Subtract
xdotool key KP_Subtract
echo "load after: $(uptime | sed 's/.*load average: //')"
