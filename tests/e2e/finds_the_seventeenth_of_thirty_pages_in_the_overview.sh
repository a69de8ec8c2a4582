#!/usr/bin/env bash
# A Sketchbook of 30 pages: F6 shows them as thumbnails, the arrows move to
# the 17th and Return opens it; the title names it and says "(17 of 30)".
# The thumbnails the overview showed are in the desktop's cache as the file
# manager wants them: named by the MD5 of the page's URI, 128 pixels, for
# their owner only, and valid in GIO's eyes (URI and time of change).
screen_width=1280 screen_height=1024
source "$(dirname "$0")/lib.sh"

mkdir -p "$sketchbook"
examples=(flower waves turned-view)
book=()
for i in $(seq 0 29); do
    page="$sketchbook/2026-11-01_09-$(printf %02d "$i")-00.wnk"
    cp "$source_dir/examples/${examples[i % 3]}.wnk" "$page"
    # Saved when its name says: a page changed this very second is shown
    # but not cached, since the cache knows times only to the second.
    touch -d "2026-11-01 09:$(printf %02d "$i"):00" "$page"
    book+=("$page")
done
start_penwick main "${book[0]}"
w=$window_main
full_screen "$w"
poll 5 titled "$w" "$(basename "${book[0]}") (1 of 30)" ||
    fail "the first page is titled \"$(xdotool getwindowname "$w")\""

keys "$w" F6
overview=$(box_of "$pid_main" "$w") || fail "F6 showed no overview"
titled "$overview" "Pages" || fail "F6 showed \"$(xdotool getwindowname "$overview")\""
cache="$HOME/.cache/thumbnails/normal"
shown=24  # six columns of four rows
thumbnails() { [[ $(ls "$cache" 2>/dev/null | grep -c '\.png$') == "$shown" ]]; }
poll 20 thumbnails || fail "the cache holds $(ls "$cache" 2>/dev/null | wc -l) thumbnails, not $shown"

keys "$overview" $(printf 'Right %.0s' $(seq 16)) Return
poll 10 titled "$w" "$(basename "${book[16]}") (17 of 30)" ||
    fail "the overview did not open the 17th page (title \"$(xdotool getwindowname "$w")\")"
closed() { ! xdotool search --onlyvisible --pid "$pid_main" 2>/dev/null | grep -qx "$overview"; }
poll 5 closed || fail "the overview stayed open"
window_shows "$w" "${book[16]}"

for i in $(seq 0 $((shown - 1))); do
    page=${book[i]}
    uri="file://$page"
    thumbnail="$cache/$(printf %s "$uri" | md5sum | cut -d' ' -f1).png"
    [[ -f $thumbnail ]] || fail "no thumbnail named for $uri"
    [[ $(stat -c %a "$thumbnail") == 600 ]] || fail "$thumbnail has mode $(stat -c %a "$thumbnail")"
    [[ $(identify -format '%wx%h' "$thumbnail") == 128x128 ]] || fail "$thumbnail is not 128 x 128"
    if command -v gio >/dev/null; then
        valid=$(gio info -a thumbnail::is-valid "$page" | sed -n 's/.*thumbnail::is-valid: //p')
        [[ $valid == TRUE ]] || fail "GIO does not take the thumbnail of $page ($valid)"
    fi
done
[[ $(stat -c %a "$HOME/.cache/thumbnails") == 700 ]] || fail "the cache folder is open to others"
echo "$shown thumbnails in the cache, valid for GIO"
echo PASS
