#!/bin/sh
# Instructions (callgrind) each program takes from its start to its first
# screen and the key that ends it, on a pseudo-terminal of its own (80 x 25,
# xterm-256color, C.UTF-8, peak_rss types the key once the screen is up),
# beside the pager less on the project's README.
#   sh tools/install-deps.sh bench      (valgrind, less)
#   sh bench/first_screen.sh [BUILD]
# Needs BUILD/AMORTA, BUILD/HLPVIEW with AMORTA.HLX beside it, and
# BUILD/bench/peak_rss.
set -eu
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
readme=$(dirname "$0")/../README.md

# count NAME KEYS PROGRAM [ARGUMENTS...]: whole process, and the part
# spent drawing (output_present and what it calls) where there is one.
count() {
    name=$1 keys=$2
    shift 2
    "$build/bench/peak_rss" -k "$keys" valgrind --tool=callgrind --callgrind-out-file="$work/cg" "$@" \
        > /dev/null 2>&1 || true
    total=$(callgrind_annotate "$work/cg" 2> /dev/null | sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p')
    drawing=$(callgrind_annotate --inclusive=yes "$work/cg" 2> /dev/null |
        grep -m1 'output_present(Cell' | awk '{print $1}')
    progress=$(callgrind_annotate --inclusive=yes "$work/cg" 2> /dev/null |
        grep -m1 ':wnprogress(' | awk '{print $1}')
    printf '%-28s %12s  drawing %10s  progress box %10s\n' "$name" "$total" "${drawing:--}" "${progress:--}"
    rm -f "$work/cg"
}

count "AMORTA" '\e' "$build/AMORTA"
count "HLPVIEW AMORTA" '\e' "$build/HLPVIEW" AMORTA
count "less README.md" 'q' less "$readme"
