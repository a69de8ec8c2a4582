#!/usr/bin/env bash
# On a high-density screen (QT_SCALE_FACTOR=2: two screen pixels to a unit)
# the canvas draws in screen pixels. Printed to a PDF, the page shows the
# full-screen window's picture with the window's width across the page's
# (not half the window at twice the size), and the picture copied with
# Ctrl+Shift+C states the window's true size: the screen's millimetres.
# Xvfb at 96 dots per inch: its screen's millimetres, which the X server
# works out from the pixels and the dots per inch, then agree with those of
# its RandR output, which Qt reads.
screen_width=1600 screen_height=1200 screen_dpi=96
source "$(dirname "$0")/lib.sh"
export QT_SCALE_FACTOR=2

print_dialog_over_the_flower
xdotool mousemove --window "$dialog" 400 318 click 1  # Print, at twice the units' size
one_page() { [[ -s $pdf && $(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p') == 1 ]]; }
poll 30 one_page || fail "no PDF of one page ($(pdfinfo "$pdf" 2>&1 | grep Pages))"
dialog_gone() { ! xdotool search --onlyvisible --pid "$pid_main" 2>/dev/null | grep -vqx "$w"; }
poll 10 dialog_gone || fail "a dialog stayed open after printing"
page_shows_window "$pdf" "$w"

# The full-screen window is as wide as the screen: so is its picture.
keys "$w" ctrl+shift+c
svg_copied() { xclip -selection clipboard -t image/svg+xml -o >"$work/picture.svg" 2>/dev/null && [[ -s $work/picture.svg ]]; }
poll 10 svg_copied || fail "Ctrl+Shift+C put no SVG on the clipboard"
# The X server's rounding of a side to millimetres: (pixels × 254 + dpi × 5) / (dpi × 10).
screen_mm_x=$(((screen_width * 254 + screen_dpi * 5) / (screen_dpi * 10)))
screen_mm_y=$(((screen_height * 254 + screen_dpi * 5) / (screen_dpi * 10)))
svg_mm_x=$(sed -n 's/.*<svg[^>]* width="\([0-9.]*\)mm".*/\1/p' "$work/picture.svg")
svg_mm_y=$(sed -n 's/.*<svg[^>]* height="\([0-9.]*\)mm".*/\1/p' "$work/picture.svg")
echo "the picture states ${svg_mm_x} x ${svg_mm_y} mm; the screen is ${screen_mm_x} x ${screen_mm_y} mm"
[[ -n $svg_mm_x && -n $screen_mm_x ]] || fail "no size to compare (svg '$svg_mm_x', screen '$screen_mm_x')"
within "$svg_mm_x" $((screen_mm_x - 1)) $((screen_mm_x + 1)) &&
    within "$svg_mm_y" $((screen_mm_y - 1)) $((screen_mm_y + 1)) ||
    fail "the copied picture states ${svg_mm_x} x ${svg_mm_y} mm, the window is ${screen_mm_x} x ${screen_mm_y} mm"
# The PNG beside it states the same width through its density.
xclip -selection clipboard -t image/png -o >"$work/picture.png" 2>/dev/null
png_mm_x=$(identify -units PixelsPerCentimeter -format '%[fx:10 * w / resolution.x]' "$work/picture.png" 2>/dev/null)
echo "the PNG states $png_mm_x mm"
within "${png_mm_x:-0}" $((screen_mm_x - 1)) $((screen_mm_x + 1)) ||
    fail "the copied PNG states ${png_mm_x} mm, the window is ${screen_mm_x} mm"
keys "$w" F11  # the menu bar comes back for File > Exit
quit "$w" "$pid_main"
echo PASS
