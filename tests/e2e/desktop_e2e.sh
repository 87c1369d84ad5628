#!/usr/bin/env bash
# The reader as the desktop starts it, on a virtual X display: with a plain FILE (as a desktop
# entry's %f passes it), through the file type of an installed copy (gio open, as a file manager
# does), and the problems at start that must be seen, not only written to standard error.
# Usage: desktop_e2e.sh BUILD-DIR SOURCE-DIR
build=$1 source=$2
reader=$build/orvanel
source "$source/tests/e2e/lib.sh"
start_display 800x700
settings

differing() { compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1; }
shot() {  # shot NAME: the reader's window as it looks now
    sleep 1
    import -window "$window" "$work/$1.png"
}
# A volume of one page, unlike the built-in one's first page.
"$build/orvanel-book" build "$source/tests/tools/data/roundtrip.txt" -o "$work/small.orv" \
    --interface "$source/resources/ui" >/dev/null

start_reader
shot builtin
quit_reader
check "the built-in volume: exit 0" $?

settings
start_reader "$work/small.orv"
check "orvanel FILE opens a window" $([[ -n $window ]]; echo $?)
shot file
quit_reader
check "orvanel FILE: exit 0" $?
d=$(differing "$work/builtin.png" "$work/file.png")
check "orvanel FILE shows that volume, not the built-in one ($d pixels differ)" $([[ ${d:-0} -gt 1000 ]]; echo $?)

# Opened through the file type, from an installed copy: the desktop finds the entry by the
# volume's type and runs its Exec line with the file.
dest=$work/root
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
mkdir -p "$work/data"
cp -r "$dest/usr/share/mime" "$dest/usr/share/applications" "$work/data/"
update-mime-database "$work/data/mime" >/dev/null 2>&1
update-desktop-database "$work/data/applications"
cp "$work/small.orv" "$work/opened.orv"
settings
XDG_DATA_DIRS=$work/data XDG_DATA_HOME=$work/data-home PATH=$dest/usr/bin:$PATH \
    gio open "$work/opened.orv" 2>>"$work/stderr"
check "gio open runs" $?
window=$(timeout 15 xdotool search --sync --onlyvisible --name "$reader_title" | head -n 1)
check "the file type opens the reader" $([[ -n $window ]]; echo $?)
if [[ -n $window ]]; then
    reader_pid=$(xdotool getwindowpid "$window" 2>/dev/null)
    pids+=("$reader_pid")
    program=$(readlink "/proc/$reader_pid/exe")
    command=$(tr '\0' ' ' <"/proc/$reader_pid/cmdline" 2>/dev/null)
    check "it is the installed reader ($program) given the file ($command)" \
        $([[ $program == "$dest/usr/bin/orvanel" && $command == "orvanel $work/opened.orv " ]]; echo $?)
    shot opened
    d=$(differing "$work/file.png" "$work/opened.png")
    check "it shows that volume ($d pixels differ from orvanel FILE)" $([[ ${d:-1} -lt 200 ]]; echo $?)
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key ctrl+q
    for _ in $(seq 100); do kill -0 "$reader_pid" 2>/dev/null || break; sleep 0.1; done
    check "it ends" $(! kill -0 "$reader_pid" 2>/dev/null; echo $?)
fi

# A volume that cannot be opened: a message box names it, standard error too, exit status 2.
printf 'not a volume at all' >"$work/bad.orv"
"$reader" "$work/bad.orv" 2>"$work/bad.err" &
reader_pid=$!
pids+=("$reader_pid")
box=$(timeout 15 xdotool search --sync --onlyvisible --name '^Orvanel$' | head -n 1)
check "a bad volume is shown in a message box" $([[ -n $box ]]; echo $?)
kill -0 "$reader_pid" 2>/dev/null
check "the reader waits for the box to be read" $?
[[ -n $box ]] && xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
wait_exit
check "a bad volume: exit 2" $([[ $? -eq 2 ]]; echo $?)
grep -qF "$work/bad.orv: it is not an Orvanel volume" "$work/bad.err"
check "a bad volume: named on standard error" $?

# A damaged settings file is put aside, said in a box, and the reader then opens as usual.
printf 'this is not a settings file\n' >"$ORVANEL_REGISTRY"
launch_reader
box=$(timeout 15 xdotool search --sync --onlyvisible --name '^Orvanel$' | head -n 1)
check "a damaged settings file is shown in a message box" $([[ -n $box ]]; echo $?)
check "the settings file was moved aside" $([[ -f $ORVANEL_REGISTRY.damaged ]]; echo $?)
grep -qF "the settings file $ORVANEL_REGISTRY is damaged" "$work/stderr"
check "and named on standard error" $?
[[ -n $box ]] && xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
sleep 1
window=$(timeout 15 xdotool search --sync --onlyvisible --name "$reader_title" | head -n 1)
check "then the reader opens" $([[ -n $window && $window != "$box" ]]; echo $?)
# No font is stored now: the first start's font question comes; Escape leaves it.
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Choose Font$' | head -n 1)
if [[ -n $dialog ]]; then
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool key Escape
    sleep 0.5
fi
quit_reader
check "and ends with 0" $?

finish
