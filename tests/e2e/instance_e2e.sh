#!/usr/bin/env bash
# One reader per settings file, however close together two starts come: two readers started
# at the same moment, many times over, give one window each time, and the start that is
# handed to the other ends with status 0. A reader that does not answer is given up on.
# Usage: instance_e2e.sh ORVANEL [TRIES]
reader=$1
tries=${2:-50}
source "$(dirname "$0")/lib.sh"
start_display 800x700
settings

windows() { xdotool search --onlyvisible --name "$reader_title" 2>/dev/null | wc -l; }
bad=0
for try in $(seq "$tries"); do
    "$reader" 2>>"$work/stderr" &
    a=$!
    "$reader" 2>>"$work/stderr" &
    b=$!
    pids+=("$a" "$b")
    # One of the two hands its start to the other and ends; the other shows the window.
    ended= status=
    for _ in $(seq 300); do
        if ! kill -0 "$a" 2>/dev/null; then ended=$a; other=$b; break; fi
        if ! kill -0 "$b" 2>/dev/null; then ended=$b; other=$a; break; fi
        sleep 0.05
    done
    if [[ -n $ended ]]; then wait "$ended"; status=$?; fi
    timeout 15 xdotool search --sync --onlyvisible --name "$reader_title" >/dev/null 2>&1
    sleep 0.3
    count=$(windows)
    if [[ -z $ended || $status -ne 0 || $count -ne 1 ]]; then
        echo "try $try: ended ${ended:-none} with status ${status:-?}, $count windows"
        bad=$((bad + 1))
    fi
    kill -TERM "$a" "$b" 2>/dev/null
    wait "$a" "$b" 2>/dev/null
done
check "$tries double starts: one window and status 0 each time ($bad failed)" $bad

# A running reader that is stopped cannot answer: a later start says so, naming the settings
# file, and ends with a non-zero status within a bounded time.
start_reader
kill -STOP "$reader_pid"
SECONDS=0
message=$(timeout 60 "$reader" 2>&1 >/dev/null)
status=$?
waited=$SECONDS
kill -CONT "$reader_pid"
check "the start given up on ends non-zero ($status)" $([[ $status -ne 0 && $status -ne 124 ]]; echo $?)
check "within a bounded time (${waited} s)" $([[ $waited -lt 30 ]]; echo $?)
check "naming the settings file" $([[ $message == *"$ORVANEL_REGISTRY"*"does not answer"* ]]; echo $?)
kill -TERM "$reader_pid"
wait_exit
check "the stopped reader, continued, still ends in order" $?

finish
