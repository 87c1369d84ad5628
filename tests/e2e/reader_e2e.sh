#!/usr/bin/env bash
# The reader as a person uses it, on a virtual X display: keys with xdotool, the settings file
# read back, screenshots compared. Usage: reader_e2e.sh ORVANEL
reader=$1
source "$(dirname "$0")/lib.sh"
start_display 800x700
settings

# First run: page 1, two pages on with the Right key, then Exit (Ctrl+Q).
start_reader
check "window appears" $([[ -n $window ]]; echo $?)
import -window root "$work/page1.png"
xdotool key Right
sleep 0.3
xdotool key Right
sleep 0.3
quit_reader
check "exit status 0" $?
check "settings hold Lesson 5" $([[ $(stored Lesson) == '"Lesson"=dword:00000005' ]]; echo $?)
check "face name kept" $([[ $(stored FontName) == '"FontName"="David CLM"' ]]; echo $?)

# Second run: the same page comes back, and it is not page 1.
start_reader
import -window root "$work/page5.png"
differing=$(compare -metric AE "$work/page1.png" "$work/page5.png" null: 2>&1 | cut -d' ' -f1)
check "page 5 looks unlike page 1 ($differing pixels differ)" $([[ ${differing%.*} -gt 1000 ]]; echo $?)

# A second start while the first runs (and is in front): ends at once with 0, leaving one
# window, and the running reader opens its index.
timeout 10 "$reader"
check "second start exits 0" $?
windows=$(xdotool search --onlyvisible --name "$reader_title" | wc -l)
check "one window ($windows)" $([[ $windows -eq 1 ]]; echo $?)
kill -0 "$reader_pid" 2>/dev/null
check "first reader still runs" $?
index=$(timeout 10 xdotool search --sync --onlyvisible --name '^Choose Section$' | head -n 1)
check "the running reader opened its index" $([[ -n $index ]]; echo $?)
xdotool key Escape
sleep 0.5

# SIGTERM saves as closing does.
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key Right
sleep 0.3
kill -TERM "$reader_pid"
wait_exit
check "SIGTERM ends with 0" $?
check "SIGTERM saved Lesson 7" $([[ $(stored Lesson) == '"Lesson"=dword:00000007' ]]; echo $?)

finish
