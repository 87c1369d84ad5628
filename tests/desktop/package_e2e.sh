#!/usr/bin/env bash
# The Debian package as a user installs it: CPack builds it, lintian finds no error, dpkg -i
# installs it, the installed reader tells its version, the installed desktop entry's Exec line
# starts the reader on a virtual display (with a file and without), a volume opened through its
# file type starts the installed reader, and dpkg -r takes it all away again.
# Needs root (it installs into the system). Usage: package_e2e.sh BUILD-DIR SOURCE-DIR
build=$1 source=$2
if [[ $(id -u) -ne 0 ]] || ! command -v dpkg >/dev/null; then
    echo "needs root and dpkg: skipped"
    exit 77
fi
# One such test at a time on the machine: others (another checkout's) wait for this one.
exec 9>/var/lock/orvanel-package-test
flock -w 600 9 || { echo "FAIL another package test holds the lock"; exit 1; }
if dpkg-query -W -f='${Status}' orvanel 2>/dev/null | grep -q 'install ok installed'; then
    echo "FAIL orvanel is installed already; remove it (dpkg -r orvanel) to run this test"
    exit 1
fi
source "$source/tests/e2e/lib.sh"
installed=no
remove_package() {
    [[ $installed == yes ]] && dpkg -r orvanel >/dev/null 2>&1
    installed=no
}
trap 'remove_package; cleanup' EXIT
# dpkg waits for another dpkg (an apt-get of someone else's) rather than failing at once.
dpkg_retry() {
    for _ in $(seq 60); do
        "$@" 2>"$work/dpkg.err" && return 0
        grep -q 'lock' "$work/dpkg.err" || break
        sleep 2
    done
    cat "$work/dpkg.err"
    return 1
}

cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1
check "cpack -G DEB" $?
deb=$(ls "$work/package"/orvanel_*.deb 2>/dev/null | head -n 1)
check "the package is there (${deb##*/})" $([[ -s $deb ]]; echo $?)
depends=$(dpkg-deb -f "$deb" Depends)
check "it depends on the Culmus fonts, Qt's libraries and Qt's translations ($depends)" \
    $([[ $depends == *culmus* && $depends == *libqt6widgets6* && $depends == *qt6-translations-l10n* ]]; echo $?)
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>/dev/null
errors=$(grep -c '^E:' "$work/lintian.log")
check "lintian reports no error ($errors)" $([[ $errors -eq 0 ]]; echo $?)
grep -E '^[EW]:' "$work/lintian.log"

dpkg_retry dpkg -i "$deb" >/dev/null
status=$?
[[ $status -eq 0 ]] && installed=yes
check "dpkg -i" $status
version=$(sed -n 's/^project(Orvanel VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
out=$(/usr/bin/orvanel --version)
check "/usr/bin/orvanel --version ($out)" $([[ $out == "orvanel $version" ]]; echo $?)
for f in /usr/bin/orvanel-book /usr/share/applications/org.orvanel.Reader.desktop \
    /usr/share/mime/packages/org.orvanel.Reader.xml /usr/share/man/man1/orvanel.1.gz \
    /usr/share/icons/hicolor/scalable/apps/org.orvanel.Reader.svg /usr/share/orvanel/books/horayot.orv; do
    check "installed $f" $([[ -s $f ]]; echo $?)
done
out=$(/usr/bin/orvanel-book check /usr/share/orvanel/books/horayot.orv)
check "the installed book is whole: $out" $([[ $? -eq 0 && $out == *", 0 failed" ]]; echo $?)

# The installed desktop entry's Exec line, as a menu runs it: %f is the file, or nothing.
start_display 800x700
entry=/usr/share/applications/org.orvanel.Reader.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
"$build/orvanel-book" build "$source/tests/tools/data/roundtrip.txt" -o "$work/small.orv" \
    --interface "$source/resources/ui" >/dev/null
run_entry() {  # run_entry [FILE]: the Exec line with %f expanded (dropped without a file)
    local words=() w
    read -ra words <<<"$exec_line"
    local args=()
    for w in "${words[@]}"; do
        if [[ $w == %f ]]; then [[ $# -gt 0 ]] && args+=("$1"); else args+=("$w"); fi
    done
    settings
    "${args[@]}" 2>>"$work/stderr" &
    reader_pid=$!
    pids+=("$reader_pid")
    window=$(timeout 15 xdotool search --sync --onlyvisible --name "$reader_title" | head -n 1)
}
ended_by_ctrl_q() {
    [[ -n $window ]] && xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key ctrl+q
    wait_exit
}
run_entry
check "the menu's Exec line starts the reader" $([[ -n $window ]]; echo $?)
check "it is the installed one" $([[ $(readlink "/proc/$reader_pid/exe") == /usr/bin/orvanel ]]; echo $?)
ended_by_ctrl_q
check "and it ends with 0" $?
run_entry "$work/small.orv"
check "the Exec line with a file starts the reader" $([[ -n $window ]]; echo $?)
ended_by_ctrl_q
check "and it ends with 0" $?
run_entry /usr/share/orvanel/books/horayot.orv
check "the Exec line opens the installed book" $([[ -n $window ]]; echo $?)
ended_by_ctrl_q
check "and it ends with 0" $?

# The system's file type database and applications, updated by the package's triggers.
cp "$work/small.orv" "$work/opened.orv"
settings
gio open "$work/opened.orv" 2>>"$work/stderr"
check "gio open on a volume" $?
window=$(timeout 15 xdotool search --sync --onlyvisible --name "$reader_title" | head -n 1)
check "the file type starts the reader" $([[ -n $window ]]; echo $?)
if [[ -n $window ]]; then
    reader_pid=$(xdotool getwindowpid "$window")
    pids+=("$reader_pid")
    command=$(tr '\0' ' ' <"/proc/$reader_pid/cmdline")
    check "the installed reader with the file ($command)" \
        $([[ $(readlink "/proc/$reader_pid/exe") == /usr/bin/orvanel && $command == *"$work/opened.orv "* ]]; echo $?)
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key ctrl+q
    for _ in $(seq 100); do kill -0 "$reader_pid" 2>/dev/null || break; sleep 0.1; done
fi

dpkg_retry dpkg -r orvanel >/dev/null
check "dpkg -r" $?
installed=no
check "the reader and its books are gone" \
    $([[ ! -e /usr/bin/orvanel && ! -e $entry && ! -e /usr/share/orvanel ]]; echo $?)
finish
