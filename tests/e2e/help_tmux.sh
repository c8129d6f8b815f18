#!/bin/sh
# The shipped help in a real terminal (tmux): F1 in the calculator shows the
# help's index, a link is followed and Back taken, Esc returns to the
# calculator with its screen as it was, colours included. Then the reader on
# its own, started by a bare name from another directory, and its search.
# Usage: help_tmux.sh path/to/AMORTA path/to/HLPVIEW path/to/AMORTA.HLX
set -u
SOCKET_NAME=amorta-help-e2e
. "$(dirname "$0")/tmux_session.sh"

# The three programs side by side in a directory of their own, as installed.
DIR="$WORK/calc dir"
mkdir -p "$WORK/elsewhere"
install_calc "$DIR" "$1" "$2" "$3"

# The screen with its colours, for comparing before and after.
screen_colours() { $T capture-pane -p -e -t s; }

colours_are() { [ "$(screen_colours)" = "$1" ]; }
colours_differ() { ! colours_are "$1"; }

# Waits for the screen's text or colours to differ from $1.
wait_changed() { poll "the screen never changed" colours_differ "$1"; }

# Waits for the screen, colours included, to be $1 again; else fails with $2.
wait_screen() {
    poll "$2" colours_are "$1" && return 0
    printf '%s\n' "$1" > "$WORK/before.txt"
    screen_colours > "$WORK/after.txt"
    diff "$WORK/before.txt" "$WORK/after.txt"
    return 1
}

start() {
    printf '%s' "$1" > "$WORK/program"
    cat > "$WORK/run" <<RUN
#!/bin/sh
cd "$WORK/elsewhere"
"\$(cat "$WORK/program")" $2
echo \$? > "$WORK/status"
sleep 30
RUN
    $T new-session -d -s s -x 80 -y 25 "sh '$WORK/run'"
}

stop() { $T kill-session -t s 2>/dev/null; rm -f "$WORK/status"; }

INDEX_TITLE="Loan and Savings Calculator - Help"
INDEX_TEXT="LOAN AND SAVINGS CALCULATOR"

# ---- F1 in the calculator: the topic of the field the cursor is on, the
# index a link away, a link, Back, Esc.
start "$DIR/AMORTA" ""
wait_for "Enter All But One Value"
$T send-keys -t s "10000.00" Tab Tab Tab "12" Tab "12.00" F2
wait_for "888.49"
# The last result drawn.
wait_row "Total Payments:" "10,661.86"
before=$(screen_colours)
$T send-keys -t s F1
wait_for "LOAN AMOUNT / STARTING AMOUNT"
wait_for "$INDEX_TITLE"
# Shift-Tab from the first link goes round to the last, Index.
$T send-keys -t s BTab Enter
wait_for "$INDEX_TEXT"
wait_for "Using help"
# The first link is current: Enter follows it.
$T send-keys -t s Enter
wait_for "LOAN MODE"
wait_gone "$INDEX_TEXT"
# Shift-Tab from the first link goes round to the last, Back.
$T send-keys -t s BTab BTab Enter
wait_for "$INDEX_TEXT"
$T send-keys -t s Tab Enter
wait_for "SAVINGS MODE"
$T send-keys -t s Escape
wait_screen "$before" "the calculator's screen differs after the help"
# The calculator still takes keys: Esc ends it.
$T send-keys -t s Escape
expect_status 0 "the calculator"
stop

# ---- The reader on its own, from another directory, at a search word.
start "$DIR/HLPVIEW" "AMORTA Print"
wait_for "PRINTING"
wait_for "$INDEX_TITLE"
# The End key on a one-page topic keeps the page. Tab after it moves the
# current link, so once the colours change End has been acted on.
wait_for "Back   Index"
links=$(screen_colours)
$T send-keys -t s End Tab
wait_changed "$links"
case "$(screen)" in *"PRINTING"*) ;; *) fail "End left the topic's first page" ;; esac
# A word looked for shows its topic; one that is nowhere says so on the
# frame's bottom line; q leaves.
$T send-keys -t s -l "/hlxpack"
wait_for "/hlxpack"
$T send-keys -t s Enter
wait_for "THE HELP READER ON ITS OWN"
$T send-keys -t s -l "/nowhere at all"
$T send-keys -t s Enter
wait_for "═ Not found ═"
$T send-keys -t s q
expect_status 0 "the reader"
stop

# ---- A file that is no help file: the message, a key, status 1.
printf 'not a help file' > "$WORK/elsewhere/bad.hlx"
start "$DIR/HLPVIEW" "./bad.hlx"
wait_for "Help File Not Found"
$T send-keys -t s Space
expect_status 1 "a bad file"
stop

finish
