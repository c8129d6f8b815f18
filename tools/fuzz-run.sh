#!/bin/sh
# Runs every fuzz target of a fuzzing build (make fuzz) for SECONDS each,
# side by side (as many at once as there are processors), from its seed
# corpus in tests/fuzz/corpus/NAME. New inputs collect in BUILD/corpus/NAME
# and each run's output in BUILD/logs/NAME.log; an input that fails is kept
# in BUILD/crashes/ and the run ends with status 1.
set -u
# Called again by itself for each target: fuzz-run.sh --one BUILD SECONDS EXE
if [ "${1:-}" = --one ]; then
    build=$2 seconds=$3 exe=$4
    name=$(basename "$exe")
    corpus=${name#fuzz_}
    mkdir -p "$build/corpus/$corpus"
    "$exe" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$name-" \
        "$build/corpus/$corpus" "$(pwd)/tests/fuzz/corpus/$corpus" \
        > "$build/logs/$name.log" 2>&1
    echo $? > "$build/logs/$name.status"
    exit 0
fi
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=$(nproc 2>/dev/null || echo 2)
# Absolute, so a target that changes its working directory still finds them.
mkdir -p "$build/crashes" "$build/logs"
build=$(cd "$build" && pwd)

targets=$(for exe in "$build"/tests/fuzz/fuzz_*; do [ -x "$exe" ] && echo "$exe"; done)
[ -n "$targets" ] || { echo "no fuzz targets in $build/tests/fuzz" >&2; exit 1; }
echo "== $(echo "$targets" | wc -l) fuzz targets, $seconds s each, $jobs at once"
rm -f "$build"/logs/*.status
printf '%s\n' "$targets" | xargs -d '\n' -P "$jobs" -n 1 sh "$0" --one "$build" "$seconds"

status=0
IFS='
'
for exe in $targets; do
    name=$(basename "$exe")
    runs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$build/logs/$name.log")
    if [ "$(cat "$build/logs/$name.status" 2>/dev/null)" = 0 ]; then
        echo "== $name: ${runs:-?} runs, no findings"
    else
        echo "== $name FAILED: see $build/crashes/; the end of its log:" >&2
        tail -n 40 "$build/logs/$name.log" >&2
        status=1
    fi
done
exit $status
