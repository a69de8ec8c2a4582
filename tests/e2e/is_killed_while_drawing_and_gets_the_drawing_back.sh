#!/usr/bin/env bash
# Is killed while drawing and gets the drawing back at the next start: two
# strokes, a moment's rest (the recovery copy is written), SIGKILL; the next
# start offers the drawing, Return restores it as a new page of the
# Sketchbook, which opens; and a start after that offers nothing.
source "$(dirname "$0")/lib.sh"

recovery="$XDG_CONFIG_HOME/Corvana/Penwick/recovery"
start_penwick first
w=$window_first
line "$w" 100 700 150  # clear of the middle, where a start looks for paper
line "$w" 150 650 450
copy_of_two() {
    local copy
    for copy in "$recovery"/*.wnk; do
        [[ -f $copy && $("$census" "$copy" 2>/dev/null | sed -n 's/^shapes //p') == 2 ]] && return 0
    done
    return 1
}
poll 20 copy_of_two || fail "no recovery copy of the two strokes was written"
kill -KILL "$pid_first"
poll 10 ended "$pid_first" || fail "the program outlived SIGKILL"
has_pages 0 || fail "the killed program left $(page_count) pages"

restore_offered_drawing
page=$(pages)
[[ $(shape_count "$page") == 2 ]] || fail "the restored page holds $(shape_count "$page") shapes"
main_shown() { w=$(largest_window "$pid_second"); [[ -n $w ]] && titled "$w" "$(basename "$page") (1 of 1)"; }
poll 20 main_shown || fail "the restored page did not open"
echo "restored as $(basename "$page")"
quit "$w" "$pid_second"

start_penwick third
offer_again() { xdotool search --onlyvisible --pid "$pid_third" 2>/dev/null | grep -vqx "$window_third"; }
if poll 2 offer_again; then fail "a clean exit still left a drawing to offer"; fi
echo PASS
