#!/usr/bin/env bash
# The index as a person uses it, on a virtual X display: bookmark a page from the Go menu,
# open the index with Ctrl+D, tap another page in the tree, and find the bookmark again as the
# tree's first branch after a restart. Usage: index_e2e.sh ORVANEL
reader=$1
source "$(dirname "$0")/lib.sh"
start_display 480x640
settings '"Lesson"=dword:0000002d'

# Opens the index and finds the tree's lines: the bands of rows with ink in a strip of the
# dialog near its right edge, where every name ends. Sets dialog and the arrays top/bottom.
open_index() {
    xdotool key ctrl+d
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Choose Section$' | head -n 1)
    sleep 0.7
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    import -window "$dialog" "$work/index.png"
    top=()
    bottom=()
    local inside=0 y=0
    while read -r dark; do
        if [[ $dark -eq 1 && $inside -eq 0 ]]; then top+=("$y"); inside=1; fi
        if [[ $dark -eq 0 && $inside -eq 1 ]]; then bottom+=("$y"); inside=0; fi
        y=$((y + 1))
    done < <(convert "$work/index.png" -crop "60x$((HEIGHT - 40))+$((WIDTH - 100))+0" +repage \
                 -colorspace gray -threshold 60% -negate -scale "1x$((HEIGHT - 40))!" -threshold 0 \
                 -depth 8 txt:- | awk -F'[(),]' 'NR > 1 { print ($4 > 0 ? 1 : 0) }')
}
is_blue_line() {  # is_blue_line INDEX: the line is drawn in blue (a section's name)
    local d
    d=$(convert "$work/index.png" -crop "$((WIDTH - 20))x$((bottom[$1] - top[$1]))+0+${top[$1]}" +repage \
        -format '%[fx:mean.b - mean.r]' info:)
    awk -v d="$d" 'BEGIN { exit !(d > 0.01) }'
}
tap_line() {  # tap_line INDEX: the middle of that line of the tree, on its text
    local y=$(((top[$1] + bottom[$1]) / 2))
    xdotool mousemove --window "$dialog" $((WIDTH - 80)) "$y" click 1
}

# Page 45: open the index, which shows the sections with the second open, all its twenty
# pages (33 to 71) under it; tap page 47, the tenth line.
start_reader
open_index
check "index shows the second section whole (${#top[@]} lines)" $([[ ${#top[@]} -ge 22 ]]; echo $?)
check "the first line is a section" $(is_blue_line 0; echo $?)
check "and the second" $(is_blue_line 1; echo $?)
check "the page lines are not" $(! is_blue_line 2 && ! is_blue_line 9 && ! is_blue_line 21; echo $?)
tap_line 9
sleep 0.7
gone=$(xdotool search --onlyvisible --name '^Choose Section$' | wc -l)
check "a tap on a page closes the index" $([[ $gone -eq 0 ]]; echo $?)
# Bookmark page 47 from the Go menu (Alt+G, then its B), then leave.
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key alt+g
sleep 0.5
xdotool key b
sleep 0.3
quit_reader
check "the reader shows page 47" $([[ $(stored Lesson) == '"Lesson"=dword:0000002f' ]]; echo $?)
check "bookmark 47 stored" $([[ $(stored Bookmarks) == '"Bookmarks"=hex:2f,00,00,00' ]]; echo $?)

# Restart: the bookmark branch comes first (its title and page 47), then the sections.
start_reader
open_index
check "index shows the bookmark branch and 13 sections (${#top[@]})" $([[ ${#top[@]} -eq 15 ]]; echo $?)
check "the bookmark branch comes first" $(! is_blue_line 0; echo $?)
check "then the sections" $(is_blue_line 2; echo $?)
tap_line 1
sleep 0.7
gone=$(xdotool search --onlyvisible --name '^Choose Section$' | wc -l)
check "the bookmark's own page closes the index" $([[ $gone -eq 0 ]]; echo $?)
quit_reader
check "still on page 47" $([[ $(stored Lesson) == '"Lesson"=dword:0000002f' ]]; echo $?)

finish
