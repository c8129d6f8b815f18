#!/bin/sh
# The calculator in a real terminal (tmux): a loan typed, computed and read
# back from the screen, the window moved down and up (Alt-M, the terminal
# scrolling its rows), Esc, the terminal's modes as they were; then F1 from
# a directory whose name a shell would run, with a stand-in reader, and
# with no reader at all.
# Usage: amorta_tmux.sh path/to/AMORTA
set -u
AMORTA=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
SOCKET_NAME=amorta-e2e
. "$(dirname "$0")/tmux_session.sh"

# The row of the screen that holds a label, from the window's inner area.
row_with() {
    capture=$(screen)
    printf '%s\n' "$capture" | grep -F -- "$1" | head -n 1
}

expect_row() {
    row=$(row_with "$1")
    case "$row" in
    *"$2"*) ;;
    *) fail "row \"$1\" shows \"$row\", not \"$2\"" ;;
    esac
}

# The screen without the rows holding $1 is $2.
same_but() { [ "$(screen | grep -v -- "$1")" = "$2" ]; }

# Waits for the screen to be $2 again (a screen as captured) in every row
# but those holding $1; fails with $3. A repaint reaches tmux in pieces, so
# one look could catch it half done.
wait_same_but() { poll "$3" same_but "$1" "$(printf '%s\n' "$2" | grep -v -- "$1")"; }

# Runs a program in a new session between two stty -g. Its path goes through
# a file, since the awkward directory's name cannot be quoted for tmux's shell.
# The shell writes a line first, which must be on the screen again after
# the program ends (whatever its options), and passes the program's options.
start() {
    printf '%s' "$1" > "$WORK/program"
    printf '%s' "${2:-}" > "$WORK/options"
    cat > "$WORK/run" <<RUN
#!/bin/sh
echo "the user's own line"
stty -g > "$WORK/before"
"\$(cat "$WORK/program")" \$(cat "$WORK/options")
echo \$? > "$WORK/status"
stty -g > "$WORK/after"
stty -a > "$WORK/modes"
sleep 30
RUN
    $T new-session -d -s s ${PANE_SIZE:--x 80 -y 25} "sh '$WORK/run'"
}

stop() { $T kill-session -t s 2>/dev/null; rm -f "$WORK/status" "$WORK/before" "$WORK/after" "$WORK/modes"; }

# ---- A loan computed and read back, then Esc.
start "$AMORTA"
wait_for "Enter All But One Value"
$T send-keys -t s "10000.00" Tab Tab Tab "12" Tab "12.00"
$T send-keys -t s F2
# The last result drawn.
wait_row "Total Payments:" "10,661.86"
expect_row "Payment Amount:" "888.49"
expect_row "Number Payments:" "12"
expect_row "Annual Int Rate:" "12.0000"
expect_row "Periods Desired:" "1 Thru  12"
expect_row "Int in Period:" "661.86"
expect_row "Prin in Period:" "10,000.00"
expect_row "Period Balance:" ".00"
expect_row "Last Payment:" "888.47"
expect_row "Total Payments:" "10,661.86"
expect_row "Reset: F10" "[ Print: F8 ]"
# AMORTA_CAPTURE=file keeps this screen (the README shows it).
[ -n "${AMORTA_CAPTURE:-}" ] && screen > "$AMORTA_CAPTURE"
# Alt-M and the arrow keys move the window; what the pane shows is the
# screen before, its rows moved, with the window held: its frame in single
# lines and what the keys do on its bottom edge.
computed=$(screen)
held=$(printf '%s\n' "$computed" | sed -e 's/╔/┌/; s/╗/┐/; s/║/│/g; s/╚\(═\)*╝/└ Move: arrows, Enter or Esc ends ┘/' \
    -e '/┌/s/═/─/g')
# The pane's rows $1 to $2 show the held screen's rows $3 to $4.
rows_moved() { [ "$(screen | sed -n "$1,$2p")" = "$(printf '%s\n' "$held" | sed -n "$3,$4p")" ]; }
# (It has one row to spare: a second Down keeps it there.)
$T send-keys -t s M-m Down
poll "the window never moved a row down" rows_moved 2 24 1 23 || screen
$T send-keys -t s Up
poll "the window never came back up" rows_moved 1 25 1 25 || screen
$T send-keys -t s Down Down Up Down
poll "the window never moved down again" rows_moved 2 24 1 23 || screen
$T send-keys -t s Up
poll "the window never came back again" rows_moved 1 25 1 25 || screen
# The move ends: the computed screen as it was, nothing of the held look left.
$T send-keys -t s Escape
same_as_computed() { [ "$(screen)" = "$computed" ]; }
poll "the window's own look did not come back after the move" same_as_computed || screen
$T send-keys -t s Escape
expect_status 0 "the calculator"
cmp -s "$WORK/before" "$WORK/after" || fail "terminal modes changed: $(cat "$WORK/before") -> $(cat "$WORK/after")"
for mode in icanon echo icrnl opost isig; do
    grep -qw -- "$mode" "$WORK/modes" || fail "mode $mode is off after the exit"
done
wait_for "the user's own line"
stop

# n copies of the string $2.
repeat() { r=""; i=0; while [ $i -lt "$1" ]; do r="$r$2"; i=$((i + 1)); done; printf '%s' "$r"; }
# The window's top left corner is at column $1 of row $2 (the backdrop before
# it), in its own look or, with $3 held, held for moving.
corner_at() {
    corner="╔"; [ "${3:-}" = held ] && corner="┌"
    [ "$(screen | sed -n "${2}p" | cut -c "1-$(($1 * 3))")" = "$(repeat $(($1 - 1)) "▓")$corner" ]
}

