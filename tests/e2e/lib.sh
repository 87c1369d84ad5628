# Shared by the end-to-end scripts: a virtual X display of their own, a settings file of their
# own, the reader started and ended as a person would, and the checks' tally. Sourced.
set -u
work=$(mktemp -d)
pids=()
failures=0
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

check() {  # check NAME CONDITION-STATUS
    if [[ $2 -eq 0 ]]; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}

# within SECONDS COMMAND...: runs the command every tenth of a second until it succeeds, for at
# most that long; its status is the last run's. A loaded machine draws and answers late, so a
# script waits for what it checks rather than for a fixed time.
within() {
    local tries=$(($1 * 10))
    shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    "$@"
}

# start_display WIDTHxHEIGHT: an X server numbered by itself, and the settings file beside it.
start_display() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$work/display")
    export ORVANEL_REGISTRY=$work/registry.reg
    unset QT_QPA_PLATFORM
}

# start_window_manager: openbox on the display, as a desktop has one: frames, focus and
# closing go through it. Waits until it answers as a window manager.
start_window_manager() {
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do xdotool get_desktop >/dev/null 2>&1 && break; sleep 0.1; done
}

# The reader's window is titled "Orvanel", or "Orvanel – " and the page's name.
reader_title='^Orvanel( – .*)?$'

# settings [EXTRA-VALUE-LINES]: a settings file holding a face name (so no font question).
settings() {
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n"FontName"="David CLM"\n%s' "${1:-}" >"$ORVANEL_REGISTRY"
}

# launch_reader [ARGS]: starts the reader and waits for its window (sets reader_pid, window).
launch_reader() {
    "$reader" "$@" 2>>"$work/stderr" &
    reader_pid=$!
    pids+=("$reader_pid")
    window=$(timeout 15 xdotool search --sync --onlyvisible --name "$reader_title" | head -n 1)
}
# start_reader [ARGS]: the same, and the window takes the keyboard.
start_reader() {
    launch_reader "$@"
    sleep 0.5
    xdotool windowfocus --sync "$window" 2>/dev/null
}

# one_page_volume TOOL FILE PAGE-NAME TITLE: builds a volume of one page, as the README shows.
one_page_volume() {
    printf '%s\n' 'section חלק א' "page $3" "title $4" 'para בראשית ברא אלהים את השמים ואת הארץ' \
        'commentary' "title $4" 'lead בראשית ברא' 'gloss פירוש קצר' >"$2.txt" &&
        "$1" build "$2.txt" -o "$2" >/dev/null
}

stored() { grep -a "^\"$1\"=" "$ORVANEL_REGISTRY" | head -n 1; }

wait_exit() {  # waits up to 10 s for the reader to end; its status is the result
    for _ in $(seq 100); do kill -0 "$reader_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$reader_pid" 2>/dev/null; then
        # Still running (a dialog left open takes the keys): end it so the test goes on.
        echo "FAIL the reader did not end"
        failures=$((failures + 1))
        kill -KILL "$reader_pid" 2>/dev/null
    fi
    wait "$reader_pid"
}
quit_reader() {  # Exit from the keyboard (Ctrl+Q)
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key ctrl+q
    wait_exit
}

finish() {
    if [[ $failures -ne 0 ]]; then
        echo "--- reader's standard error:"
        cat "$work/stderr" 2>/dev/null
        echo "$failures failed"
        exit 1
    fi
    echo "all passed"
}
