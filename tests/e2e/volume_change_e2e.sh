#!/usr/bin/env bash
# The open volume's file changed on disk while the reader pages through it: cut short, rewritten
# in place, copied over, renamed over and deleted. The reader never ends for it: a page it can
# no longer read is refused with a message, and it goes on.
# Usage: volume_change_e2e.sh ORVANEL SIZED-BOOK-DIR
reader=$1
books=$2
source "$(dirname "$0")/lib.sh"
start_display 800x700
settings

book=$work/open.orv
cp "$books/pages-6000.orv" "$book"
cp "$books/pages-6000.orv" "$work/original.orv"
start_reader --book "$book"
check "window appears" $([[ -n $window ]]; echo $?)

box() { xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -n 1; }
alive() { kill -0 "$reader_pid" 2>/dev/null; }

# page KEY: a page on (or back) from the reader's window.
page() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key "$1"
    sleep 0.5
}

# expect_message WHAT: the reader still runs and shows a message box (what it says, the page
# and the file, is pinned by the reader's own tests), which Enter closes.
expect_message() {
    local b
    b=$(within 10 box)
    alive
    check "$1: the reader still runs" $?
    check "$1: a message box shows" $([[ -n $b ]]; echo $?)
    [[ -n $b ]] || return
    xdotool windowfocus --sync "$b" 2>/dev/null
    xdotool key Return
    within 5 bash -c "! xdotool search --onlyvisible --name '^Error\$' >/dev/null 2>&1"
    check "$1: the message box closes" $?
}

# expect_quiet WHAT: the reader still runs and says nothing.
expect_quiet() {
    alive
    check "$1: the reader still runs" $?
    check "$1: no message box" $([[ -z $(box) ]]; echo $?)
}

# Page 1 to 2, the volume intact.
page Right
expect_quiet "paging the intact volume"

# Cut short: to nothing, to its header and index, to half. A page that cannot be read is
# refused and the reader stays where it was.
truncate -s 0 "$book"
page Right
expect_message "emptied"
cp "$work/original.orv" "$book"  # the same bytes in place again: the pages read again
page Left
expect_quiet "the same bytes written back"
count=$(od -An -t u4 -j 8 -N 4 "$book" | tr -d ' ')
truncate -s $((16 + 16 * count)) "$book"
page Right
expect_message "cut to its index"
cp "$work/original.orv" "$book"
truncate -s $(($(stat -c %s "$book") / 2)) "$book"
page Left  # from the first page round to the last, in the half that is gone
expect_message "cut to half"

# Rewritten in place: other bytes where the first pages were, the size kept.
cp "$work/original.orv" "$book"
page Right
expect_quiet "the volume restored"
dd if=/dev/urandom of="$book" bs=1M count=2 conv=notrunc status=none
page Left
expect_message "rewritten in place"

# Copied over by another volume, as cp does: the same file, truncated and written anew.
cp "$books/pages-3.orv" "$book"
page Left
expect_message "copied over"

# Renamed over and deleted: the open file reads on as it was.
cp "$work/original.orv" "$book"
cp "$books/pages-3.orv" "$work/other.orv"
mv "$work/other.orv" "$book"
page Left
page Right
expect_quiet "renamed over"
rm -f "$book"
before=$(xdotool getwindowname "$window")
page Right
expect_quiet "deleted"
after=$(xdotool getwindowname "$window")
check "the reader went on to the next page ($before, then $after)" \
    $([[ -n $after && $after != "$before" ]]; echo $?)

quit_reader
check "exit status 0" $?

finish
