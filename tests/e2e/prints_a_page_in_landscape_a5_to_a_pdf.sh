#!/usr/bin/env bash
# Prints on A5 paper turned to landscape: Ctrl+P, the print dialog's
# Properties, paper size A5, Landscape, OK, Print. The PDF's page is A5 in
# landscape, and it shows the full-screen window's picture with the
# window's width across the page's. The dialogs are Qt's own; their fields
# are reached where this Qt lays them out.
source "$(dirname "$0")/lib.sh"

print_dialog_over_the_flower
keys "$dialog" alt+r
properties_window() {
    properties=$(xdotool search --onlyvisible --name '^Printer Properties$' 2>/dev/null | head -n 1)
    [[ -n $properties ]]
}
poll 10 properties_window || fail "the print dialog's Properties did not open"
focus "$properties"
xdotool mousemove --window "$properties" 230 114 click 1  # Page size
sleep 0.5
xdotool key --delay 50 A 5 Return
xdotool mousemove --window "$properties" 41 236 click 1  # Landscape
xdotool key Return                                        # OK
properties_gone() { ! xdotool search --onlyvisible --name '^Printer Properties$' >/dev/null 2>&1; }
poll 10 properties_gone || fail "the Properties dialog stayed open"
xdotool mousemove --window "$dialog" 200 159 click 1  # Print
one_page() { [[ -s $pdf && $(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p') == 1 ]]; }
poll 30 one_page || fail "no PDF of one page ($(pdfinfo "$pdf" 2>&1 | grep Pages))"
dialog_gone() { ! xdotool search --onlyvisible --pid "$pid_main" 2>/dev/null | grep -vqx "$w"; }
poll 10 dialog_gone || fail "a dialog stayed open after printing"

# A5 is 148 x 210 mm, 419.5 x 595.3 points; turned, it lies wide.
size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *//p')
echo "page size: $size"
[[ $size =~ ^([0-9.]+)\ x\ ([0-9.]+)\ pts ]] || fail "pdfinfo gives no page size ($size)"
within "${BASH_REMATCH[1]}" 594.5 596 && within "${BASH_REMATCH[2]}" 419 420.5 ||
    fail "the page is $size, not A5 in landscape (595.3 x 419.5 pts)"
page_shows_window "$pdf" "$w"
keys "$w" F11  # the menu bar comes back for File > Exit
quit "$w" "$pid_main"
echo PASS
