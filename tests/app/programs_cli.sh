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

expect help 0 "usage: orvanel" -- "$reader" --help
expect missing 2 "$work/none.orv: cannot open it" -- "$reader" --book "$work/none.orv"

head -c 100000 "$book" >"$work/cut.orv"
expect truncated 2 "$work/cut.orv: the header says the volume is" -- "$reader" --book "$work/cut.orv"

printf 'not a volume at all' >"$work/text.orv"
expect notvolume 2 "$work/text.orv: it is not an Orvanel volume" -- "$reader" --book "$work/text.orv"

cp "$book" "$work/flipped.orv"
size=$(stat -c %s "$book")
byte=$(od -An -tu1 -j $((size - 100)) -N1 "$book" | tr -d ' ')
printf "\\$(printf '%03o' $((byte ^ 0xFF)))" | dd of="$work/flipped.orv" bs=1 seek=$((size - 100)) conv=notrunc status=none
expect badargument 2 "unknown argument '--frob'" -- "$reader" --frob

expect toolhelp 0 "usage: orvanel-book" -- "$tool" --help
expect toolcheck 1 "1 failed" -- "$tool" check "$work/flipped.orv"
expect toolcheckline 1 "$work/flipped.orv: resource 32767 (type 10): checksum mismatch" -- "$tool" check "$work/flipped.orv"

if [[ $failures -ne 0 ]]; then
    echo "$failures failed"
    exit 1
fi
