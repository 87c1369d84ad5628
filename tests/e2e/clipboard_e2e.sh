#!/usr/bin/env bash
# Copy and Append as a person uses them, on a virtual X display, read back by other programs:
# xclip takes the clipboard's data, LibreOffice reads the RTF and turns it into text, and the
# words are compared with the page as the volume tool shows it in reading order; the text
# beside the RTF is read back as text/plain.
# Usage: clipboard_e2e.sh ORVANEL ORVANEL-BOOK VOLUME
reader=$1
book_tool=$2
volume=$3
source "$(dirname "$0")/lib.sh"
start_display 800x700

key() {  # presses a key and gives the reader time to act on it
    xdotool key "$1"
    sleep 0.5
}
# The clipboard's data in a target; the reader owns it, so it must still be running.
clip() { timeout 10 xclip -o -selection clipboard -t "$1" 2>/dev/null; }
# The paragraphs of an article in reading order, one a line, without the style column.
page() { "$book_tool" show "$volume" "$1" | sed 's/^[^\t]*\t//'; }
# One word a line. LibreOffice writes a run of spaces as spaces and six-per-em spaces.
words() { sed 's/\xE2\x80\x86/ /g' | tr -s ' \t\r\n' '\n\n\n\n' | sed '/^$/d'; }
# LibreOffice's text of an RTF file, with a profile of its own.
rtf_to_text() {
    timeout 180 soffice -env:UserInstallation=file://"$work/lo" --headless \
        --convert-to 'txt:Text (encoded):UTF8' --outdir "$work" "$1" >/dev/null 2>&1
    sed '1s/^\xEF\xBB\xBF//' "${1%.rtf}.txt"
}

# Unicode letters: Copy page 1, then Append page 2 (articles 1 and 3).
settings
start_reader
check "window appears" $([[ -n $window ]]; echo $?)
key ctrl+c
clip TARGETS >"$work/targets"
check "RTF offered as text/rtf" $(grep -qx 'text/rtf' "$work/targets"; echo $?)
check "RTF offered as application/rtf" $(grep -qx 'application/rtf' "$work/targets"; echo $?)
clip text/rtf >"$work/copy.rtf"
clip text/plain | words >"$work/copy-text.words"
# Text on this desktop ends its lines with LF alone; the RTF keeps its own.
check "the plain text has no CR" $(clip text/plain >"$work/copy.txt"; [[ $(wc -l <"$work/copy.txt") -gt 2 ]] && ! grep -q $'\r' "$work/copy.txt"; echo $?)
check "copy is an RTF document" $([[ $(head -c 6 "$work/copy.rtf") == '{\rtf1' ]]; echo $?)
key Right
key ctrl+e
clip text/rtf >"$work/append.rtf"
clip text/plain | words >"$work/append-text.words"
# Append onto a document that another program holds.
printf '{\\rtf1\\ansi Other words.\\par}\r\n' | xclip -selection clipboard -t text/rtf -i
sleep 0.3
key ctrl+e
clip text/rtf >"$work/other.rtf"
quit_reader
check "exit status 0" $?

rtf_to_text "$work/copy.rtf" | words >"$work/copy.words"
page 1 | words >"$work/page1.words"
check "LibreOffice reads page 1 in reading order ($(wc -l <"$work/page1.words") words)" \
    $(cmp -s "$work/copy.words" "$work/page1.words"; echo $?)
rtf_to_text "$work/append.rtf" | words >"$work/append.words"
{ cat "$work/page1.words"; printf '*\n*\n*\n*\n*\n'; page 3 | words; } >"$work/both.words"
check "appended document holds page 1, the asterisks and page 2" \
    $(cmp -s "$work/append.words" "$work/both.words"; echo $?)
check "one document" $([[ $(grep -c 'rtf1' "$work/append.rtf") -eq 1 ]]; echo $?)
check "the text beside the RTF is page 1 in reading order" \
    $(cmp -s "$work/copy-text.words" "$work/page1.words"; echo $?)
check "the appended text holds page 1, the asterisks and page 2" \
    $(cmp -s "$work/append-text.words" "$work/both.words"; echo $?)
rtf_to_text "$work/other.rtf" | words >"$work/other.words"
{ printf 'Other\nwords.\n*\n*\n*\n*\n*\n'; page 3 | words; } >"$work/other-expected.words"
check "appended to another program's RTF" $(cmp -s "$work/other.words" "$work/other-expected.words"; echo $?)

