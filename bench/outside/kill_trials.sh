#!/usr/bin/env bash
# Kill trials during steady drawing, run by hand (not a test: the figures
# depend on the machine's load):
#   bench/outside/kill_trials.sh BUILD_DIR [TRIALS [AT_ONCE [MAX_KILL_MS]]]
# Each trial (kill_trial.sh) kills Penwick at a random moment of steady
# drawing; this prints every trial and then the drawing lost: the largest,
# the median, the 90th percentile and a histogram in 5 s bins.
set -u
build=$(cd "$1" && pwd) trials=${2:-200} at_once=${3:-6} max_kill=${4:-90000}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
results=$(mktemp)
run_trial() {
    local kill_ms=$((2000 + (RANDOM * 32768 + RANDOM) % (max_kill - 2000)))
    bash "$here/kill_trial.sh" "$build/app/penwick" "$build/tools/penwick-export" \
        "$build/tests/e2e/sketch_census" "$source_dir" "$kill_ms" | grep -E '^(trial|FAIL)'
}
for ((n = 0; n < trials; n++)); do
    run_trial >>"$results" &
    while (($(jobs -rp | wc -l) >= at_once)); do sleep 0.2; done
done
wait
cat "$results"
grep -c '^FAIL' "$results" | sed 's/^/failed trials: /'
sed -n 's/.*lost_ms=//p' "$results" | sort -n | awk '
    { v[NR] = $1; bin[int($1 / 5000)]++ }
    END {
        if (NR == 0) exit 1
        printf "trials %d: drawing lost at most %.1f s, median %.1f s, 90th percentile %.1f s\n",
            NR, v[NR] / 1000, v[int((NR + 1) / 2)] / 1000, v[int(NR * 0.9 + 0.5)] / 1000
        for (b = 0; b <= int(v[NR] / 5000); b++) printf "  %2d-%2d s: %d\n", b * 5, b * 5 + 5, bin[b]
    }'
rm -f "$results"
