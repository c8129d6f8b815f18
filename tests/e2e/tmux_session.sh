# Shared by the tmux end-to-end scripts (sourced): a tmux server of the
# script's own, a work folder, failure counting and waiting for the screen.
# The script sets SOCKET_NAME before sourcing this.
WORK=$(mktemp -d)
SOCKET="$SOCKET_NAME-$$"
# One server for the whole script: it stays when a session ends, or a new
# session started at once could meet it on its way out ("server exited
# unexpectedly").
printf 'set -s exit-empty off\n' > "$WORK/tmux.conf"
T="tmux -L $SOCKET -f $WORK/tmux.conf"
failures=0
# How long a wait for the screen gives it before the test fails: set for a
# loaded machine and a sanitizer build, since every wait ends once the
# screen is there.
WAIT_SECONDS=20

# Not a trap on EXIT: dash runs that in the subshells of pipelines too.
cleanup() {
    $T kill-server 2>/dev/null
    rm -rf "$WORK"
}
trap 'cleanup; exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

screen() { $T capture-pane -p -t s; }

# Runs the command $2 ... every tenth of a second until it succeeds, for up
# to WAIT_SECONDS seconds; else the test fails with the message $1.
poll() {
    poll_message=$1
    shift
    i=0
    while [ $i -lt $((WAIT_SECONDS * 10)) ]; do
        "$@" && return 0
        sleep 0.1
        i=$((i + 1))
    done
    fail "$poll_message"
    return 1
}

# Read the whole capture before looking at it: a reader that stops early
# would cut tmux's answer short.
shows() { case "$(screen)" in *"$1"*) return 0 ;; esac; return 1; }
hides() { ! shows "$1"; }
# The first row holding the label $1 shows $2.
row_shows() { case "$(screen | grep -F -- "$1" | head -n 1)" in *"$2"*) return 0 ;; esac; return 1; }

# Waits for text to show on the screen.
wait_for() { poll "\"$1\" never showed" shows "$1" || { screen; return 1; }; }
# Waits for text to be gone from the screen.
wait_gone() { poll "\"$1\" never went away" hides "$1" || { screen; return 1; }; }
# Waits for the first row holding the label $1 to show $2.
wait_row() { poll "row \"$1\" never showed \"$2\"" row_shows "$1" "$2" || { screen; return 1; }; }
# Waits for a file to be written.
wait_file() { poll "$1 never written" test -s "$1"; }

# Copies the calculator $2, the help reader $3 and the help file $4 into
# the folder $1 under the names the calculator looks for.
install_calc() {
    mkdir -p "$1"
    cp "$2" "$1/AMORTA"
    cp "$3" "$1/HLPVIEW"
    cp "$4" "$1/AMORTA.HLX"
}

# A session "s" in a pane of 80 x $1 running the shell lines $2; their exit
# status then goes to $WORK/status, and the pane stays for a look at it.
run_in_pane() {
    printf '#!/bin/sh\n%s\necho $? > "%s"\nsleep 30\n' "$2" "$WORK/status" > "$WORK/run"
    $T new-session -d -s s -x 80 -y "$1" "sh '$WORK/run'"
}

# Ends the session, and forgets its status.
stop() { $T kill-session -t s 2>/dev/null; rm -f "$WORK/status"; }

# The pane's row $1; waiting for it to show $2.
pane_row() { screen | sed -n "${1}p"; }
row_n_shows() { case "$(pane_row "$1")" in *"$2"*) return 0 ;; esac; return 1; }
expect_on_row() { poll "row $1 never showed \"$2\"" row_n_shows "$1" "$2" || pane_row "$1"; }

# A left click at a cell of the pane, as the terminal reports it.
click() { $T send-keys -t s -l "$(printf '\033[<0;%s;%sM\033[<0;%s;%sm' "$1" "$2" "$1" "$2")"; }

# Waits for the program's exit status in $WORK/status and checks it.
expect_status() {
    wait_file "$WORK/status"
    got=$(cat "$WORK/status" 2>/dev/null)
    [ "$got" = "$1" ] || fail "$2 ended with \"$got\""
}

# Ends the script: the server and folder removed, the failures counted.
finish() {
    cleanup
    if [ $failures -ne 0 ]; then
        echo "$failures failures"
        exit 1
    fi
    echo "all passed"
}
