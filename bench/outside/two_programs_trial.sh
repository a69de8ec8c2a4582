#!/usr/bin/env bash
# One trial of two programs on one page: both open the same page of the
# Sketchbook, then draw and save in a random order (SEED), and quit in a
# random order, answering every box with its default. Prints one line:
#   trial seed=S strokes=A+B pages="..." lost=0|1
# lost=1 when a program's drawing is in no page: each program's strokes must
# be, whole, on a page of their own beside the untouched original ones.
#   two_programs_trial.sh PENWICK PENWICK_EXPORT SKETCH_CENSUS SOURCE_DIR SEED
RANDOM=$5
source "$4/tests/e2e/lib.sh" "$1" "$2" "$3" "$4"

mkdir -p "$sketchbook"
page="$sketchbook/shared.wnk"
cp "$source_dir/examples/flower.wnk" "$page"
flower=$(shape_count "$page")
start_penwick a "$page"
start_penwick b "$page"
declare -A window=([a]=$window_a [b]=$window_b) pid=([a]=$pid_a [b]=$pid_b) strokes=([a]=0 [b]=0)

# A box the step showed (the second program's first save), answered.
answer_box() {
    local who=$1
    if poll 1 small_window "${pid[$who]}"; then
        focus "$box"
        xdotool key Return
        gone() { ! xdotool search --onlyvisible --pid "${pid[$who]}" 2>/dev/null | grep -qx "$box"; }
        poll 5 gone || fail "a box of $who did not close"
    fi
}
for step in 1 2 3 4 5 6 7 8; do
    who=$([[ $((RANDOM % 2)) == 0 ]] && echo a || echo b)
    w=${window[$who]}
    xdotool windowraise "$w"
    if ((RANDOM % 10 < 7)); then
        line "$w" $((100 + RANDOM % 300)) $((450 + RANDOM % 300)) $((60 + RANDOM % 480))
        strokes[$who]=$((strokes[$who] + 1))
    else
        keys "$w" ctrl+s
        answer_box "$who"
    fi
done
order=$([[ $((RANDOM % 2)) == 0 ]] && echo "a b" || echo "b a")
for who in $order; do
    keys "${window[$who]}" alt+f
    poll 5 small_window "${pid[$who]}" || fail "the File menu of $who did not open"
    xdotool key x
    until ended "${pid[$who]}"; do answer_box "$who"; done
done

# What the pages hold beyond the page as it was, largest first.
held=()
for p in $(pages); do
    n=$(shape_count "$p")
    ((n - flower > 0)) && held+=($((n - flower)))
done
found=$(printf '%s\n' "${held[@]}" | sort -n | tr '\n' ' ')
wanted=$(printf '%s\n' "${strokes[a]}" "${strokes[b]}" | grep -vx 0 | sort -n | tr '\n' ' ')
lost=$([[ $found == "$wanted" ]] && echo 0 || echo 1)
echo "trial seed=$5 strokes=${strokes[a]}+${strokes[b]} pages=\"$found\" lost=$lost"
