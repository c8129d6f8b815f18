#!/bin/sh
# The plan dialog in a real terminal (tmux), in panes of 80 x 25 and 80 x 24:
# a plan entered with the keyboard and another with the mouse, each taken
# with F2 (or a click on Accept) and computed, its figures read back from
# the plan window, then its schedule printed with F8 to a file and compared
# with the command line's text schedule of the same plan, and the first
# plan's Summary Only with the command line's text summary. The file
# destination ends its lines with CR LF, the command line with LF; the rest
# is the same bytes.
# Usage: plan_tmux.sh path/to/AMORTA
set -u
AMORTA=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
SOCKET_NAME=amorta-plan-e2e
. "$(dirname "$0")/tmux_session.sh"

start() {
    mkdir -p "$WORK/config"
    run_in_pane "$1" "cd '$WORK' && XDG_CONFIG_HOME='$WORK/config' '$AMORTA'"
}

# A click on a field, then its text typed from the field's start (a click
# keeps the cursor's place in the field, as the form does everywhere).
click_type() { click "$1" "$2"; $T send-keys -t s Home "$3"; }

# F8, the amortization schedule (or with $2 S the summary), the print
# dialog filled in from its first field (Ctrl-PgUp: it opens where it was
# left) with the year 2027, 12 periods in it and 66 lines a page, and sent
# to the file $1.
print_to() {
    $T send-keys -t s F8
    wait_for "Print Format Desired...?"
    $T send-keys -t s "${2:-A}"
    wait_for "Enter Print Data"
    $T send-keys -t s C-PPage Tab C-y "2027" C-y "12" Tab C-y "66" Tab C-y "$1" F2
    wait_file "$1"
    wait_for "Plan in Force: F6"
}

# The file $1, its CR LF as LF, is the command line's text schedule (with
# $2 summary, its summary) for the options after it.
same_as_command_line() {
    file=$1
    shift
    what=schedule
    if [ "$1" = summary ]; then what=summary; shift; set -- "$@" --format text
    else set -- "$@" --format text --schedule --page-lines 66; fi
    "$AMORTA" "$@" > "$WORK/expected.txt" || fail "the command line refused $*"
    tr -d '\r' < "$file" > "$WORK/printed.txt"
    cmp -s "$WORK/printed.txt" "$WORK/expected.txt" ||
        { fail "$file is not the command line's $what"; diff "$WORK/printed.txt" "$WORK/expected.txt" | head -20; }
    grep -q "$(printf '\r$')" "$file" || fail "$file has no CR LF line ends"
}

in_pane() {
    rows=$1
    start "$rows"
    wait_for "Enter All But One Value"

    # ---- With the keyboard: 200.00 every period, 5,000.00 at period 12,
    # the first payment on 2027-02-01, 1,500.00 of costs.
    $T send-keys -t s "100000.00" Tab Tab Tab "360" "8.25" F6
    wait_for "Plan of the Loan"
    # The whole dialog is in view, its buttons and bottom frame too.
    wait_for "Cancel: Esc"
    wait_for "╚══════════════════════════════════════════════════════════════════════╝"
    $T send-keys -t s "200.00" Tab Tab Tab "5000.00" Tab "12" Tab
    i=0
    while [ $i -lt 18 ]; do $T send-keys -t s Tab; i=$((i + 1)); done
    $T send-keys -t s "2027-02-01" Tab Tab "1500.00" F2
    wait_for "Plan in Force: F6"
    wait_row "Pymts Made:" "171"
    wait_row "Payoff:" "2041-04-01"
    wait_for "103,095.29"
    wait_row "Pymts Saved:" "189"
    wait_row "APR:" "8.5240%"
    wait_row "Total Payments:" "167,356.47"
    print_to "$WORK/keyboard-$rows.txt"
    same_as_command_line "$WORK/keyboard-$rows.txt" --loan --amount 100000 --payments 360 --rate 8.25 \
        --extra 200 --extra 5000@12 --start 2027-02-01 --costs 1500
    # Its summary ends with the plan's dates, costs and APR.
    print_to "$WORK/keyboard-summary-$rows.txt" S
    same_as_command_line "$WORK/keyboard-summary-$rows.txt" summary --loan --amount 100000 --payments 360 \
        --rate 8.25 --extra 200 --extra 5000@12 --start 2027-02-01 --costs 1500
    grep -q "     APR: 8.5240%" "$WORK/keyboard-summary-$rows.txt" || fail "no APR line in the summary"

    # ---- F10 clears the plan with the fields.
    $T send-keys -t s F10
    wait_gone "Plan in Force"
    wait_gone "Pymts Made:"

    # ---- With the mouse: 50.00 from period 13 thru 60, 1,000.00 at 24, the
    # rate 8.5 % from period 37; each field clicked, then Accept.
    $T send-keys -t s "30000.00" Tab Tab Tab "72" Tab "7.5" F6
    wait_for "Plan of the Loan"
    click_type 25 4 "50.00"
    click_type 46 4 "13"
    click_type 56 4 "60"
    click_type 25 5 "1000.00"
    click_type 51 5 "24"
    click_type 28 8 "37"
    click_type 37 8 "8.5"
    click 12 20
    wait_for "Plan in Force: F6"
    wait_row "Pymts Made:" " 69"
    wait_for "Interest Saved:"
    print_to "$WORK/mouse-$rows.txt"
    same_as_command_line "$WORK/mouse-$rows.txt" --loan --amount 30000 --payments 72 --rate 7.5 \
        --extra 50@13-60 --extra 1000@24 --rate-change 8.5@37 --year 2027 --first-year-periods 12
    grep -q "Rate now 8.5000% from period 37" "$WORK/mouse-$rows.txt" || fail "no rate change line"

    $T send-keys -t s Escape
    expect_status 0 "the calculator at 80 x $rows"
    stop
}

in_pane 25
in_pane 24
finish
