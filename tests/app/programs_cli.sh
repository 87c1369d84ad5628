#!/usr/bin/env bash
# The programs as a user starts them: the reader refuses a damaged or missing volume with the
# file's name, the problem and exit status 2, before it opens any window.
set -u
reader=$1 tool=$2 book=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # expect NAME STATUS PATTERN -- command...
    local name=$1 status=$2 pattern=$3
    shift 4
    local out rc
    out=$("$@" 2>&1)
    rc=$?
    if [[ $rc -ne $status ]] || ! grep -qF -- "$pattern" <<<"$out"; then
        echo "FAIL $name: status $rc (wanted $status), output:"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

# The command lines of both programs: each option, unknown ones, missing arguments. Said in
# the locale's language: English here, Hebrew below.
export LANG=C.UTF-8 LC_ALL= LANGUAGE=
version=$(sed -n 's/^project(Orvanel VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
expect help 0 "Usage: orvanel [options] [FILE]" -- "$reader" --help
expect helpshort 0 "--book <FILE>" -- "$reader" -h
expect version 0 "orvanel $version" -- "$reader" --version
expect versionshort 0 "orvanel $version" -- "$reader" -v
expect badargument 2 "Unknown option 'frob'" -- "$reader" --frob
expect bookwithoutfile 2 "Missing value after '--book'" -- "$reader" --book
expect qtoptionwithoutvalue 2 "Missing value after '-platform'" -- "$reader" -platform
expect twovolumes 2 "give one volume, not several" -- "$reader" a.orv b.orv
expect bookandfile 2 "give one volume, not several" -- "$reader" --book a.orv b.orv
expect help_hebrew 0 "שימוש: orvanel [אפשרויות] [FILE]" -- env LANG=he_IL.UTF-8 "$reader" --help
expect helpoption_hebrew 0 "הצגת עזרה זו ויציאה." -- env LANG=he_IL.UTF-8 "$reader" --help
expect badargument_hebrew 2 "אפשרות לא מוכרת 'frob'." -- env LANG=he_IL.UTF-8 "$reader" --frob
expect twovolumes_hebrew 2 "יש לתת כרך אחד, לא כמה" -- env LANG=he_IL.UTF-8 "$reader" a.orv b.orv
expect emptyname 2 "file name is empty" -- "$reader" ""
# A plain FILE is opened as --book FILE is (and refused the same way), Qt's options beside it.
expect plainmissing 2 "$work/none.orv: cannot open it" -- "$reader" "$work/none.orv"
# Qt's options reach Qt: a platform that does not exist is refused by Qt itself (it aborts).
ulimit -c 0
expect qtgetsplatform 134 'Qt platform plugin "nosuchplatform"' -- \
    env -u QT_QPA_PLATFORM ORVANEL_REGISTRY="$work/settings.reg" "$reader" -platform nosuchplatform
expect qtoptions 2 "$work/none.orv: cannot open it" -- "$reader" -platform offscreen -style fusion "$work/none.orv"

expect toolversion 0 "orvanel-book $version" -- "$tool" --version
expect toolhelpshort 0 "usage: orvanel-book" -- "$tool" -h
expect toolnothing 2 "usage: orvanel-book" -- "$tool"
expect toolunknown 2 "unknown command 'frob'" -- "$tool" frob
expect toolshowmissing 2 "usage: orvanel-book show FILE N" -- "$tool" show "$book"
expect toolshownotnumber 2 "usage: orvanel-book show FILE N" -- "$tool" show "$book" x
expect toolbuildmissing 2 "usage: orvanel-book build" -- "$tool" build
expect toollistmissing 2 "usage: orvanel-book list FILE" -- "$tool" list
expect toolchecknofile 2 "cannot" -- "$tool" check "$work/none.orv"
expect toolsearchmissing 2 "usage: orvanel-book search" -- "$tool" search "$book"
expect toolrendermissing 2 "usage" -- "$tool" render "$book" 1
expect toolrendernoarticle 2 "article 999 cannot be loaded" -- "$tool" render "$book" 999 -o "$work/x.png"
expect missing 2 "$work/none.orv: cannot open it" -- "$reader" --book "$work/none.orv"

head -c 100000 "$book" >"$work/cut.orv"
expect truncated 2 "$work/cut.orv: the header says the volume is" -- "$reader" --book "$work/cut.orv"

printf 'not a volume at all' >"$work/text.orv"
expect notvolume 2 "$work/text.orv: it is not an Orvanel volume" -- "$reader" --book "$work/text.orv"
# With a display named that cannot be reached, the refusal is still exit status 2, not Qt's abort
# while it tries to show the message box.
expect unreachabledisplay 2 "$work/text.orv: it is not an Orvanel volume" -- \
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:9999 "$reader" "$work/text.orv"

cp "$book" "$work/flipped.orv"
size=$(stat -c %s "$book")
byte=$(od -An -tu1 -j $((size - 100)) -N1 "$book" | tr -d ' ')
printf "\\$(printf '%03o' $((byte ^ 0xFF)))" | dd of="$work/flipped.orv" bs=1 seek=$((size - 100)) conv=notrunc status=none

expect toolhelp 0 "usage: orvanel-book" -- "$tool" --help
expect toolcheck 1 "1 failed" -- "$tool" check "$work/flipped.orv"
expect toolcheckline 1 "$work/flipped.orv: resource 32767 (type 10): checksum mismatch" -- "$tool" check "$work/flipped.orv"

if [[ $failures -ne 0 ]]; then
    echo "$failures failed"
    exit 1
fi
