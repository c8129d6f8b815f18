#!/bin/sh
# Runs every fuzz target of a fuzzing build (make fuzz) for SECONDS each,
# from its seed corpus in tests/fuzz/corpus/NAME. New inputs collect in
# BUILD/corpus/NAME; an input that fails is kept in BUILD/crashes/ and the
# run ends with status 1. tests/fuzz/seconds caps the time of some targets
# ("NAME SECONDS" a line), so the whole run keeps to its budget.
set -u
build=${1:-build-fuzz}
seconds=${2:-60}
status=0
found=0
# Absolute, so a target that changes its working directory still finds them.
mkdir -p "$build/crashes"
build=$(cd "$build" && pwd)
root=$(pwd)
for exe in "$build"/tests/fuzz/fuzz_*; do
    [ -x "$exe" ] || continue
    found=1
    name=$(basename "$exe")
    corpus=${name#fuzz_}
    time=$seconds
    listed=$(awk -v n="$corpus" '$1 == n { print $2 }' tests/fuzz/seconds 2>/dev/null)
    if [ -n "$listed" ] && [ "$listed" -lt "$time" ]; then time=$listed; fi
    mkdir -p "$build/corpus/$corpus"
    echo "== $name, $time s"
    if ! "$exe" -max_total_time="$time" -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$name-" \
        "$build/corpus/$corpus" "$root/tests/fuzz/corpus/$corpus"; then
        echo "== $name FAILED: see $build/crashes/" >&2
        status=1
    fi
done
[ "$found" = 1 ] || { echo "no fuzz targets in $build/tests/fuzz" >&2; exit 1; }
exit $status
