#!/usr/bin/env bash
# A page another program replaced while it was open (a sync tool brings in
# its version the way they do, by renaming a new file over it) is left as
# that program wrote it; Ctrl+S saves this window's drawing as a new page
# beside it, and a box says which.
source "$(dirname "$0")/lib.sh"

mkdir -p "$sketchbook"
page="$sketchbook/synced.wnk"
cp "$source_dir/examples/flower.wnk" "$page"
flower=$(shape_count "$page")

start_penwick main "$page"
w=$window_main
line "$w" 100 300 520

# The other program's version: the flower and nothing else, written beside
# the page and renamed over it.
poll 10 titled "$w" "synced.wnk * (1 of 1)" || fail "the stroke did not reach the window"
cp "$source_dir/examples/flower.wnk" "$sketchbook/.synced.tmp"
touch -d '2 minutes ago' "$sketchbook/.synced.tmp"
mv "$sketchbook/.synced.tmp" "$page"
theirs=$(md5sum <"$page")

keys "$w" ctrl+s
told=$(box_of "$pid_main" "$w") || fail "Ctrl+S said nothing about the replaced page"
text=$(box_text "$told") || fail "the box's text could not be read"
echo "told: $text"
[[ $text == *"was changed by another program"* ]] || fail "the box says: $text"
focus "$told"
xdotool key Return

[[ $(md5sum <"$page") == "$theirs" ]] || fail "the other program's page was written over"
has_pages 2 || fail "the Sketchbook holds $(page_count) pages, not the page and a new one"
new=$(pages | grep -v "/synced.wnk$")
[[ $(shape_count "$new") == $((flower + 1)) ]] || fail "the new page holds $(shape_count "$new") shapes"
[[ $text == *"$new"* ]] || fail "the box does not name the new page $new"
poll 10 titled "$w" "$(basename "$new") (1 of 2)" || fail "the window goes on with \"$(xdotool getwindowname "$w")\""
quit "$w" "$pid_main"
echo PASS