# A selection copied gives exactly the selected words: a drag over lines of page 1, copied and
# compared with the page's words in reading order. (A double click's word is checked on the
# offscreen window; xdotool's double click did not reach the reader as one here.)
settings
start_reader
eval "$(xdotool getwindowgeometry --shell "$window")"
page 1 | words >"$work/page1.words"
xdotool mousemove --window "$window" $((WIDTH - 30)) 150 mousedown 1
xdotool mousemove --window "$window" $((WIDTH - 60)) 160
xdotool mousemove --window "$window" 30 200 mouseup 1
sleep 0.5
key ctrl+c
clip text/plain | words >"$work/drag.words"
timeout 10 xclip -o -selection primary 2>/dev/null | words >"$work/primary.words"
check "the selection is the primary selection too (a middle click pastes it)" \
    $([[ -s $work/primary.words ]] && cmp -s "$work/primary.words" "$work/drag.words"; echo $?)
n=$(wc -l <"$work/drag.words")
# The selected words stand in the page one after another, in the same order.
in_order() { tr '\n' ' ' <"$1"; }
check "a drag copies $n words that stand together in the page" \
    $([[ $n -gt 2 && $n -lt 60 ]] && in_order "$work/page1.words" | grep -qF "$(in_order "$work/drag.words" | sed 's/^[^ ]* //; s/ [^ ]* $//')"; echo $?)
quit_reader

# Characters that show mirrored right to left come back as the source wrote them, in the RTF
# as LibreOffice reads it and in the text beside it.
cat >"$work/mirrored.txt" <<'SOURCE'
section חלק
page עמוד
title דף א
para אם 3<4 אז (א) ו[ב] וגם « ג » סוף.
commentary
title דף א
para פירוש.
SOURCE
"$book_tool" build "$work/mirrored.txt" -o "$work/mirrored.orv" --interface "$(dirname "$0")/../../resources/ui" >/dev/null
settings
start_reader --book "$work/mirrored.orv"
key ctrl+c
clip text/plain | tr -d '\r' | sed '/^$/d' >"$work/mirrored-text.txt"
clip text/rtf >"$work/mirrored-copy.rtf"
quit_reader
printf '%s\n' "דף א" "אם 3<4 אז (א) ו[ב] וגם « ג » סוף." >"$work/mirrored-expected.txt"
check "the text of a page with < ( [ « reads as its source" \
    $(cmp -s "$work/mirrored-text.txt" "$work/mirrored-expected.txt"; echo $?)
rtf_to_text "$work/mirrored-copy.rtf" | words >"$work/mirrored-rtf.words"
words <"$work/mirrored-expected.txt" >"$work/mirrored-expected.words"
check "LibreOffice reads the RTF of that page as its source" \
    $(cmp -s "$work/mirrored-rtf.words" "$work/mirrored-expected.words"; echo $?)

# Letters of the single-byte code page go as plain text; with Reverse on, in reading order,
# the Hebrew letters at the code page's places (as ISO-8859-8 puts them, read as Latin-1).
settings $'"FontAsciiBase"=dword:000000e0\n"Flags"=dword:d1140840\n'
start_reader
key ctrl+c
clip TARGETS >"$work/targets224"
check "no RTF with letter base 224" $(! grep -qx 'text/rtf' "$work/targets224"; echo $?)
clip UTF8_STRING | tr -d '\r' | sed '/^$/d' >"$work/plain.txt"
printf 'before\r\n' | xclip -selection clipboard -i
sleep 0.3
key ctrl+e
clip UTF8_STRING | tr -d '\r' | sed '/^$/d' >"$work/appended.txt"
quit_reader
page 1 | iconv -f UTF-8 -t ISO-8859-8 | iconv -f ISO-8859-1 -t UTF-8 >"$work/page1-224.txt"
check "xclip reads page 1 as plain text ($(wc -l <"$work/plain.txt") lines)" \
    $([[ -s $work/plain.txt ]] && cmp -s "$work/plain.txt" "$work/page1-224.txt"; echo $?)
check "appended right after another program's text" \
    $({ echo before; cat "$work/page1-224.txt"; } | cmp -s - "$work/appended.txt"; echo $?)

finish
