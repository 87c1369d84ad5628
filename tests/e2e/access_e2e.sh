#!/usr/bin/env bash
# What a screen reader finds of the reader over the accessibility bus, on a virtual X display
# with a window manager: the two panes by their names, the page's text in them (a word Copy
# puts on the clipboard is found in what the bus reports), the next page's after Right, and the
# index's rows as they scroll.
# Usage: access_e2e.sh ORVANEL
reader=$1
here=$(dirname "$0")
# A session bus of its own, so that the accessibility bus belongs to this test alone.
if [[ -z ${ORVANEL_ACCESS_BUS:-} ]]; then
    ORVANEL_ACCESS_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
source "$here/lib.sh"
start_display 800x700
start_window_manager
settings
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
done
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1

# The system's Python, which the distribution's accessibility client is installed for.
tree() { timeout 20 /usr/bin/python3 "$here/access_tree.py" orvanel 2>>"$work/atspi"; }
# The pane's text as the bus reports it.
pane_text() { tree | awk -v want="$1" -F'\t' 'found { print; exit } $1 == want { found = 1 }'; }
# The first Hebrew word of three letters or more that Copy puts on the clipboard.
copied_word() {
    xdotool key ctrl+c
    sleep 0.5
    timeout 10 xclip -o -selection clipboard 2>/dev/null | grep -oP '[\x{05D0}-\x{05EA}]{3,}' | head -n 1
}

start_reader
check "window appears" $([[ -n $window ]]; echo $?)
sleep 1
listing=$(tree)
echo "$listing" | grep -P '^(Main text|Commentary)\t' | sed 's/^/     /'
check "the main text is on the bus as a document" \
    $(echo "$listing" | grep -qP '^Main text\tdocument frame\t'; echo $?)
check "the commentary is on the bus as a document" \
    $(echo "$listing" | grep -qP '^Commentary\tdocument frame\t'; echo $?)

first=$(pane_text "Main text")
word=$(copied_word)
check "a word of the page ($word) is in the main text the bus reports" \
    $([[ -n $word && $first == *"$word"* ]]; echo $?)

xdotool key Right
sleep 0.8
second=$(pane_text "Main text")
next=$(copied_word)
check "after Right the bus reports another text" $([[ -n $second && $second != "$first" ]]; echo $?)
check "a word of the next page ($next) is in it" $([[ -n $next && $second == *"$next"* ]]; echo $?)

# The index's rows on the bus follow its scroll: in a window small enough that it scrolls,
# Down in the index tells of rows gone and rows come.
xdotool windowsize --sync "$window" 300 300
/usr/bin/python3 "$here/access_events.py" orvanel 5 >"$work/events" 2>>"$work/atspi" &
listener=$!
within 5 grep -q listening "$work/events"
xdotool key ctrl+d
timeout 10 xdotool search --sync --onlyvisible --name '^Choose Section$' >/dev/null
sleep 0.5
xdotool key Down Down
wait "$listener"
added=$(grep -c $'^object:children-changed:add\tIndex\ttree$' "$work/events")
check "after Down in the index the bus tells of its new rows ($added)" $([[ $added -gt 0 ]]; echo $?)
xdotool key Escape
xdotool windowfocus --sync "$window" 2>/dev/null

quit_reader
check "exit status 0" $?
if [[ $failures -ne 0 ]]; then
    echo "--- the accessibility client's errors:"
    cat "$work/atspi" 2>/dev/null
fi
finish
