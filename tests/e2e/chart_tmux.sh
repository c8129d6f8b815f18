#!/bin/sh
# The chart in a real terminal (tmux) of 80 x 25 and 80 x 24: F7 after a
# compute opens it over the whole screen with its title, plots, legend and
# status row in view; a click on the year's bar shows its sums; Esc, Enter
# and F7 each give the calculator back as it was. Then --format chart on
# the terminal: its size and its colours.
# Usage: chart_tmux.sh path/to/AMORTA
set -u
SOCKET_NAME=amorta-chart-e2e
. "$(dirname "$0")/tmux_session.sh"

AMORTA=$1

same_screen() { [ "$(screen)" = "$1" ]; }

# ---- The chart in a pane of $1 rows; its last row is the status row at
# 80 x 24, the bottom frame below it at 80 x 25.
chart_in_pane() {
    run_in_pane "$1" "'$AMORTA'"
    wait_for "Enter All But One Value"
    $T send-keys -t s "10000.00" Tab Tab Tab "12" Tab "12.00" F2
    wait_for "Total Payments:      10,661.86"
    calculator=$(screen)
    for key in Escape Enter F7; do
        $T send-keys -t s F7
        wait_for "Paid off"
        expect_on_row 1 "Loan Chart"
        expect_on_row 2 "Loan 10,000.00 at 12% | 12 payments, 12 a year | payment 888.49"
        expect_on_row 3 "10k"
        status_row=24  # above the bottom frame, or with it out of view
        expect_on_row "$status_row" "Esc/Enter/F7 Close"
        expect_on_row $((status_row - 1)) "Principal"
        # The one year's bar, on the row above the bars' axis.
        click 8 $((status_row - 3))
        expect_on_row "$status_row" "interest 661.86, principal 10,000.00, balance 0.00"
        $T send-keys -t s "$key"
        poll "$key did not give the calculator back as it was" same_screen "$calculator" || screen
    done
    $T send-keys -t s Escape
    expect_status 0 "the calculator at 80 x $1"
    stop
}

chart_in_pane 25
chart_in_pane 24

# ---- --format chart on the terminal: as high as the pane less the row
# for the prompt, as wide as the pane, coloured.
run_in_pane 24 "'$AMORTA' --loan --amount 250000 --rate 6.5 --payments 360 --extra 200 --rate-change 7.5@61 --format chart > '$WORK/tty.txt' 2>&1 < /dev/null; script -qec \"'$AMORTA' --loan --amount 250000 --rate 6.5 --payments 360 --extra 200 --rate-change 7.5@61 --format chart\" /dev/null"
wait_file "$WORK/status"
wait_for "Rate change"
expect_on_row 1 "Loan 250,000.00 at 6.5%"
expect_on_row 23 "Plain loan"
$T capture-pane -p -e -t s | grep -q "$(printf '\033')\[" || fail "--format chart on a terminal has no colours"
[ "$(wc -l < "$WORK/tty.txt")" -eq 24 ] || fail "--format chart into a file is not 24 lines"
grep -q "$(printf '\033')" "$WORK/tty.txt" && fail "--format chart into a file has escape sequences"
stop

finish