# ---- Alt-M and Alt-X as a terminal sends them that sets the eighth bit for
# Alt and encodes the result as UTF-8 (xterm's default, passed on by a
# multiplexer): "í" and "ø". In the amount field Alt-M moves the window,
# the Esc that ends the move leaves the calculator running, Alt-X ends it.
printf '%s' "$AMORTA" > "$WORK/utf8-program"
printf '#!/bin/sh\nLC_ALL=C.UTF-8 exec "$(cat "%s")"\n' "$WORK/utf8-program" > "$WORK/utf8-amorta"
chmod +x "$WORK/utf8-amorta"
start "$WORK/utf8-amorta"
wait_for "Enter All But One Value"
poll "the window is not at column 23 of row 1" corner_at 23 1
$T send-keys -t s -l "$(printf '\303\255')"
$T send-keys -t s Right Right Down
poll "Alt-M as \"í\" did not move the window" corner_at 25 2 held || screen
$T send-keys -t s Escape
poll "the move did not end" corner_at 25 2 || screen
# Alt-M left the field (its text re-formatted); typing starts at its start.
# The typing shown proves the calculator still runs after the Esc that
# ended the move.
$T send-keys -t s "12"
wait_row "Loan Amount:" "Loan Amount: 12 "
[ -e "$WORK/status" ] && fail "the Esc that ended the move ended the calculator"
$T send-keys -t s -l "$(printf '\303\270')"
expect_status 0 "the calculator after Alt-X as \"ø\""
stop

# ---- Ctrl-L: what another program wrote over the screen goes away, and
# the screen is as before.
start "$AMORTA"
wait_for "Enter All But One Value"
$T send-keys -t s "12"
wait_row "Loan Amount:" "12___"
before=$(screen)
printf '\033[2J\033[3;5HSCRIBBLED OVER' > "$($T display-message -p -t s '#{pane_tty}')"
wait_for "SCRIBBLED OVER"
$T send-keys -t s C-l
wait_gone "SCRIBBLED OVER"
wait_same_but "no row is left out" "$before" "the screen is not as before after Ctrl-L"
$T send-keys -t s "3"
wait_row "Loan Amount:" "123__"
$T send-keys -t s Escape
expect_status 0 "the calculator"
stop

# ---- Without the backdrop and the clear at exit: the user's screen comes back too.
start "$AMORTA" n
wait_for "Enter All But One Value"
case "$(screen)" in *"the user's own line"*) fail "the alternate screen was not used" ;; esac
$T send-keys -t s Escape
wait_file "$WORK/status"
wait_for "the user's own line"
stop

# ---- F1 from an awkward directory runs the stand-in reader and nothing else.
DIR="$WORK/my calc's dir; touch INJECTED; \$(touch INJECTED2)"
mkdir -p "$DIR"
cp "$AMORTA" "$DIR/AMORTA"
printf 'help' > "$DIR/AMORTA.HLX"
printf '#!/bin/sh\nprintf "%%s|" "$@" > "%s"\n' "$WORK/reader-args" > "$DIR/HLPVIEW"
chmod +x "$DIR/HLPVIEW"
(cd "$WORK" && start "$DIR/AMORTA")
wait_for "Enter All But One Value"
$T send-keys -t s "12"
wait_row "Loan Amount:" "12___"
before=$(screen)
$T send-keys -t s F1
wait_file "$WORK/reader-args"
[ "$(cat "$WORK/reader-args" 2>/dev/null)" = "AMORTA.HLX|amount|" ] || fail "the reader got \"$(cat "$WORK/reader-args" 2>/dev/null)\""
# The field was left by F1, so it shows its re-formatted text; the rest is as before.
wait_row "Loan Amount:" ".12"
wait_same_but "Loan Amount" "$before" "the screen differs after the reader"
for f in INJECTED INJECTED2; do
    [ -e "$WORK/$f" ] && fail "the directory's name ran as a command ($f)"
    [ -e "$DIR/$f" ] && fail "the directory's name ran as a command ($f)"
done
$T send-keys -t s Escape
wait_file "$WORK/status"
stop

# ---- Started in a pane too small, made larger, F1 and back, Esc: tmux
# reflows the screens it swaps, and nothing of the calculator may come into
# the shell's screen with them.
PANE_SIZE="-x 60 -y 20"
(cd "$WORK" && start "$DIR/AMORTA")
unset PANE_SIZE
wait_for "please make it larger"
$T resize-window -t s -x 80 -y 25
wait_for "Enter All But One Value"
rm -f "$WORK/reader-args"
$T send-keys -t s "12" F1
wait_file "$WORK/reader-args"
# Back from the reader: the field F1 left shows its re-formatted text.
wait_row "Loan Amount:" ".12"
$T send-keys -t s Escape
expect_status 0 "the calculator"
wait_for "the user's own line"
case "$(screen)" in *"▓"* | *"║"*) fail "the calculator's screen came back with the shell's" ;; esac
stop

# ---- No reader: F1 says so in a box; a key, and the calculator goes on.
rm "$DIR/HLPVIEW"
(cd "$WORK" && start "$DIR/AMORTA")
wait_for "Enter All But One Value"
$T send-keys -t s "12"
wait_row "Loan Amount:" "12___"
before=$(screen)
$T send-keys -t s F1
wait_for "Help Reader Not Found"
$T send-keys -t s Enter
# The field F1 left shows its re-formatted text; the rest is as before.
wait_row "Loan Amount:" ".12"
wait_gone "Help Reader Not Found"
wait_same_but "Loan Amount" "$before" "the screen is not as before the box"
$T send-keys -t s Escape
wait_file "$WORK/status"
stop

finish
