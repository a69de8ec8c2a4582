#!/usr/bin/env bash
# penwick-export puts the three example pages, and a damaged file among
# them, into one PDF: the damaged file is named on standard error and left
# out, pdfinfo counts three pages, each turned the way its drawing is, and
# pdftoppm draws each like the PNG export of that page (the ink cut out of
# both and laid over each other). A PDF of nothing but damaged files fails
# and leaves no file.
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
echo PASS
