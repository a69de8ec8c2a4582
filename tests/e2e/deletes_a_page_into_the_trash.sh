#!/usr/bin/env bash
# Deletes a page with Ctrl+Shift+Delete: one Return at the question keeps
# it (No is the default); Yes moves it into the desktop's trash, where the
# file manager can restore it: the file whole under Trash/files and its
# .trashinfo (the page's path, URI-escaped, and the deletion's local time)
# under Trash/info. The next page shows. The page's name holds a blank and
# a '%', which the escaping must keep apart from an escape.
source "$(dirname "$0")/lib.sh"

mkdir -p "$sketchbook"
doomed="$sketchbook/a page 100%.wnk"
next="$sketchbook/b-page.wnk"
cp "$source_dir/examples/flower.wnk" "$doomed"
cp "$source_dir/examples/flower.wnk" "$next"
sum=$(md5sum <"$doomed")
trash="$HOME/.local/share/Trash"

start_penwick main "$doomed"
w=$window_main
ask_to_delete() {
    keys "$w" ctrl+shift+Delete
    box=$(box_of "$pid_main" "$w") || fail "Ctrl+Shift+Delete asked nothing"
    focus "$box"
}
closed() { ! xdotool search --onlyvisible --pid "$pid_main" 2>/dev/null | grep -qx "$box"; }

ask_to_delete
xdotool key Return
poll 10 closed || fail "Return did not close the question"
[[ -f $doomed ]] || fail "one Return deleted the page"
titled "$w" "a page 100%.wnk (1 of 2)" || fail "after Return the window shows \"$(xdotool getwindowname "$w")\""

ask_to_delete
xdotool key y
poll 10 closed || fail "Yes did not close the question"
poll 10 titled "$w" "b-page.wnk (1 of 1)" || fail "the next page did not show (title \"$(xdotool getwindowname "$w")\")"
[[ ! -e $doomed ]] || fail "the page is still in the Sketchbook"
[[ -f "$trash/files/a page 100%.wnk" ]] || fail "the page is not in the trash: $(ls -R "$trash" 2>&1)"
[[ $(md5sum <"$trash/files/a page 100%.wnk") == "$sum" ]] || fail "the page in the trash is not the page"
info="$trash/info/a page 100%.wnk.trashinfo"
[[ -f $info ]] || fail "no .trashinfo for the page: $(ls -R "$trash" 2>&1)"
echo "--- $(basename "$info")"
cat "$info"
[[ $(head -n 1 "$info") == "[Trash Info]" ]] || fail "the .trashinfo does not begin with [Trash Info]"
path=$(sed -n 's/^Path=//p' "$info")
[[ $path =~ ^[A-Za-z0-9/._~%-]+$ ]] || fail "the .trashinfo's Path is not URI-escaped: $path"
escapes=${path//[^%]/}
[[ ${#escapes} == $(grep -oE '%[0-9A-Fa-f]{2}' <<<"$path" | grep -c .) ]] || fail "the Path holds a '%' that is no escape: $path"
unescaped=$(printf '%b' "${path//%/\\x}")
[[ $unescaped == "$doomed" ]] || fail "the .trashinfo's Path names $unescaped"
grep -qE '^DeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$' "$info" ||
    fail "the .trashinfo has no deletion date of the form YYYY-MM-DDThh:mm:ss"
[[ $(md5sum <"$next") == "$sum" ]] || fail "the next page changed"
quit "$w" "$pid_main"
echo PASS
