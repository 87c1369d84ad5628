#!/usr/bin/env bash
# Reading comfort as a person uses it on a desktop with a window manager (openbox): the wheel
# over the text, Go to Page (Ctrl+G) by a page's name, back with Alt+Left, the window's place
# and the reading place across a restart, and a first window that fits the screen at scale
# factor 2. Usage: comfort_e2e.sh ORVANEL
reader=$1
source "$(dirname "$0")/lib.sh"
start_display 1024x768
start_window_manager
settings '"Lesson"=dword:00000001
"NightMode"=dword:00000000'

shot() { import -window "$window" "$work/$1.png"; }
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1; }
title() { xdotool getwindowname "$window"; }
# The main pane's middle, in screen pixels.
over_text() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4))
}

start_reader
check "window appears" $([[ -n $window ]]; echo $?)
first_title=$(title)
check "the title names the page ($first_title)" $([[ $first_title =~ ^Orvanel\ –\ [^\ ]+$ ]]; echo $?)

# The wheel over the text scrolls it.
shot before
over_text
xdotool click 5
xdotool click 5
# shows_change SHOT REFERENCE MIN / shows_same SHOT REFERENCE: a fresh shot, and its pixels
# that differ from the reference's (in $pixels) at least MIN / fewer than 50.
shows_change() { shot "$1" && pixels=$(differ "$2" "$1") && [[ ${pixels%.*} -ge $3 ]]; }
shows_same() { shot "$1" && pixels=$(differ "$2" "$1") && [[ ${pixels%.*} -lt 50 ]]; }
titled() { [[ $(title) == "$1" ]]; }
within 5 shows_change wheeled before 500
check "the wheel changed the picture ($pixels pixels)" $?

# Ctrl+G, a page's name typed, Enter: that page, named in the title.
# Page 20 (article 39), by its name in the contents.
name=$("$(dirname "$reader")/orvanel-book" contents "$(dirname "$reader")/book/default.orv" |
    sed -n 's/^ *\(.*\)  \[39\]$/\1/p' | head -n 1)
xdotool key ctrl+g
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Go to Page$' | head -n 1)
check "Go to Page opens" $([[ -n $dialog ]]; echo $?)
# Typed letters go where the keyboard is: wait until the window manager gives it the dialog.
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$dialog" ]]; }
within 5 focused
xdotool type --delay 80 "$name"
xdotool key Return
within 5 titled "Orvanel – $name"
went=$(title)
check "Enter shows the page ($went)" $([[ -n $name && $went == "Orvanel – $name" ]]; echo $?)

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key alt+Left
within 5 titled "$first_title"
returned=$?
check "Alt+Left returns ($(title))" $returned
within 5 shows_same back wheeled
check "at the same place as before the jump ($pixels pixels differ)" $?

# A new size and place; the restart opens with them, at the same words.
xdotool windowsize --sync "$window" 600 500
xdotool windowmove --sync "$window" 120 90
sleep 0.7
eval "$(xdotool getwindowgeometry --shell "$window")"
placed="$X,$Y ${WIDTH}x$HEIGHT"
shot sized
quit_reader
check "exit status 0" $?
start_reader
eval "$(xdotool getwindowgeometry --shell "$window")"
check "the same geometry after a restart ($placed, now $X,$Y ${WIDTH}x$HEIGHT)" \
    $([[ "$X,$Y ${WIDTH}x$HEIGHT" == "$placed" ]]; echo $?)
shot restarted
pixels=$(differ sized restarted)
check "the same words at the top ($pixels pixels differ)" $([[ ${pixels%.*} -lt 50 ]]; echo $?)
quit_reader

# Scale factor 2: the first window, and a stored one as large as the screen, fit the screen.
for stored in '' '"WindowLeft"=dword:00000000
"WindowTop"=dword:00000000
"WindowWidth"=dword:000003e8
"WindowHeight"=dword:000002ee'; do
    settings "$stored"
    QT_SCALE_FACTOR=2 start_reader
    eval "$(xdotool getwindowgeometry --shell "$window")"
    check "at scale factor 2 the window fits (${WIDTH}x$HEIGHT at $X,$Y)" \
        $([[ $((X + WIDTH)) -le 1024 && $((Y + HEIGHT)) -le 768 && $X -ge 0 && $Y -ge 0 ]]; echo $?)
    quit_reader
done

finish
