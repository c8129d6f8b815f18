#!/bin/sh
# F9's comparison in a real terminal of 80 x 24 (xterm's size): a loan held
# as A, its mark on the window's edge; B computed and the two side by side
# with their difference, all of the window in view; a refinance with its
# break-even line; the chart of both balances; Esc giving the entry screen back as it was with A still
# held; F10 letting A go. Then savings side by side.
# Usage: compare_tmux.sh path/to/AMORTA
set -u
AMORTA=$1
SOCKET_NAME=amorta-compare-e2e
. "$(dirname "$0")/tmux_session.sh"

start() { run_in_pane 24 "'$AMORTA' $1"; }

expect_row() {
    row_shows "$1" "$2" || fail "row \"$1\" shows \"$(screen | grep -F -- "$1" | head -n 1)\", not \"$2\""
}

# ---- Loans: 10,000.00 at 12 % over 12 months against 6 % over 6.
start L
wait_for "Enter All But One Value"
$T send-keys -t s "10000.00" Tab Tab Tab "12" Tab "12.00" F2
wait_row "Payment Amount:" "888.49"
computed=$(screen)
$T send-keys -t s F9
wait_for "A held: F9 compares"
# The mark is on the bottom edge, row 23; nothing else moved.
[ "$(screen | sed -n 23p | grep -c 'A held: F9 compares')" = 1 ] || fail "the mark is not on row 23"
[ "$(screen | sed 23d)" = "$(printf '%s\n' "$computed" | sed 23d)" ] || fail "the mark moved more than the edge"
held=$(screen)
$T send-keys -t s Tab C-y Tab Tab C-y "6" Tab C-y "6.00" F2
wait_row "Payment Amount:" "1,695.95"
beside=$(screen)
$T send-keys -t s F9
wait_for "Compare Loans"
expect_row "Loan A" "Loan B          B - A"
expect_row "║ Payment " "888.49       1,695.95         807.46"
expect_row "Number Pymts" "12              6             -6"
expect_row "Total Interest" "661.86         175.73        -486.13"
expect_row "Payoff Period" "12              6             -6"
expect_row "Close: Esc" "Refinance: F2"
# The whole window within the 24 rows: its top edge, its buttons, its bottom edge.
screen | grep -q "╔═*Compare Loans═*╗" || fail "the window's top edge is not in view"
[ "$(screen | grep -c '╚═════════════════════════════════════════════════════════════╝')" = 1 ] ||
    fail "the window's bottom edge is not in view"
$T send-keys -t s "6" Tab "50.00" Tab "U" F2
wait_for "Break-even period 3; saving over the rest of A 41.23"
expect_row "Loan Amount" "10,000.00       5,149.20      -4,850.80"
# F7: both balances over the whole screen, B from A's period 6; Esc gives
# the window back as it was.
refinanced=$(screen)
$T send-keys -t s F7
wait_for "Compare Loans Chart"
expect_row "A  Loan" "10,000.00 at 12% | 12 payments of 888.49"
expect_row "B  Loan" "5,149.20 at 6% | 6 payments of 873.28 | from A's period 6"
$T send-keys -t s Escape
wait_gone "Compare Loans Chart"
[ "$(screen)" = "$refinanced" ] || fail "Esc did not give the comparison window back as it was"
$T send-keys -t s Escape
wait_gone "Compare Loans"
[ "$(screen)" = "$beside" ] || fail "Esc did not give the entry screen back as it was"
shows "A held: F9 compares" || fail "A is no longer held after Esc"
$T send-keys -t s F10
wait_gone "A held"
$T send-keys -t s Escape
wait_file "$WORK/status"
[ "$(cat "$WORK/status")" = 0 ] || fail "the calculator ended with status $(cat "$WORK/status")"
stop

# ---- Savings: the columns a savings plan has.
start S
wait_for "Enter Savings Data"
$T send-keys -t s "1000.00" Tab "100.00" Tab Tab "12" Tab "6.00" F2
wait_row "Future Value:" "2,295.23"
$T send-keys -t s F9
wait_for "A held: F9 compares"
$T send-keys -t s Tab Tab Tab Tab C-y "7.00" F2
wait_row "Future Value:" "2,311.54"
$T send-keys -t s F9
wait_for "Compare Savings"
expect_row "Savings A" "Savings B          B - A"
expect_row "║ Future Value" "2,295.23       2,311.54          16.31"
expect_row "Int Earned" "95.23         111.54          16.31"
expect_row "Close: Esc" "Hold B as A: F9"
$T send-keys -t s Escape
wait_gone "Compare Savings"
$T send-keys -t s Escape
wait_file "$WORK/status"
stop

finish
