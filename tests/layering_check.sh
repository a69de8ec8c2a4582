#!/usr/bin/env bash
# Fails when a source includes a project header from a layer above its own,
# when Qt or X11 is included outside host/qt/, or when anything outside host/qt/
# names a header of the Qt backend. The product layers are checked, and the
# benchmarks (bench/) and fuzz targets (fuzz/) with them.
set -u
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top" || exit 2

# The sources outside host/qt/ that may include Qt (or X11) and the Qt
# backend's headers: the Qt side of the tablet-rate benchmark, which posts
# pen events into Qt's queue as a tablet does, and the outside probe that
# reads a few of a window's pixels from the X server, with its side that
# sends keys and wheel notches to the server through Xlib and XTest. No
# host interface offers those, and none should: they are measurements,
# never a part of the program, and the rest of the tablet benchmark sees
# only the host interface (bench/qt_pen.h).
qt_seams="bench/qt_pen.cpp bench/window_probe.cpp bench/window_probe_events.cpp"
qt_side() { [[ "$1" == host/qt/* || " $qt_seams " == *" $1 "* ]]; }

# Layer of a source folder -> project folders its includes may name.
# Only the program's entry (app/) and the host's own folders may name one
# host implementation; everything else talks to the interface in host/.
allowed() {
    case "$1" in
    model/*) echo "model/" ;;
    render/*) echo "model/ render/" ;;
    framework/value/* | framework/text/*) echo "model/ framework/value/ framework/text/" ;;
    host/qt/*) echo "model/ render/ framework/value/ framework/text/ host/" ;;
    host/headless/*) echo "model/ render/ framework/value/ framework/text/ host/" ;;
    host/*) echo "model/ render/ framework/value/ framework/text/ host/" ;;
    framework/*) echo "model/ render/ framework/ host/" ;;
    canvas/*) echo "model/ render/ framework/ host/ canvas/" ;;
    tools/*) echo "model/ render/ framework/ host/ canvas/ app/ tools/" ;;
    app/*) echo "model/ render/ framework/ host/ canvas/ app/" ;;
    # Benchmarks and fuzz targets sit on top, as the tests do: any layer,
    # the tests' helpers and their own folder.
    bench/*) echo "model/ render/ framework/ host/ canvas/ app/ tools/ tests/ bench/" ;;
    fuzz/*) echo "model/ render/ framework/ host/ canvas/ app/ tools/ tests/ fuzz/" ;;
    *) echo "" ;;
    esac
}

status=0
while IFS= read -r file; do
    prefixes=$(allowed "$file")
    while IFS= read -r line; do
        inc=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$line")
        [[ "$inc" == */* ]] || continue # same-folder include
        ok=0
        for p in $prefixes; do [[ "$inc" == "$p"* ]] && ok=1; done
        # The Qt backend is reached only through host/desktop_host.h (and
        # by the one benchmark seam above); the headless one only by the
        # program's entry (and the tests, benchmarks and fuzz targets).
        if [[ "$inc" == host/qt/* ]] && ! qt_side "$file"; then
            ok=0
        fi
        if [[ "$inc" == host/headless/* ]]; then
            case "$file" in app/* | host/headless/* | bench/* | fuzz/*) ;; *) ok=0 ;; esac
        fi
        if ((ok == 0)); then
            echo "$file: includes \"$inc\" from a higher or foreign layer"
            status=1
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
    if ! qt_side "$file" && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q|X11/|xcb/)' "$file"; then
        echo "$file: includes Qt or X11 outside host/qt/"
        status=1
    fi
done < <(git ls-files -- 'model/*' 'render/*' 'framework/*' 'host/*' 'canvas/*' 'app/*' 'tools/*' \
    'bench/*' 'fuzz/*' 2>/dev/null | grep -E '\.(h|cpp)$')
[[ $status -eq 0 ]] && echo "layering: every include points down"
exit $status
