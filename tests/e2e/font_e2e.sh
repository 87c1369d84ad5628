#!/usr/bin/env bash
# The first start as a person meets it, on a virtual X display: with no settings yet the reader
# asks for a font; the family typed into the list and OK show the page in that font, which is
# kept, so the next start does not ask again. Usage: font_e2e.sh ORVANEL
reader=$1
source "$(dirname "$0")/lib.sh"
start_display 800x700
: >"$ORVANEL_REGISTRY"  # an empty file: no settings at all

differing() { compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# First start: the font dialog opens over the page.
launch_reader
check "window appears" $([[ -n $window ]]; echo $?)
dialog=$(timeout 15 xdotool search --sync --onlyvisible --name '^Choose Font$' | head -n 1)
check "the first start asks for a font" $([[ -n $dialog ]]; echo $?)
sleep 0.5
xdotool windowfocus --sync "$dialog" 2>/dev/null
# The family list has the focus: typing a name goes to that family; Return is OK.
xdotool type --delay 40 "David CLM"
sleep 0.5
xdotool key Return
sleep 1
still=$(xdotool search --onlyvisible --name '^Choose Font$' | wc -l)
check "OK closes the dialog" $([[ $still -eq 0 ]]; echo $?)
import -window "$window" "$work/chosen.png"
quit_reader
check "exit status 0" $?
check "the family is kept" $([[ $(stored FontName) == '"FontName"="David CLM"' ]]; echo $?)

# Second start: no question, and the same page in the same font.
launch_reader
sleep 2
asked=$(xdotool search --onlyvisible --name '^Choose Font$' | wc -l)
check "the next start does not ask again" $([[ $asked -eq 0 ]]; echo $?)
import -window "$window" "$work/again.png"
quit_reader
same=$(differing "$work/chosen.png" "$work/again.png")
check "the page after OK is the page in David CLM ($same pixels differ)" $([[ ${same%.*} -lt 50 ]]; echo $?)

# The same page in another family looks otherwise: the choice did change the font.
sed -i 's/"FontName"="David CLM"/"FontName"="DejaVu Sans"/' "$ORVANEL_REGISTRY"
launch_reader
sleep 1
import -window "$window" "$work/other.png"
quit_reader
other=$(differing "$work/chosen.png" "$work/other.png")
check "another family draws the page otherwise ($other pixels differ)" $([[ ${other%.*} -gt 1000 ]]; echo $?)

finish
