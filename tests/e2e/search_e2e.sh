#!/usr/bin/env bash
# The search dialog as a person uses it, on a virtual X display: open it with Alt+F3, tap a
# word on the keyboard picture, OK; the page with the hit shows it highlighted. F3 goes on to
# the next page that holds it, and a word that is nowhere brings "Not Found!" over the dialog
# and leaves the page alone. Usage: search_e2e.sh ORVANEL
reader=$1
source "$(dirname "$0")/lib.sh"
start_display 480x640
settings '"Lesson"=dword:00000001'

# The windows titled "Orvanel" besides the reader's own: the dialog, then any box over it.
others() { xdotool search --onlyvisible --name '^Orvanel$' 2>/dev/null | grep -vx "$window"; }
# Pure yellow pixels in the reader's window: the highlight and the location box.
yellow() {
    import -window "$window" "$work/main.png"
    convert "$work/main.png" -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Opens the dialog and finds the keyboard picture in it: its frame's top edge is the first
# row with a run of 154 black pixels. Sets dialog, kx and ky (the picture's top left corner).
open_search() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key alt+F3
    dialog=
    for _ in $(seq 50); do
        dialog=$(others | head -n 1)
        [[ -n $dialog ]] && break
        sleep 0.1
    done
    sleep 0.7
    import -window "$dialog" "$work/dialog.png"
    read -r kx ky < <(convert "$work/dialog.png" -colorspace gray -threshold 25% txt:- |
        awk -F'[,: ]+' 'NR > 1 && /#000000/ {
            if ($2 == y && $1 == last + 1) run++; else { y = $2; run = 1; start = $1 }
            last = $1
            if (run == 154) { print start, y; exit }
        }')
}
# Taps a key: row 0 to 2 and column 0 (left) to 8 of the letters, or "space".
tap() {
    local x y
    if [[ $1 == space ]]; then x=$((kx + 77)); y=$((ky + 85)); else
        x=$((kx + $2 * 17 + 8)); y=$((ky + $1 * 25 + 12)); fi
    xdotool mousemove --window "$dialog" "$x" "$y" click 1
    sleep 0.1
}
ok_dialog() {
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool key Return
}
# The letters of the default volume's word he, zayin, qof, final nun in reading order; it is
# on pages 5, 7 and 9 and nowhere before page 5.
tap_word() { tap 0 4; tap 0 2; tap 2 3; tap 1 1; }

# Page 1: search for the word, OK: page 5 shows it.
start_reader
check "no highlight at the start ($(yellow))" $([[ $(yellow) -eq 0 ]]; echo $?)
open_search
check "the dialog opens on Alt+F3" $([[ -n $dialog ]]; echo $?)
check "the keyboard picture is in it ($kx, $ky)" $([[ -n ${kx:-} && -n ${ky:-} ]]; echo $?)
tap_word
ok_dialog
sleep 1
check "OK with a hit closes the dialog" $([[ -z $(others) ]]; echo $?)
shown=$(yellow)
check "the hit is highlighted with the location box ($shown yellow pixels)" $([[ $shown -gt 100 ]]; echo $?)
quit_reader
check "the reader shows page 5" $([[ $(stored Lesson) == '"Lesson"=dword:00000005' ]]; echo $?)
check "the pattern is kept, last letter first" \
    $([[ $(stored SearchString) == '"SearchString"=hex:70,78,67,65,00' ]]; echo $?)

# Back on page 1 at its top, with the word kept: F3 finds it on page 5 as OK did, and F3 once
# more goes on below the highlight to page 7.
sed -i -e 's/^"Lesson"=.*/"Lesson"=dword:00000001/' -e '/^"LastPosition"=/d' "$ORVANEL_REGISTRY"
start_reader
xdotool key F3
sleep 0.7
check "F3 highlights the hit" $([[ $(yellow) -gt 100 ]]; echo $?)
cp "$work/main.png" "$work/first.png"
xdotool key F3
sleep 0.7
check "F3 again shows another hit" \
    $([[ $(yellow) -gt 100 && $(compare -metric AE "$work/first.png" "$work/main.png" null: 2>&1) != 0 ]]; echo $?)
# A word that is nowhere: "Not Found!" over the dialog, which stays open.
open_search
tap 2 8; tap 0 2; tap space; tap 2 8; tap 0 2
ok_dialog
box=
for _ in $(seq 30); do
    box=$(others | grep -vx "$dialog" | head -n 1)
    [[ -n $box ]] && break
    sleep 0.1
done
check "a word that is nowhere brings a box" $([[ -n $box ]]; echo $?)
if [[ -n $box ]]; then
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
    sleep 0.5
fi
check "the dialog stays open after the box" $([[ $(others | grep -cx "$dialog") -eq 1 ]]; echo $?)
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key Escape
sleep 0.5
check "Cancel closes it" $([[ -z $(others) ]]; echo $?)
quit_reader
check "the page is still the one F3 went to, 7" $([[ $(stored Lesson) == '"Lesson"=dword:00000007' ]]; echo $?)
check "OK stored the word that is nowhere" \
    $([[ $(stored SearchString) == '"SearchString"=hex:67,73,20,67,73,00' ]]; echo $?)

finish
