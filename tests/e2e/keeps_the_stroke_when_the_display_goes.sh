#!/usr/bin/env bash
# A stroke, then the X server goes away (it died, the session's connection
# broke): the toolkit ends the program, which writes the drawing into its
# recovery copy on the way out, so the next start can offer it.
source "$(dirname "$0")/lib.sh"

recovery="$XDG_CONFIG_HOME/Corvana/Penwick/recovery"
start_penwick main
w=$window_main
line "$w" 100 700 150
# (A page of the Sketchbook has its place after the mark: " * (1 of 1)".)
marked() { local t; t=$(xdotool getwindowname "$1"); [[ $t == *" *" || $t == *" * ("*" of "*")" ]]; }
poll 10 marked "$w" || fail "the stroke did not mark the page changed"
kill "$xvfb_pid"
poll 10 ended "$pid_main" || fail "the program outlived its display"
copied() {
    local copy
    for copy in "$recovery"/*.wnk; do
        [[ -f $copy && $("$census" "$copy" 2>/dev/null | sed -n 's/^shapes //p') == 1 ]] && return 0
    done
    return 1
}
copied || fail "no recovery copy holds the stroke: $(ls -l "$recovery" 2>&1)"
echo "the recovery copy holds the stroke: $(ls "$recovery" | tr '\n' ' ')"
echo PASS
