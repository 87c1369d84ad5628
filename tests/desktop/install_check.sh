#!/usr/bin/env bash
# The installation as a packager makes it: `cmake --install` into a temporary DESTDIR puts every
# file where a desktop looks for it, the files pass their validators, the file type is
# recognised by name and by content, the manual pages list what --help lists, and the installed
# programs run. Usage: install_check.sh BUILD-DIR SOURCE-DIR
set -u
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check NAME CONDITION-STATUS
    if [[ $2 -eq 0 ]]; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
id=org.orvanel.Reader
dest=$work/root
DESTDIR=$dest cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1
check "cmake --install" $?
usr=$dest/usr

expected=(
    bin/orvanel bin/orvanel-book
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/mime/packages/$id.xml
    share/icons/hicolor/scalable/apps/$id.svg
    share/icons/hicolor/symbolic/apps/$id-symbolic.svg
    share/man/man1/orvanel.1.gz share/man/man1/orvanel-book.1.gz
    share/doc/orvanel/copyright share/doc/orvanel/changelog.gz
    share/orvanel/books/horayot.orv
)
for size in 16 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x$size/apps/$id.png")
done
for f in "${expected[@]}"; do check "installed $f" $([[ -s $usr/$f ]]; echo $?); done
# Nothing else: the default volume stays inside the program; the books a user may open are in
# the system's library folder.
extra=$(cd "$usr" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
check "no other files installed (${extra:-none})" $([[ -z $extra ]]; echo $?)
for f in bin/orvanel bin/orvanel-book; do check "$f is executable" $([[ -x $usr/$f ]]; echo $?); done
for size in 16 24 32 48 64 128 256; do
    dims=$(file -b "$usr/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -o '[0-9]* x [0-9]*')
    check "the ${size}x$size icon is $size x $size ($dims)" $([[ $dims == "$size x $size" ]]; echo $?)
done

# The validators desktops and software centres use.
desktop-file-validate "$usr/share/applications/$id.desktop"
check "desktop-file-validate" $?
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1
check "appstreamcli validate --no-net" $?
xmllint --noout "$usr/share/mime/packages/$id.xml"
check "xmllint on the file type" $?
for f in "$usr/share/icons/hicolor/scalable/apps/$id.svg" "$usr/share/icons/hicolor/symbolic/apps/$id-symbolic.svg"; do
    xmllint --noout "$f"
    check "xmllint on $(basename "$f")" $?
done
# The software centre's screenshot is the README's: its size is the picture's.
shot=$(file -b "$source/docs/screenshot.png" | grep -o '[0-9]* x [0-9]*')
meta=$(sed -n 's/.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*\/screenshot.png<.*/\1 x \2/p' \
    "$usr/share/metainfo/$id.metainfo.xml")
check "the metainfo's screenshot is docs/screenshot.png ($meta, $shot)" $([[ -n $meta && $meta == "$shot" ]]; echo $?)
grep -qx 'Exec=orvanel %f' "$usr/share/applications/$id.desktop"
check "the desktop entry passes the file" $?
grep -qx 'MimeType=application/x-orvanel-volume;' "$usr/share/applications/$id.desktop"
check "the desktop entry opens volumes" $?

# The installed programs: their version, and the installed tool building the default volume
# from its source byte for byte as the build did, then checking it whole.
version=$(sed -n 's/^project(Orvanel VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
out=$("$usr/bin/orvanel" --version)
check "installed orvanel --version says $version ($out)" $([[ $out == "orvanel $version" ]]; echo $?)
out=$("$usr/bin/orvanel-book" --version)
check "installed orvanel-book --version says $version ($out)" $([[ $out == "orvanel-book $version" ]]; echo $?)
"$usr/bin/orvanel-book" build "$build/book/default-book.txt" -o "$work/default.orv" \
    --interface "$source/resources/ui" >/dev/null
check "installed orvanel-book builds the default volume" $?
cmp -s "$work/default.orv" "$build/book/default.orv"
check "it is the volume built into the program" $?
out=$("$usr/bin/orvanel-book" check "$work/default.orv")
check "installed orvanel-book check: $out" $([[ $? -eq 0 && $out == *", 0 failed" ]]; echo $?)
# The book that comes with the reader: the build's import of the tractate, whole.
cmp -s "$usr/share/orvanel/books/horayot.orv" "$build/book/horayot.orv"
check "the installed book is the build's sample volume" $?
out=$("$usr/bin/orvanel-book" check "$usr/share/orvanel/books/horayot.orv")
check "installed orvanel-book check on the installed book: $out" $([[ $? -eq 0 && $out == *", 0 failed" ]]; echo $?)
out=$("$usr/bin/orvanel-book" contents "$usr/share/orvanel/books/horayot.orv" | grep -c '\[')
check "it holds the 25 sides of the tractate ($out)" $([[ $out -eq 25 ]]; echo $?)

# The file type, as desktops find it: by the name's ending, and by the first bytes alone.
mkdir -p "$work/mime"
cp -r "$usr/share/mime" "$work/mime/"
update-mime-database "$work/mime/mime" >/dev/null 2>&1
check "update-mime-database" $?
cp "$build/book/default.orv" "$work/volume.orv"
cp "$build/book/default.orv" "$work/volume-without-ending"
printf 'ORVX and more' >"$work/other-bytes"
type_of() { XDG_DATA_DIRS=$work/mime gio info -a standard::content-type "$1" | sed -n 's/.*standard::content-type: //p'; }
check "*.orv is a volume" $([[ $(type_of "$work/volume.orv") == application/x-orvanel-volume ]]; echo $?)
check "ORVB at 0 is a volume" $([[ $(type_of "$work/volume-without-ending") == application/x-orvanel-volume ]]; echo $?)
check "other bytes are not" $([[ $(type_of "$work/other-bytes") != application/x-orvanel-volume ]]; echo $?)

# The manual pages say what --help says: every option of one is in the other.
options_of() { grep -oE -- '(^|[ ,[|])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u; }
for program in orvanel orvanel-book; do
    page=$(MANWIDTH=200 man -l "$usr/share/man/man1/$program.1.gz" 2>/dev/null | col -b)
    help=$(QT_QPA_PLATFORM=offscreen "$usr/bin/$program" --help)
    missing=$(comm -23 <(options_of <<<"$help") <(options_of <<<"$page") | tr '\n' ' ')
    check "$program(1) has every option of --help (${missing:-all})" $([[ -z $missing ]]; echo $?)
    # The page's own option list, the lines that begin with a dash.
    listed=$(grep -E '^ {7}-' <<<"$page" | options_of)
    missing=$(comm -23 <(echo "$listed") <(options_of <<<"$help") | tr '\n' ' ')
    check "$program --help has every option of $program(1) (${missing:-all})" $([[ -z $missing ]]; echo $?)
done

if [[ $failures -ne 0 ]]; then
    cat "$work/install.log" "$work/appstream.log"
    echo "$failures failed"
    exit 1
fi
echo "all passed"
