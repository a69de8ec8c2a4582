#!/usr/bin/env bash
# A stroke, then the end of the session as the desktop brings it: SIGTERM
# (logout, shutdown, kill), SIGHUP (the terminal closes), or both at once
# (a shutdown stopping the session). With Auto Save on the program ends as
# File > Exit does, saving the page without a question; with Auto Save off
# it asks nothing either, also with the Save As dialog open, and the next
# start offers the drawing from its recovery copy.
source "$(dirname "$0")/lib.sh"

# The window's title marks the page changed once the stroke has ended.
# (A page of the Sketchbook has its place after the mark: " * (1 of 1)".)
marked() { local t; t=$(xdotool getwindowname "$1"); [[ $t == *" *" || $t == *" * ("*" of "*")" ]]; }
# The second start opens the page the first saved: each signal adds a shape.
shapes=0
for signal in TERM HUP TERM+HUP; do
    start_penwick "${signal/+/_}"
    eval "w=\$window_${signal/+/_} pid=\$pid_${signal/+/_}"
    line "$w" 100 700 $((150 + 100 * shapes))
    poll 10 marked "$w" || fail "the stroke did not mark the page changed"
    for each in ${signal/+/ }; do kill -"$each" "$pid"; done
    poll 10 ended "$pid" || fail "SIG$signal did not end the program"
    shapes=$((shapes + 1))
    has_pages 1 || fail "after SIG$signal the Sketchbook holds $(page_count) pages"
    [[ $(shape_count "$(pages)") == "$shapes" ]] || fail "after SIG$signal the page holds $(shape_count "$(pages)") shapes, not $shapes"
    echo "SIG$signal: the page was saved with $shapes shapes"
done

# Auto Save off (the File menu), the Save As dialog open, then SIGTERM:
# nothing is asked, the drawing waits in the recovery copy.
start_penwick off
w=$window_off
keys "$w" alt+f
box_of "$pid_off" "$w" >/dev/null || fail "the File menu did not open"
xdotool key --delay 30 Down Down Down Down Down Down Return
before=$(page_count)
line "$w" 100 700 450
poll 10 marked "$w" || fail "the stroke did not mark the page changed"
keys "$w" ctrl+shift+s
box_of "$pid_off" "$w" >/dev/null || fail "Ctrl+Shift+S showed no Save As dialog"
kill -TERM "$pid_off"
poll 10 ended "$pid_off" || fail "SIGTERM with Auto Save off did not end the program (a question?)"
wait "$pid_off"
status=$?
# It ends by itself, not by a crash (a status from 128 up: a signal or an
# abort); a sanitized build may add status 1 for a system library's leak.
((status < 128)) || fail "with the Save As dialog open the program ended with status $status"
has_pages "$before" || fail "with Auto Save off a page was written"
copies=("$XDG_CONFIG_HOME/Corvana/Penwick/recovery"/*.wnk)
[[ -f ${copies[0]} && $(shape_count "${copies[0]}") == $((shapes + 1)) ]] ||
    fail "the recovery copy does not hold the page and its new stroke: ${copies[*]}"
"$penwick" >"$work/penwick-next.log" 2>&1 &
pid_next=$!
started+=("$pid_next")
poll 20 small_window "$pid_next" || fail "the next start offered no drawing"
echo "the next start offers the drawing"
echo PASS
