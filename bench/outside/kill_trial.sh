#!/usr/bin/env bash
# One kill trial: Penwick in its own X server draws a stroke every half
# second, as a person drawing without a pause, and is killed with SIGKILL
# after KILL_MS; the recovery copy it left is read. Prints one line:
#   trial kill_ms=K strokes=N kept=M lost_ms=L
# where L is the drawing lost: from the end of the newest stroke the copy
# holds (or the first stroke's start, when it holds none) to the kill.
#   kill_trial.sh PENWICK PENWICK_EXPORT SKETCH_CENSUS SOURCE_DIR KILL_MS
kill_ms=$5
source "$4/tests/e2e/lib.sh" "$1" "$2" "$3" "$4"

recovery="$XDG_CONFIG_HOME/Corvana/Penwick/recovery"
start_penwick main
w=$window_main
(sleep "$(awk -v ms="$kill_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"; kill -KILL "$pid_main") &
killer=$!
draw_steadily "$w" "$pid_main"
wait "$killer" 2>/dev/null
kept=0
for copy in "$recovery"/*.wnk; do
    [[ -f $copy ]] || continue
    kept=$("$census" "$copy" | sed -n 's/^shapes //p')
done
if ((kept > ${#stroke_ends[@]})); then
    echo "FAIL: the copy holds $kept strokes of ${#stroke_ends[@]} drawn"
    exit 1
fi
if ((kept == 0)); then
    lost=$kill_ms
else
    lost=$((kill_ms - stroke_ends[kept - 1]))
fi
echo "trial kill_ms=$kill_ms strokes=${#stroke_ends[@]} kept=$kept lost_ms=$lost"
