#!/usr/bin/env bash
# The Debian package, for real: packs the build with cpack (the programs as
# built, nothing rebuilt), checks its control data and lintian's verdict,
# installs it with dpkg, then uses it as the desktop would — the program
# answers, a .wnk page is a Penwick sketch that opens with Penwick, the
# thumbnailer entry draws a page — and removes it again, after which nothing
# of it is left. Needs root; whatever happens, the package is removed on the
# way out.
#   package_test.sh BUILD_DIR SOURCE_DIR PROJECT_VERSION
set -u
build=$1 source=$2 version=$3
id=com.corvana.Penwick
type=application/x-penwick-sketch

fail() {
    echo "FAIL: $*"
    exit 1
}
# A test that cannot run here says why; the test command (scripts/penwick.sh
# test, which CI runs as root) runs every test or fails.
skip() {
    echo "SKIP: $*; the package test did not run"
    [[ ${PENWICK_REQUIRE_ALL_TESTS:-} == 1 ]] && exit 1
    exit 77
}
(($(id -u) == 0)) || skip "installing a package needs root"
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps lintian gio identify timeout; do
    command -v $tool >/dev/null || fail "$tool is missing (scripts/packages.txt lists its package)"
done
# Installing would replace a Penwick that is there already, and removing it
# would take away someone's installation.
status=$(dpkg-query -W -f='${db:Status-Status}' penwick 2>/dev/null)
[[ -z $status || $status == not-installed ]] ||
    skip "a penwick package is on this system ($status); remove it (dpkg -r penwick) to run the test"

work=$(mktemp -d)
installed=no
cleanup() {
    if [[ $installed == yes ]]; then
        echo "removing the package the test installed"
        timeout 180 dpkg -r penwick >"$work/cleanup.log" 2>&1 || cat "$work/cleanup.log"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# ---- The package --------------------------------------------------------------
timeout 300 cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack could not make the package"; }
deb=$work/out/penwick_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { ls "$work/out"; fail "no $(basename "$deb")"; }

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == penwick && $(field Version) == "$version" ]] ||
    fail "the package is $(field Package) $(field Version)"
[[ $(field Section) == graphics ]] || fail "the section is $(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "the maintainer is '$(field Maintainer)'"
field Description | sed -n 2p | grep -q . || fail "the description has no long part"
# The libraries the programs link, as dpkg-shlibdeps found them.
for library in libqt6widgets6 libpng16-16 libdeflate0 zlib1g libc6; do
    [[ ", $(field Depends)," =~ ,\ $library[\ ,] ]] || fail "Depends lacks $library: $(field Depends)"
done
dpkg-deb -e "$deb" "$work/control"
scripts=$(ls "$work/control" | grep -vxE 'control|md5sums')
[[ -z $scripts ]] || fail "the package has scripts of its own: $scripts"

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/paths"
outside=$(grep -v '^/usr\(/\|$\)' "$work/paths")
[[ -z $outside ]] || fail "the package installs outside /usr: $outside"
share=/usr/share
files=(/usr/bin/penwick /usr/bin/penwick-export "$share/applications/$id.desktop"
    "$share/mime/packages/$id.xml" "$share/metainfo/$id.metainfo.xml"
    "$share/thumbnailers/$id.thumbnailer" "$share/doc/penwick/copyright"
    "$share/doc/penwick/changelog.gz" "$share/man/man1/penwick.1.gz"
    "$share/man/man1/penwick-export.1.gz")
for context in apps/$id mimetypes/${type/\//-}; do
    files+=("$share/icons/hicolor/scalable/$context.svg" "$share/icons/hicolor/48x48/$context.png")
done
for file in "${files[@]}"; do
    grep -qxF "$file" "$work/paths" || fail "the package lacks $file"
done
dpkg-deb -x "$deb" "$work/tree"
head -1 "$work/tree$share/doc/penwick/copyright" |
    grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -qxF 'Exec=/usr/bin/penwick %f' "$work/tree$share/applications/$id.desktop" ||
    fail "the desktop entry does not start /usr/bin/penwick"

timeout 300 lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1
verdict=$?
cat "$work/lintian.log"
((verdict != 124)) || fail "lintian took more than 5 minutes"
((verdict == 0)) || fail "lintian finds errors in the package"

# Files of the package already on the system would be overwritten, then
# removed with it. (Of its folders only its own, named penwick, count.)
owned() { [[ ! -d $work/tree$1 || $1 == */penwick ]]; }
while read -r path; do
    ! owned "$path" || [[ ! -e $path ]] || skip "$path is on this system already (installed by hand?)"
done <"$work/paths"

# ---- Installed ----------------------------------------------------------------
installed=yes
timeout 180 dpkg -i "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "dpkg -i failed"; }
[[ $(dpkg-query -W -f='${db:Status-Status}' penwick) == installed ]] || fail "the package is not installed"
answer=$(/usr/bin/penwick --version) || fail "/usr/bin/penwick --version failed"
[[ $answer == "penwick $version" ]] || fail "/usr/bin/penwick --version answers '$answer'"

# The desktop as a fresh user sees it: the system's databases only.
desktop() {
    env -i PATH="$PATH" HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
        XDG_CONFIG_HOME="$work/home/config" XDG_DATA_DIRS=/usr/share "$@"
}
content_type() {
    desktop gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
mkdir -p "$work/home"
cp "$source/examples/flower.wnk" "$work/my page.wnk"
found=$(content_type "$work/my page.wnk")
[[ $found == "$type" ]] || fail "installed, a .wnk page is $found"
desktop gio mime "$type" >"$work/handlers" 2>&1
grep -qF "$id.desktop" "$work/handlers" || { cat "$work/handlers"; fail "no program opens $type"; }

# The installed thumbnailer entry's command, as the file manager runs it.
thumbnailer=$share/thumbnailers/$id.thumbnailer
try_exec=$(sed -n 's/^TryExec=//p' "$thumbnailer")
[[ -x $try_exec ]] || fail "the thumbnailer's TryExec $try_exec is not a program"
args=()
read -ra words <<<"$(sed -n 's/^Exec=//p' "$thumbnailer")"
for word in "${words[@]}"; do
    case $word in %s) word=256 ;; %i) word="$work/my page.wnk" ;; %o) word=$work/thumb.png ;; esac
    args+=("$word")
done
desktop "${args[@]}" || fail "the thumbnailer failed: ${args[*]}"
[[ $(identify -format '%m %w %h' "$work/thumb.png") == 'PNG 256 256' ]] ||
    fail "the thumbnail is no 256 x 256 PNG"
colours=$(identify -format '%k' "$work/thumb.png")
((colours > 16)) || fail "the thumbnail shows no drawing ($colours colours)"

# ---- Removed ------------------------------------------------------------------
timeout 180 dpkg -r penwick >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "dpkg -r failed"; }
installed=no
status=$(dpkg-query -W -f='${db:Status-Status}' penwick 2>/dev/null)
[[ -z $status || $status == not-installed ]] || fail "after dpkg -r the package is $status"
while read -r path; do
    # Folders the system shares (/usr/share/icons...) stay.
    ! owned "$path" || [[ ! -e $path ]] || fail "$path is left after dpkg -r"
done <"$work/paths"
found=$(content_type "$work/my page.wnk")
[[ $found == application/gzip ]] || fail "after dpkg -r a .wnk page is still $found"
! grep -qs "$id" /usr/share/applications/mimeinfo.cache || fail "the desktop's cache still names $id"

echo "package built, installed, used and removed"
