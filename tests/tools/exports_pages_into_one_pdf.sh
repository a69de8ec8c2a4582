#!/usr/bin/env bash
# penwick-export puts the three example pages, and a damaged file among
# them, into one PDF: the damaged file is named on standard error and left
# out, pdfinfo counts three pages, each turned the way its drawing is, and
# pdftoppm draws each like the PNG export of that page (the ink cut out of
# both and laid over each other). A PDF of nothing but damaged files fails
# and leaves no file. The PDF is saved as a page is (a link kept, the mode
# kept, a link to nothing refused), and off screen when there is no display.
#   exports_pages_into_one_pdf.sh PENWICK_EXPORT SOURCE_DIR
set -u
exporter=$1 examples=$2/examples
for tool in pdfinfo pdftoppm convert compare; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# As in a desktop session (the toolkit warns without it).
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

pages=(flower waves turned-view)
printf 'not a sketch at all' >"$work/damaged.wnk"
"$exporter" "$examples/flower.wnk" "$work/damaged.wnk" "$examples/waves.wnk" \
    "$examples/turned-view.wnk" "$work/book.pdf" 2>"$work/errors"
status=$?
[[ $status == 0 ]] || fail "the export ended with status $status: $(cat "$work/errors")"
grep -q "damaged.wnk" "$work/errors" || fail "the damaged page was not named: $(cat "$work/errors")"
[[ $(grep -c . "$work/errors") == 1 ]] || fail "more than the damaged page was reported: $(cat "$work/errors")"
count=$(pdfinfo "$work/book.pdf" | sed -n 's/^Pages: *//p')
[[ $count == 3 ]] || fail "the PDF holds $count pages, not 3"

# The ink alone: the picture cut to what differs from its corner's colour
# (twice: on a PDF page the margins go first, then the paper), then
# stretched onto 200 x 200 pixels.
ink() { convert "$1" -fuzz 4% -trim +repage -trim +repage -resize '200x200!' "$2"; }
# The ink's box before the stretch, whose shape a squashed drawing changes.
ink_box() { convert "$1" -fuzz 4% -trim +repage -trim +repage -format '%w %h' info:; }
for i in 0 1 2; do
    page=${pages[i]}
    "$exporter" "$examples/$page.wnk" "$work/$page.png" || fail "no PNG of $page"
    pdftoppm -f $((i + 1)) -l $((i + 1)) -r 100 -png "$work/book.pdf" "$work/pdf-$page"
    rendered=$(ls "$work/pdf-$page"*.png)
    # The paper is turned on its side for a drawing wider than tall.
    read -r png_w png_h < <(convert "$work/$page.png" -fuzz 4% -trim -format '%w %h' info:)
    read -r pdf_w pdf_h < <(convert "$rendered" -format '%w %h' info:)
    if ((png_w > png_h)); then ((pdf_w > pdf_h)) || fail "$page is wide but its page stands upright"; fi
    if ((png_w < png_h)); then ((pdf_w < pdf_h)) || fail "$page is tall but its page lies on its side"; fi
    read -r png_ink_w png_ink_h < <(ink_box "$work/$page.png")
    read -r pdf_ink_w pdf_ink_h < <(ink_box "$rendered")
    awk -v a="$png_ink_w" -v b="$png_ink_h" -v c="$pdf_ink_w" -v d="$pdf_ink_h" \
        'BEGIN { r = (a / b) / (c / d); exit !(r > 0.97 && r < 1.03) }' ||
        fail "page $((i + 1)) is $pdf_ink_w x $pdf_ink_h, out of the shape of $page's $png_ink_w x $png_ink_h"
    ink "$work/$page.png" "$work/png-ink.png"
    ink "$rendered" "$work/pdf-ink.png"
    difference=$(compare -metric RMSE "$work/png-ink.png" "$work/pdf-ink.png" null: 2>&1 |
        sed -n 's/.*(\(.*\))/\1/p')
    awk -v d="$difference" 'BEGIN { exit !(d < 0.08) }' ||
        fail "page $((i + 1)) differs from the PNG of $page (root mean square $difference)"
    echo "page $((i + 1)) shows $page (root mean square difference $difference)"
done

"$exporter" "$work/damaged.wnk" "$work/damaged.wnk" "$work/none.pdf" 2>"$work/errors"
status=$?
[[ $status == 1 ]] || fail "a PDF of damaged pages only ended with status $status"
[[ ! -e $work/none.pdf ]] || fail "a PDF of damaged pages only was written"
# Saved as a page is: a link stays and the file it points to is replaced,
# keeping its mode; a link to nothing is refused and nothing is made.
printf 'old' >"$work/real.pdf"
chmod 600 "$work/real.pdf"
ln -s real.pdf "$work/linked.pdf"
"$exporter" "$examples/waves.wnk" "$work/linked.pdf" 2>"$work/errors" ||
    fail "the export through a link failed: $(cat "$work/errors")"
[[ -L $work/linked.pdf ]] || fail "the link was replaced by a file"
[[ $(readlink "$work/linked.pdf") == real.pdf ]] || fail "the link points elsewhere now"
[[ $(pdfinfo "$work/real.pdf" | sed -n 's/^Pages: *//p') == 1 ]] ||
    fail "the file the link points to is not the new PDF"
[[ $(stat -c %a "$work/real.pdf") == 600 ]] ||
    fail "the PDF's mode 600 became $(stat -c %a "$work/real.pdf")"
ln -s nowhere.pdf "$work/dangling.pdf"
"$exporter" "$examples/waves.wnk" "$work/dangling.pdf" 2>"$work/errors"
status=$?
[[ $status == 1 ]] || fail "a PDF through a link to nothing ended with status $status"
[[ ! -e $work/nowhere.pdf ]] || fail "a PDF was written through a link to nothing"
grep -q "link to nothing" "$work/errors" || fail "the refusal gave no reason: $(cat "$work/errors")"

# With no display at all, an inherited platform of a desktop session does
# not abort the toolkit: the PDF is written off screen.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$exporter" "$examples/waves.wnk" \
    "$work/headless.pdf" 2>"$work/errors"
status=$?
[[ $status == 0 && -s $work/headless.pdf ]] ||
    fail "without a display and with QT_QPA_PLATFORM=xcb the export ended with $status: $(cat "$work/errors")"
echo PASS
