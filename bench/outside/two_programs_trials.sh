#!/usr/bin/env bash
# Trials of two programs saving one page, run by hand:
#   bench/outside/two_programs_trials.sh BUILD_DIR [TRIALS [AT_ONCE]]
# Each trial (two_programs_trial.sh) has its own seed; this prints every
# trial and the count of trials that lost a drawing (the goal is none).
set -u
build=$(cd "$1" && pwd) trials=${2:-50} at_once=${3:-4}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
results=$(mktemp)
for ((seed = 1; seed <= trials; seed++)); do
    bash "$here/two_programs_trial.sh" "$build/app/penwick" "$build/tools/penwick-export" \
        "$build/tests/e2e/sketch_census" "$source_dir" "$seed" 2>/dev/null |
        grep -E '^(trial|FAIL)' >>"$results" &
    while (($(jobs -rp | wc -l) >= at_once)); do sleep 0.2; done
done
wait
cat "$results"
echo "trials $(grep -c '^trial' "$results"), failed to run $(grep -c '^FAIL' "$results"), drawings lost in $(grep -c 'lost=1' "$results")"
rm -f "$results"
