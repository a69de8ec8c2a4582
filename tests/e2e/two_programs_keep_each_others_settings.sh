#!/usr/bin/env bash
# Two programs run at once, each reading config.xml at its start. The first
# turns Auto Save off and ends; the second turns pressure sensing off (P)
# and ends after it: the file keeps both choices, as neither program writes
# over a setting it did not change.
source "$(dirname "$0")/lib.sh"

config="$XDG_CONFIG_HOME/Corvana/Penwick/config.xml"
start_penwick first
start_penwick second
keys "$window_first" alt+f
box_of "$pid_first" "$window_first" >/dev/null || fail "the File menu did not open"
# New, Copy As New, Open, Save, Save As, Delete Permanently, Auto Save.
xdotool key --delay 30 Down Down Down Down Down Down Return
quit "$window_first" "$pid_first"
grep -q 'val="0" name="autoSave"' "$config" || fail "the first program did not write Auto Save off: $(cat "$config")"

keys "$window_second" p
quit "$window_second" "$pid_second"
echo "config.xml: $(tr -d '\n' <"$config")"
grep -q 'val="0" name="autoSave"' "$config" || fail "the second program undid the first's Auto Save off"
grep -q 'val="0" name="usePressure"' "$config" || fail "the second program's pressure sensing off was lost"
echo PASS
