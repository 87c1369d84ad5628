#!/usr/bin/env bash
# The imported sample volume in the reader, on a virtual X display: it opens on the first
# side of the tractate, pages on to the next two, and shows no message on the way.
# Usage: sample_e2e.sh ORVANEL SAMPLE.orv [SCREENSHOT.png]
reader=$1
book=$2
shot=${3:-}
source "$(dirname "$0")/lib.sh"
start_display 800x700
settings

start_reader --book "$book"
check "window appears" $([[ -n $window ]]; echo $?)
sleep 0.5
import -window root "$work/first.png"
[[ -n $shot ]] && cp "$work/first.png" "$shot"
xdotool key Right
sleep 0.3
import -window root "$work/second.png"
xdotool key Right
sleep 0.3
windows=$(xdotool search --onlyvisible --name '.' | wc -l)
check "no message box over the pages ($windows windows)" $([[ $windows -eq 1 ]]; echo $?)
differing=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1 | cut -d' ' -f1)
check "the second page looks unlike the first ($differing pixels differ)" $([[ ${differing%.*} -gt 1000 ]]; echo $?)
quit_reader
check "exit status 0" $?
check "settings hold the third page (Lesson 5)" $([[ $(stored Lesson) == '"Lesson"=dword:00000005' ]]; echo $?)

# The same reader on the built-in volume shows something else: the sample was really opened.
start_reader
sleep 0.5
import -window root "$work/builtin.png"
quit_reader
settings
differing=$(compare -metric AE "$work/first.png" "$work/builtin.png" null: 2>&1 | cut -d' ' -f1)
check "the sample's first page is not the built-in one ($differing pixels differ)" $([[ ${differing%.*} -gt 1000 ]]; echo $?)

finish
