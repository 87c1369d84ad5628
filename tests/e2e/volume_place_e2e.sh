#!/usr/bin/env bash
# Each volume keeps its own place, and the end the system asks for saves even while a message
# box waits at start-up. Usage: volume_place_e2e.sh ORVANEL ORVANEL-BOOK
reader=$1
tool=$2
source "$(dirname "$0")/lib.sh"
start_display 800x700

one_page_volume "$tool" "$work/mini.orv" פתיחה "דף ב עמ' א"
check "the one-page volume is built" $?

# The built-in volume's place is page 7 (article 13), row 2, with a bookmark on it.
settings '"Lesson"=dword:0000000d
"LastPosition"=dword:00000002
"Bookmarks"=hex:0d,00,00,00
'
start_reader --book "$work/mini.orv"
check "window appears" $([[ -n $window ]]; echo $?)
sleep 0.5
boxes() { xdotool search --onlyvisible --name '^(Error|Orvanel)$' 2>/dev/null | grep -vx "$window" | wc -l; }
check "it opens without a message box ($(boxes))" $([[ $(boxes) -eq 0 ]]; echo $?)
import -window root "$work/mini.png"
xdotool key Right
sleep 0.4
xdotool key Left
sleep 0.4
xdotool key Left
sleep 0.4
check "it pages without a message box ($(boxes))" $([[ $(boxes) -eq 0 ]]; echo $?)
import -window root "$work/mini-paged.png"
differing=$(compare -metric AE "$work/mini.png" "$work/mini-paged.png" null: 2>&1 | cut -d' ' -f1)
check "paging stays on its one page ($differing pixels differ)" $([[ ${differing%.*} -lt 50 ]]; echo $?)
quit_reader
check "exit status 0" $?
check "the built-in volume's place is still page 7" \
    $([[ $(stored Lesson) == '"Lesson"=dword:0000000d' ]]; echo $?)
check "its row is kept" $([[ $(stored LastPosition) == '"LastPosition"=dword:00000002' ]]; echo $?)
check "its bookmark is kept" $([[ $(stored Bookmarks) == '"Bookmarks"=hex:0d,00,00,00' ]]; echo $?)
grep -aq '^\[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel\\Volumes\\[0-9a-f]\{16\}\]' "$ORVANEL_REGISTRY"
check "the one-page volume's place has a key of its own" $?

# And the built-in volume opens on page 7 again.
start_reader
import -window root "$work/page7.png"
quit_reader
check "the built-in volume still exits 0" $?
check "and keeps page 7" $([[ $(stored Lesson) == '"Lesson"=dword:0000000d' ]]; echo $?)

# A stored article the built-in volume does not have: its message box shows at start-up;
# SIGTERM then ends the reader in order, with its settings saved. So too when the main text
# is there and only its commentary is not (article 484 is the last one).
for lesson in 000001e5 000001e4; do
    settings "\"Lesson\"=dword:$lesson
"
    "$reader" 2>>"$work/stderr" &
    reader_pid=$!
    pids+=("$reader_pid")
    box=$(timeout 15 xdotool search --sync --onlyvisible --name '^Error$' | head -n 1)
    check "Lesson $lesson: the start-up message box shows" $([[ -n $box ]]; echo $?)
    kill -TERM "$reader_pid"
    wait_exit
    check "Lesson $lesson: SIGTERM in the message box ends with 0" $?
    check "Lesson $lesson: and the settings were saved" \
        $([[ -n $(stored Flags) && -n $(stored Bookmarks) ]]; echo $?)
done

finish
