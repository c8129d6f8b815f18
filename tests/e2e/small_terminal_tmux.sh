#!/bin/sh
# The calculator in tmux panes smaller than its 80 x 25 screen. At 80 x 24
# (xterm's size) and 80 x 23 (a pane under tmux's status line in a terminal
# of 80 x 24) everything is in view and works: the entry screen, the print
# menu and dialog, a report page with its heading and prompt, F1 help with
# its title, its page of text and a link followed by a click; the help
# reader on its own at 80 x 23 too. At 80 x 20
# the size notice stands and what is typed is not acted on; Ctrl-C still
# ends the program.
# Usage: small_terminal_tmux.sh path/to/AMORTA path/to/HLPVIEW path/to/AMORTA.HLX
set -u
SOCKET_NAME=amorta-small-e2e
. "$(dirname "$0")/tmux_session.sh"

DIR="$WORK/calc"
install_calc "$DIR" "$1" "$2" "$3"

start() {
    # The shell outlives a Ctrl-C to write the status; the program gets
    # Ctrl-C as usual (a trapped signal is reset for a program it starts).
    # The program's process id goes to $WORK/pid. $2: the program and its
    # arguments, the calculator by default.
    run_in_pane "$1" "trap : INT
sh -c 'echo \$\$ > \"$WORK/pid\"; exec ${2:-$DIR/AMORTA}'"
}

stop() { $T kill-session -t s 2>/dev/null; rm -f "$WORK/status" "$WORK/pid"; }

# How many bytes the program has read so far, from the terminal or any file.
bytes_read() { sed -n 's/^rchar: //p' "/proc/$(cat "$WORK/pid" 2>/dev/null)/io" 2>/dev/null; }

# The program has read at least $2 bytes more than the count $1.
read_more() {
    now=$(bytes_read)
    [ -n "$1" ] && [ -n "$now" ] && [ $((now - $1)) -ge "$2" ]
}

# Types $1 as it stands and waits until the program has read all of it.
type_and_wait_read() {
    before=$(bytes_read)
    $T send-keys -t s -l "$1"
    poll "the program never read what was typed" read_more "$before" ${#1}
}

expect_nowhere() {
    case "$(screen)" in *"$1"*) fail "\"$1\" shows" ;; esac
}

# A left click at a cell of the pane, as the terminal reports it.
click() { $T send-keys -t s -l "$(printf '\033[<0;%s;%sM\033[<0;%s;%sm' "$1" "$2" "$1" "$2")"; }

# ---- 80 x 24 and 80 x 23: the last row of the pane is row $1.
in_small_pane() {
    start "$1"
    wait_for "Enter All But One Value"
    expect_on_row 1 "╔"
    expect_on_row 2 "Loan Calculator"
    expect_on_row 23 "╚"
    $T send-keys -t s "10000.00" Tab Tab Tab "12" Tab "12.00" F2
    wait_for "888.49"
    wait_for "Total Payments:      10,661.86"
    $T send-keys -t s F8
    wait_for "Print Format Desired...?"
    wait_for "Summary Only"
    $T send-keys -t s A
    wait_for "Enter Print Data"
    wait_for "Proceed: F2"
    $T send-keys -t s Tab Tab Tab Tab C-y "SCREEN" F2
    wait_for "Hit <Enter> to Continue..."
    expect_on_row 1 "LOAN AMORTIZATION"
    expect_on_row "$1" "Hit <Enter> to Continue..."
    $T send-keys -t s Enter
    wait_for "Total Payments:"
    $T send-keys -t s F1
    # The help opens at the field's topic; its last link leads to the index.
    wait_for "LOAN AMOUNT / STARTING AMOUNT"
    $T send-keys -t s BTab Enter
    wait_for "Using help"
    # The title in the top frame, and an empty row of the page (not the bottom
    # frame) last.
    expect_on_row 1 "Loan and Savings Calculator - Help"
    expect_on_row 2 "LOAN AND SAVINGS CALCULATOR"
    expect_on_row "$1" "║                        "
    expect_nowhere "╚═"
    # The "Keys" link, on the row and in the column the user sees it.
    row=$(screen | grep -n "   Keys " | cut -d: -f1)
    [ -n "$row" ] || fail "no Keys link on the help's page"
    click 6 "${row:-1}"
    wait_for "KEYS"
    $T send-keys -t s Escape
    wait_for "Total Payments:"
    $T send-keys -t s Escape
    expect_status 0 "the calculator at 80 x $1"
    stop
}

in_small_pane 24
in_small_pane 23

# ---- The help reader on its own at 80 x 23: the title, the page's text,
# a link followed by a click on the row it shows on, Esc.
start 23 "'$DIR/HLPVIEW' AMORTA"
wait_for "Using help"
expect_on_row 1 "Loan and Savings Calculator - Help"
expect_on_row 2 "LOAN AND SAVINGS CALCULATOR"
row=$(screen | grep -n "   Keys " | cut -d: -f1)
[ -n "$row" ] || fail "no Keys link on the help's page"
click 6 "${row:-1}"
wait_for "KEYS"
$T send-keys -t s Escape
expect_status 0 "the help reader at 80 x 23"
stop

# ---- 80 x 20: the notice, typing dropped, then Ctrl-C.
start 20
wait_for "This program needs a terminal of 80 x 23."
# Nothing on the screen tells when the keys were read: the program's count
# of bytes read does. A loan and F2:
type_and_wait_read "$(printf '10000.00\t\t\t12\t12.00\033OQ')"
$T resize-window -t s -x 80 -y 25
wait_for "Enter All But One Value"
wait_for "Loan Amount: ______________"
expect_nowhere "888.49"
expect_nowhere "DATA IN ERROR"
$T resize-window -t s -x 80 -y 20
wait_for "please make it larger"
$T send-keys -t s C-c
wait_file "$WORK/status"
wait_for "User Break..."
stop

finish
