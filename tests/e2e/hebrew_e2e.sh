#!/usr/bin/env bash
# The reader under a Hebrew locale, on a virtual X display with a window manager: the title and
# menus read in Hebrew and the menus open at the right, and the search and font dialogs are
# mirrored, measured against the same dialogs under an English locale. With a second argument,
# the Hebrew screenshots are written to that directory (the README shows them).
# Usage: hebrew_e2e.sh ORVANEL [SCREENSHOT-DIR]
reader=$1
shots=${2:-}
source "$(dirname "$0")/lib.sh"
start_display 640x720
start_window_manager

# The x of the middle of the dark pixels of an image (text, lines, pictures), as a fraction of
# its width: below a half, the image's ink stands mostly at the left.
ink_middle() {
    convert "$1" -colorspace gray -threshold 50% txt:- |
        awk -F'[,: ]+' 'NR == 1 { split($0, h, /[:,]/); w = h[2] + 0; next }
                        /gray\(0\)/ { sum += $1; n++ }
                        END { if (n == 0 || w == 0) print "none"; else printf "%.3f\n", sum / n / w }'
}

# mirrored ENGLISH HEBREW: the ink stood at the left in English and stands at the right in Hebrew.
mirrored() {
    [[ $1 =~ ^0\.[0-9]+$ && $2 =~ ^0\.[0-9]+$ ]] &&
        awk -v e="$1" -v h="$2" 'BEGIN { exit !(e < 0.5 && h > 0.5) }'
}

# titled PATTERN: the reader's visible window whose title matches, waiting up to 10 s for it
# (xdotool's own name search does not match Hebrew).
titled() {
    local w
    for _ in $(seq 100); do
        for w in $(xdotool search --onlyvisible --pid "$reader_pid" 2>/dev/null); do
            [[ $(xdotool getwindowname "$w" 2>/dev/null) =~ $1 ]] && { echo "$w"; return; }
        done
        sleep 0.1
    done
}

# open_dialog KEYS NAME-PATTERN: the dialog's window after the keys, waiting for it.
open_dialog() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key "$1"
    dialog=$(titled "$2")
    sleep 0.7
}
close_dialog() {
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool key Escape
    sleep 0.5
}

# run_language LANG TITLE SEARCH-TITLE FONT-TITLE: the window and both dialogs under LANG;
# sets search_middle and font_middle.
run_language() {
    settings
    LANG=$1 LC_ALL= LANGUAGE= launch_reader_titled "$2"
    check "$1: the window is titled in its language" $([[ -n $window ]]; echo $?)
    open_dialog alt+F3 "$3"
    check "$1: the search dialog opens" $([[ -n $dialog ]]; echo $?)
    import -window "$dialog" "$work/search-$1.png"
    search_middle=$(ink_middle "$work/search-$1.png")
    close_dialog
    open_dialog ctrl+f "$4"
    check "$1: the font dialog opens" $([[ -n $dialog ]]; echo $?)
    import -window "$dialog" "$work/font-$1.png"
    font_middle=$(ink_middle "$work/font-$1.png")
    close_dialog
}

launch_reader_titled() {
    reader_title=$1
    "$reader" 2>>"$work/stderr" &
    reader_pid=$!
    pids+=("$reader_pid")
    window=$(titled "$reader_title")
    sleep 0.5
}

# English first, as the measure.
run_language C.UTF-8 '^Orvanel( – .*)?$' '^Orvanel$' '^Choose Font$'
english_search=$search_middle english_font=$font_middle
quit_reader

run_language he_IL.UTF-8 '^אורוונל( – .*)?$' '^אורוונל$' '^בחירת גופן$'
echo "ink middles: search $english_search -> $search_middle, font $english_font -> $font_middle"
check "the search dialog is mirrored: its ink moves to the right" \
    $(mirrored "$english_search" "$search_middle"; echo $?)
check "the font dialog is mirrored: its ink moves to the right" \
    $(mirrored "$english_font" "$font_middle"; echo $?)

# The first menu sits at the right of the command bar: a click near the right end opens it, and
# the menu drops down at the right of the window.
xdotool windowfocus --sync "$window" 2>/dev/null
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$work/closed.png"
xdotool mousemove --window "$window" $((WIDTH - 15)) 12 click 1
sleep 0.8
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$work/menu.png"
compare "$work/closed.png" "$work/menu.png" -compose src -highlight-color black -lowlight-color white "$work/opened.png" 2>/dev/null
menu_middle=$(ink_middle "$work/opened.png")
echo "the open menu's middle: $menu_middle of the window's width"
check "a click at the right end of the bar opens a menu at the right" \
    $([[ $menu_middle =~ ^0\.[0-9]+$ ]] && awk -v m="$menu_middle" 'BEGIN { exit !(m > 0.6) }'; echo $?)
xdotool key Escape
sleep 0.3
if [[ -n $shots ]]; then
    mkdir -p "$shots"
    cp "$work/menu.png" "$shots/hebrew-menu.png"
    cp "$work/search-he_IL.UTF-8.png" "$shots/hebrew-search.png"
    cp "$work/font-he_IL.UTF-8.png" "$shots/hebrew-font.png"
fi
quit_reader
check "exit status 0" $?
finish
