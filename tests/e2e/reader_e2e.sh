#!/usr/bin/env bash
# The reader as a person uses it, on a virtual X display: keys with xdotool, the settings file
# read back, screenshots compared. Usage: reader_e2e.sh ORVANEL
set -u
reader=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # check NAME CONDITION-STATUS
    if [[ $2 -eq 0 ]]; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}

# A display of our own, numbered by the server.
Xvfb -displayfd 3 -screen 0 800x700x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export ORVANEL_REGISTRY=$work/registry.reg
unset QT_QPA_PLATFORM
cat >"$ORVANEL_REGISTRY" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Corvatex\Orvanel]
"FontName"="David CLM"
REG

start_reader() {
    "$reader" "$@" 2>>"$work/stderr" &
    reader_pid=$!
    pids+=("$reader_pid")
    window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Orvanel$' | head -n 1)
    sleep 0.5
    xdotool windowfocus --sync "$window" 2>/dev/null
}
stored() { grep -a "^\"$1\"=" "$ORVANEL_REGISTRY" | head -n 1; }
wait_exit() {  # waits up to 10 s for the reader to end; echoes its status
    for _ in $(seq 100); do kill -0 "$reader_pid" 2>/dev/null || break; sleep 0.1; done
    wait "$reader_pid"
}

# First run: page 1, two pages on with the Right key, then Exit (Ctrl+Q).
start_reader
check "window appears" $([[ -n $window ]]; echo $?)
import -window root "$work/page1.png"
xdotool key Right
sleep 0.3
xdotool key Right
sleep 0.3
xdotool key ctrl+q
wait_exit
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
windows=$(xdotool search --onlyvisible --name '^Orvanel$' | wc -l)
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

if [[ $failures -ne 0 ]]; then
    echo "--- reader's standard error:"; cat "$work/stderr"
    echo "$failures failed"
    exit 1
fi
echo "all passed"
