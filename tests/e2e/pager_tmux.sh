#!/bin/sh
# The screen report in a real terminal (tmux): a 360-payment schedule of
# 100,000.00 at 8.25 % from 1994 on the SCREEN, 13 periods a page at 80 x
# 25, moved through with every key the pager has, the wheel (as xterm
# reports it), a word looked for and one that is nowhere, F1 for the
# report's help and back, Enter at the last page; then the report again,
# ended with Esc halfway, and at 80 x 23 where a page holds 12 periods.
# Usage: pager_tmux.sh path/to/AMORTA path/to/HLPVIEW path/to/AMORTA.HLX
set -u
SOCKET_NAME=amorta-pager-e2e
. "$(dirname "$0")/tmux_session.sh"

DIR="$WORK/calc"
install_calc "$DIR" "$1" "$2" "$3"

# The calculator in a pane of 80 x $1 (ROWS).
start() {
    ROWS=$1
    run_in_pane "$ROWS" "cd '$WORK' && '$DIR/AMORTA'"
}

# The report's position beside the prompt, on the pane's last row $1.
position_on_row() {
    case "$(pane_row "$1")" in *"Hit <Enter> to Continue...  "*" periods $2 of 360") return 0 ;; esac
    return 1
}
at() { poll "row $1 never showed periods $2" position_on_row "$1" "$2" || pane_row "$1"; }
# The key $1 pressed, and the report then at periods $2.
press() { $T send-keys -t s "$1"; at "$ROWS" "$2"; }

# One notch of the wheel over the screen, as xterm reports it: 64 up, 65 down.
wheel() { $T send-keys -t s -l "$(printf '\033[<%s;40;12M' "$1")"; }

# The loan, F8, the schedule, and the print dialog: 1994, 12 periods in
# the first year, 66 lines, the screen.
schedule_on_screen() {
    $T send-keys -t s "100000.00" Tab Tab Tab "360" "8.25"
    wait_for "8.25"
    $T send-keys -t s F8
    wait_for "Print Format Desired...?"
    $T send-keys -t s A
    wait_for "Enter Print Data"
    $T send-keys -t s Tab C-y "1994" C-y "12" Tab C-y "66" Tab C-y "SCREEN"
    wait_for "Prnt to: SCREEN"
    $T send-keys -t s F2
}

# ---- 80 x 25: every key.
start 25
wait_for "Enter All But One Value"
schedule_on_screen
at 25 "1-13"
expect_on_row 1 "LOAN AMORTIZATION"
expect_on_row 7 "   1    1994   1          751.27         687.50      99,936.23"
press Enter "14-26"
expect_on_row 1 "LOAN AMORTIZATION"
press Space "27-39"
press PageDown "40-52"
press x "53-65"
press PageUp "40-52"
press b "27-39"
# A line on: the view fills the rows (9 periods, the year's total and its
# empty line, 7 periods), under the heading still.
press Down "28-43"
expect_on_row 1 "LOAN AMORTIZATION"
expect_on_row 24 "  43    1997   7"
press Up "27-39"
wheel 65
at 25 "30-45"
wheel 64
at 25 "27-39"
press End "352-360"
expect_on_row 18 "Int for Report:     170,451.76"
press Home "1-13"
press G "352-360"
press g "1-13"
press Up "1-13"
# A word: 1998 first shows on period 49's row, on the page of 40 to 52;
# n finds it again on period 50's.
$T send-keys -t s /
expect_on_row 25 "/"
$T send-keys -t s "1998" Enter
at 25 "40-52"
press n "40-52"
$T send-keys -t s / "zzz" Enter
expect_on_row 25 " Not found "
at 25 "40-52"
press Down "41-56"
case "$(screen)" in *"Not found"*) fail "\"Not found\" stays after the next key" ;; esac
# F1: the report's own help, and back to the same place.
$T send-keys -t s F1
wait_for "THE SCREEN REPORT"
wait_for "the wheel       three lines a notch"
press Escape "41-56"
# The last page: Enter ends the report, and the results cover it all.
press End "352-360"
$T send-keys -t s Enter
wait_gone "Hit <Enter> to Continue..."
wait_for "Total Payments:     270,451.76"
# ---- The report again, ended with Esc on its third page.
$T send-keys -t s F8
wait_for "Print Format Desired...?"
$T send-keys -t s A
wait_for "Enter Print Data"
press F2 "1-13"
$T send-keys -t s Enter Enter
at 25 "27-39"
$T send-keys -t s Escape
wait_gone "Hit <Enter> to Continue..."
wait_for "Total Payments:     270,451.76"
$T send-keys -t s Escape
expect_status 0 "the calculator at 80 x 25"
stop

# ---- 80 x 23: 22 rows above the prompt, a page of 12 periods; the prompt
# on the pane's last row.
start 23
wait_for "Enter All But One Value"
schedule_on_screen
at 23 "1-12"
expect_on_row 1 "LOAN AMORTIZATION"
press PageDown "13-24"
press End "349-360"
press PageUp "337-348"
$T send-keys -t s Escape
wait_for "Total Payments:     270,451.76"
$T send-keys -t s Escape
expect_status 0 "the calculator at 80 x 23"
stop

finish
