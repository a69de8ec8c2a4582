#!/usr/bin/env bash
# Loses at most 30 seconds of steady drawing: a stroke every half second for
# 31 s never rests the pen for the second a recovery copy waits for, yet a
# copy is taken between strokes before it lags 30 s behind. SIGKILL just
# after those 30 s, and the next start restores every stroke drawn up to
# 30 s before the kill (a copy taken any later would hold none).
source "$(dirname "$0")/lib.sh"

start_penwick first
w=$window_first
kill_after=31000
(sleep $((kill_after / 1000)); now_ms >"$work/killed_at"; kill -KILL "$pid_first") &
draw_steadily "$w" "$pid_first"
wait $!
kill_ms=$(($(cat "$work/killed_at") - drawing_start))
echo "${#stroke_ends[@]} strokes drawn before the kill at $kill_ms ms"
((${#stroke_ends[@]} >= 30)) || fail "only ${#stroke_ends[@]} strokes in 31 s: the drawing was not steady"

restore_offered_drawing
kept=$(shape_count "$(pages)")
((kept >= 1 && kept <= ${#stroke_ends[@]})) || fail "the restored page holds $kept shapes of ${#stroke_ends[@]} drawn"
lost=$((kill_ms - stroke_ends[kept - 1]))
echo "the copy holds $kept strokes: $lost ms of drawing lost"
((lost <= 30000)) || fail "$lost ms of drawing were lost"
echo PASS
