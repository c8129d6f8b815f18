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
