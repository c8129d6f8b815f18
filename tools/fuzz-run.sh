#!/bin/sh
# Runs every fuzz target of a fuzzing build (make fuzz) for SECONDS each,
# from its seed corpus in tests/fuzz/corpus/NAME. New inputs collect in
# BUILD/corpus/NAME; an input that fails is kept in BUILD/crashes/ and the
# run ends with status 1.
set -u
build=${1:-build-fuzz}
seconds=${2:-60}
status=0
found=0
for exe in "$build"/tests/fuzz/fuzz_*; do
    [ -x "$exe" ] || continue
    found=1
    name=$(basename "$exe")
    corpus=${name#fuzz_}
    mkdir -p "$build/corpus/$corpus" "$build/crashes"
    echo "== $name, $seconds s"
    if ! "$exe" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$name-" \
        "$build/corpus/$corpus" "tests/fuzz/corpus/$corpus"; then
        echo "== $name FAILED: see $build/crashes/" >&2
        status=1
    fi
done
[ "$found" = 1 ] || { echo "no fuzz targets in $build/tests/fuzz" >&2; exit 1; }
exit $status
