#!/usr/bin/env bash
# A start that names a volume while the reader runs opens it in the running reader's window:
# the start ends with status 0, one window stays, it shows the other volume, Back returns to
# the first volume's page, and the first volume keeps its place for the next run.
# Usage: open_volume_e2e.sh ORVANEL ORVANEL-BOOK SAMPLE-VOLUME
reader=$(realpath "$1")  # started from another directory too
tool=$2
sample=$3
source "$(dirname "$0")/lib.sh"
start_display 800x700
start_window_manager
settings

# Another volume, of one page, whose name no page of the sample has.
one_page_volume "$tool" "$work/other.orv" "עמוד תשעה" "דף ט עמ' ב"
check "the other volume is built" $?

other='Orvanel – עמוד תשעה'
title() { xdotool getwindowname "$window" 2>/dev/null; }
titled() { [[ $(title) == "$1" ]]; }
# shows TITLE CHECK-NAME: waits for the window's title, and checks it (naming the title seen).
shows() {
    within 5 titled "$1"
    local status=$?
    check "$2 ($(title))" $status
}
windows() { xdotool search --onlyvisible --name "$reader_title" 2>/dev/null | wc -l; }

start_reader "$sample"
check "the sample's window appears" $([[ -n $window ]]; echo $?)
opened=$(title)
xdotool key Right
changed() { [[ $(title) != "$opened" ]]; }
within 5 changed
first=$(title)
check "the sample is on its next page ($first)" $([[ $first != "$opened" && $first == 'Orvanel – '* ]]; echo $?)

# Started as a file manager or `gio open` starts it, from another directory, by a relative name.
(cd "$work" && timeout 20 "$reader" other.orv 2>>"$work/stderr")
status=$?
check "the later start ends with status 0 ($status)" $([[ $status -eq 0 ]]; echo $?)
shows "$other" "the running window shows the other volume"
check "one window ($(windows))" $([[ $(windows) -eq 1 ]]; echo $?)
check "the reader that ran goes on" $(kill -0 "$reader_pid"; echo $?)

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key alt+Left
shows "$first" "Back returns to the sample's page"
xdotool key alt+Right
shows "$other" "Forward shows the other volume again"
# The same volume named again changes nothing.
(cd "$work" && timeout 20 "$reader" "$work/other.orv" 2>>"$work/stderr")
shows "$other" "naming the open volume again keeps it"
quit_reader
check "exit status 0" $?
keys=$(grep -ac '^\[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel\\Volumes\\[0-9a-f]\{16\}\]' "$ORVANEL_REGISTRY")
check "each volume's place has a key of its own ($keys)" $([[ $keys -eq 2 ]]; echo $?)

# The sample opens again where it was left.
start_reader "$sample"
shows "$first" "the sample keeps its place"
quit_reader
check "and exits 0" $?

finish
