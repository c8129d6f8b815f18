#!/bin/bash
# Runs every benchmark in bench/ once and writes their figures as Markdown:
# a section headed by the commit and the date, then for each benchmark the
# exact commands it ran and the table they gave. The figures go to standard output
# and to BUILD/bench-figures.md (only once the whole run has succeeded);
# a benchmark's own messages go to standard error when it fails.
#   bash bench/run.sh [BUILD]
# make bench installs what this needs (tools/install-deps.sh bench), builds
# BUILD and runs it. Commands are shown as run from the top of the source
# tree, which is where this runs them.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
build=${1:-build}
out=$build/bench-figures.md
work=$build/bench-work
[ -x "$build/bench/screen_instructions" ] || {
    echo "run.sh: no benchmarks in $build/bench (make bench builds them)" >&2
    exit 2
}

# Nothing of the user's environment or settings may change a figure: no
# colour depth or colour wish from the terminal, an empty settings directory,
# no pager options, no history file.
unset COLORTERM XTERM_VERSION NO_COLOR LESS LESSOPEN LESSCLOSE LESSKEY LESSKEYIN
while read -r variable; do unset "$variable"; done < <(compgen -e | grep '^AMORTA_' || true)
rm -rf "$work"
mkdir -p "$work/config"
export XDG_CONFIG_HOME=$work/config LESSHISTFILE=-
# Absolute: some benchmarks run in the work directory.
errors=$(cd "$work" && pwd)/stderr
failed=$(cd "$work" && pwd)/failed

PEAK_RUNS=21
START_RUNS=21
CANCEL_RUNS=10
CSV_RUNS=21
REPETITIONS=5
# The licence texts of Debian's base-files as English prose of the help's
# kind; the help file benchmarks cut it to the size they measure.
PROSE_SOURCES=(/usr/share/common-licenses/GPL-3 /usr/share/common-licenses/GPL-2
               /usr/share/common-licenses/LGPL-2.1)
prose=$build/bench-prose.txt

# A command as it would be typed: words of plain characters bare, the rest
# in single quotes.
quoted() {
    local word line=""
    for word in "$@"; do
        if [[ $word =~ ^[A-Za-z0-9_./=:,+%@-]+$ ]]; then
            line+=" $word"
        else
            line+=" '${word//\'/\'\\\'\'}'"
        fi
    done
    printf '%s' "${line# }"
}

# Shows a command in the figures' code block.
show() { printf '    %s\n' "$(quoted "$@")"; }

# Says what went wrong and marks the run failed: a figure taken apart inside
# a command substitution cannot stop the run itself, so the end checks.
fail() {
    echo "run.sh: $*" >&2
    : > "$failed"
    return 1
}

# Runs a command for its standard output; its standard error is shown only
# when it fails, and then the run stops.
run() {
    if ! "$@" 2> "$errors"; then
        cat "$errors" >&2
        fail "failed: $(quoted "$@")"
    fi
}

progress() { echo "run.sh: $*" >&2; }

# 1234567 as 1,234,567.
commas() {
    [[ $1 =~ ^[0-9]+$ ]] || fail "not a count: '$1'"
    awk -v s="$1" 'BEGIN { r = ""; while (length(s) > 3) { r = "," substr(s, length(s) - 2) r; s = substr(s, 1, length(s) - 3) }
        print s r }'
}

# The value of COLUMN in the row of the benchmark NAME, from Google
# Benchmark's CSV output; fails when there is none.
bm() {
    awk -F, -v name="$2" -v col="$3" '
        NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); at[h] = i }; next }
        { n = $1; gsub(/"/, "", n) }
        n == name && (col in at) { print $(at[col]); found = 1; exit }
        END { exit !found }' <<< "$1" || fail "no $3 for $2 in the benchmark's output"
}

# A benchmark's time column in the unit that suits it.
bm_time() {
    local value unit
    value=$(bm "$1" "$2" "$3") && unit=$(bm "$1" "$2" time_unit) || return 1
    awk -v v="$value" -v u="$unit" 'BEGIN {
        us = v * (u == "ns" ? 0.001 : u == "ms" ? 1000 : u == "s" ? 1e6 : 1)
        if (us >= 1000) printf "%.2f ms", us / 1000
        else if (us >= 100) printf "%.0f us", us
        else printf "%.1f us", us }'
}

# A counter: whole numbers as they are, others to one decimal.
number() { awk -v v="$1" 'BEGIN { if (v == int(v)) printf "%d", v; else printf "%.1f", v }'; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else exit 1 }'; }

# The count after NAME in a text of "name count" pairs.
field() {
    local count
    count=$(awk -v name="$2 " '(i = index($0, name)) && match(rest = substr($0, i + length(name)), /^[0-9][0-9,]*/) {
        count = substr(rest, 1, RLENGTH); gsub(/,/, "", count); print count; exit }' <<< "$1")
    [ -n "$count" ] || fail "no count for $2"
    echo "$count"
}

terminal_output() {
    progress "terminal_bench"
    local args=(--benchmark_format=csv --benchmark_min_time=0.1) plain direct
    echo "### Bytes sent to the terminal"
    echo
    show "$build/bench/terminal_bench" "${args[@]}"
    show env COLORTERM=truecolor "$build/bench/terminal_bench" "${args[@]}"
    plain=$(run "$build/bench/terminal_bench" "${args[@]}")
    direct=$(run env COLORTERM=truecolor "$build/bench/terminal_bench" "${args[@]}")
    echo
    echo "| Case | Bytes sent | Cells changed (the minimum) | Bytes per cell |"
    echo "|---|---|---|---|"
    local name label csv
    for row in "one_changed_cell:One changed cell, cursor elsewhere:plain" \
               "ten_characters_typed:Ten characters typed into a field (cursor follows):plain" \
               "full_repaint:Full repaint:plain" \
               "full_repaint:Full repaint in direct colour (\`COLORTERM=truecolor\`):direct" \
               "window_moved_a_row:The calculator's window moved a row down or up:plain" \
               "window_moved_a_row_curses/real_time:The same move in \`minimal_curses\`:plain"; do
        IFS=: read -r name label csv <<< "$row"
        [ "$csv" = plain ] && csv=$plain || csv=$direct
        printf '| %s | %s | %s | %.2f |\n' "$label" "$(number "$(bm "$csv" "$name" bytes)")" \
            "$(number "$(bm "$csv" "$name" changed_cells)")" "$(bm "$csv" "$name" bytes_per_cell)"
    done
    echo
}

idle() {
    progress "idle_cost (5 s for each program)"
    # top, redrawing every second, shows that the counting works.
    local command=("$build/bench/idle_cost" "$build/AMORTA" -- "$build/windemo" -- "$build/keytest" -- less README.md
                   -- top -d 1)
    echo "### Waiting for a key"
    echo
    show "${command[@]}"
    echo
    run "${command[@]}"
    echo
}

# The median peak of PEAK_RUNS runs of peak_rss with the arguments given.
peak() {
    local i
    for ((i = 0; i < PEAK_RUNS; i++)); do
        run "$@" | sed -n 's/.*: peak \([0-9]*\) kB.*/\1/p'
    done | median
}

memory() {
    progress "peak_rss ($PEAK_RUNS runs of each)"
    local keys='100000.00\t\t\t3608.25\eOQ\e[19~\r\t\t\t\tsched.txt\eOQ'
    echo "### Memory at the first screen"
    echo
    echo "$PEAK_RUNS runs of each, the median; the schedule is printed in \`$work\`:"
    echo
    show "$build/bench/peak_rss" "$build/AMORTA"
    printf '    (cd %s && %s)\n' "$work" "$(quoted ../bench/peak_rss -k "$keys" ../AMORTA)"
    show "$build/bench/peak_rss" "$build/HLPVIEW" AMORTA
    show "$build/bench/peak_rss" "$build/bench/minimal_curses"
    local entry printed reader yardstick i
    entry=$(peak "$build/bench/peak_rss" "$build/AMORTA")
    printed=$(for ((i = 0; i < PEAK_RUNS; i++)); do
        rm -f "$work/sched.txt"
        (cd "$work" && run ../bench/peak_rss -k "$keys" ../AMORTA) | sed -n 's/.*: peak \([0-9]*\) kB.*/\1/p'
        # The keys must have printed the whole schedule, or the figure is
        # of something else.
        grep -q '^ *360 ' "$work/sched.txt" 2> /dev/null || fail "the keys did not print the 360-period schedule"
    done | median)
    reader=$(peak "$build/bench/peak_rss" "$build/HLPVIEW" AMORTA)
    yardstick=$(peak "$build/bench/peak_rss" "$build/bench/minimal_curses")
    echo
    echo "| Program | Peak resident | Against \`minimal_curses\` |"
    echo "|---|---|---|"
    for row in "$entry:\`AMORTA\` at its entry screen" \
               "$printed:\`AMORTA\` after printing the 360-period schedule to a file" \
               "$reader:\`HLPVIEW AMORTA\` at the index"; do
        awk -v kb="${row%%:*}" -v y="$yardstick" -v what="${row#*:}" -v commas="$(commas "${row%%:*}")" 'BEGIN {
            printf "| %s | %s kB | %.2f times, %+d kB |\n", what, commas, kb / y, kb - y }'
    done
    echo "| \`minimal_curses\` (the yardstick) | $(commas "$yardstick") kB | |"
    echo
}

printing() {
    progress "print_bench"
    local command=("$build/bench/print_bench" --benchmark_format=csv --benchmark_repetitions=$REPETITIONS
                   --benchmark_report_aggregates_only=true) csv
    echo "### Printing a schedule"
    echo
    show "${command[@]}"
    csv=$(run "${command[@]}")
    echo
    echo "| Case | CPU (median of $REPETITIONS) | Wall (median of $REPETITIONS) | Bytes written |"
    echo "|---|---|---|---|"
    printf '| One compute with the 999-period schedule printed to a file | %s | %s | %s |\n' \
        "$(bm_time "$csv" PrintScheduleToFile_median cpu_time)" \
        "$(bm_time "$csv" PrintScheduleToFile_median real_time)" \
        "$(commas "$(bm "$csv" PrintScheduleToFile_median bytes)")"
    printf '| The same schedule on the screen, to its first page at the prompt | %s | %s | |\n' \
        "$(bm_time "$csv" ScreenReportFirstPage_median cpu_time)" \
        "$(bm_time "$csv" ScreenReportFirstPage_median real_time)"
    echo
}

cancelling() {
    progress "cancel_latency ($CANCEL_RUNS runs for each key)"
    local command=("$build/bench/cancel_latency" -n $CANCEL_RUNS "$build/AMORTA") text
    echo "### Cancelling while the destination takes nothing"
    echo
    show "${command[@]}"
    text=$(run "${command[@]}")
    echo
    echo "| Key ($CANCEL_RUNS runs) | Fastest | Median | Slowest |"
    echo "|---|---|---|---|"
    sed -n 's/^\([^ ]*\) *[0-9]* runs: fastest \(.*\), median \(.*\), slowest \(.*\)$/| \1 | \2 | \3 | \4 |/p' <<< "$text"
    echo
}

csv_against_awk() {
    progress "csv_schedule (two schedules, $CSV_RUNS runs of each program)"
    local command=("$build/bench/csv_schedule" -n $CSV_RUNS "$build/AMORTA" /usr/bin/mawk)
    echo "### A long CSV schedule against awk"
    echo
    show "${command[@]}"
    echo
    echo "awk: $(mawk -W version 2> /dev/null | head -1)."
    echo
    # The benchmark's own line, then its table after a blank line: a row for
    # each program on each schedule.
    run "${command[@]}" | awk '/^\|/ && !table { print ""; table = 1 } { print }'
    echo
}

help_files() {
    progress "help_bench, compare_lhasa.sh"
    cat "${PROSE_SOURCES[@]}" > "$prose"
    local command=(env "HELP_BENCH_TEXT=$prose" "$build/bench/help_bench" --benchmark_format=csv
                   --benchmark_repetitions=$REPETITIONS --benchmark_report_aggregates_only=true) csv
    echo "### Help files"
    echo
    printf '    cat %s > %s\n' "${PROSE_SOURCES[*]}" "$prose"
    show "${command[@]}"
    csv=$(run "${command[@]}")
    echo
    echo "| Case, 65535 bytes of the prose | Time (median of $REPETITIONS) | Throughput |"
    echo "|---|---|---|"
    local name label
    for row in "BM_Expand:expand (decoder alone)" "BM_Helpload:\`helpload\`, file to text, with the progress box" \
               "BM_Compress:pack"; do
        name=${row%%:*} label=${row#*:}
        printf '| %s | %s | %s |\n' "$label" "$(bm_time "$csv" "${name}_median" real_time)" \
            "$(awk -v b="$(bm "$csv" "${name}_median" bytes_per_second)" 'BEGIN { printf "%.1f MiB/s", b / 1048576 }')"
    done
    echo

    local long short
    echo "Instructions (callgrind), the same text from the same bit stream:"
    echo
    show sh bench/compare_lhasa.sh "$build" "$prose" 65535
    show sh bench/compare_lhasa.sh "$build" "$prose" 4096
    long=$(run sh bench/compare_lhasa.sh "$build" "$prose" 65535)
    short=$(run sh bench/compare_lhasa.sh "$build" "$prose" 4096)
    echo
    echo "| Run | Whole process | Decoding |"
    echo "|---|---|---|"
    for row in "65535:$long" "4096:$short"; do
        local size=${row%%:*} text=${row#*:}
        local what="65535 bytes"
        [ "$size" = 4096 ] && what="the first 4096 bytes"
        printf '| `lhasa pq help.lzh`, %s | %s | %s (`lha_decoder_read`) |\n' "$what" \
            "$(commas "$(field "$text" 'lhasa pq')")" "$(commas "$(field "$text" lha_decoder_read)")"
        printf '| `hlxpack -d help.hlx`, %s | %s | %s (`lzhuf::expand`) |\n' "$what" \
            "$(commas "$(field "$text" 'hlxpack -d')")" "$(commas "$(field "$text" 'lzhuf::expand')")"
    done
    echo
    echo "Sizes, whole files (the help file's header included) against \`gzip -9\`, from the 65535-byte run:"
    echo
    echo "| Text | Size | hlxpack | gzip -9 |"
    echo "|---|---|---|---|"
    local line
    local packed gz size
    # "65535 bytes: hlx P bytes (...), gzip -9 G (...)"
    packed=$(field "$long" '65535 bytes: hlx') gz=$(field "$long" 'gzip -9')
    awk -v p="$packed" -v g="$gz" 'BEGIN {
        printf "| the prose above | 65535 | %d (%.1f %%) | %d (%.1f %%) |\n", p, p * 100 / 65535, g, g * 100 / 65535 }'
    # "help/amorta.txt, N bytes: hlx P, gzip -9 G"
    line=$(grep '^help/amorta.txt,' <<< "$long") || fail "no sizes of the shipped help"
    size=$(field "$line" 'help/amorta.txt,') packed=$(field "$line" 'hlx') gz=$(field "$line" 'gzip -9')
    awk -v n="$size" -v p="$packed" -v g="$gz" 'BEGIN {
        printf "| the shipped help (`help/amorta.txt`) | %d | %d (%.1f %%) | %d (%.1f %%) |\n", n, p, p * 100 / n, g, g * 100 / n }'
    echo
}

reader_start() {
    progress "reader_start ($START_RUNS runs of each)"
    local reader=("$build/bench/reader_start" -n $START_RUNS "Using help" "$build/HLPVIEW" AMORTA)
    local yardstick=("$build/bench/reader_start" -n $START_RUNS "A minimal curses" "$build/bench/minimal_curses")
    echo "### The reader's start"
    echo
    show "${reader[@]}"
    show "${yardstick[@]}"
    local a b
    a=$(run "${reader[@]}")
    b=$(run "${yardstick[@]}")
    echo
    echo "| Program ($START_RUNS runs), time to | Fastest | Median | Slowest |"
    echo "|---|---|---|---|"
    local what text
    for row in "\`HLPVIEW AMORTA\`:a" "\`minimal_curses\` (the yardstick):b"; do
        what=${row%:*}
        [ "${row##*:}" = a ] && text=$a || text=$b
        sed -n "s/^\(text on the screen\|first screen complete\) *fastest *\([0-9.]*\) ms *median *\([0-9.]*\) ms *slowest *\([0-9.]*\) ms/| $what, \1 | \2 ms | \3 ms | \4 ms |/p" <<< "$text"
    done
    echo
}

instructions() {
    progress "screen_instructions (under valgrind)"
    echo "### Instructions to the first screen"
    echo
    local rows=("\\e:$build/AMORTA" "\\e:$build/HLPVIEW AMORTA" "q:less README.md" "q:$build/bench/minimal_curses")
    local row keys words
    for row in "${rows[@]}"; do
        read -r -a words <<< "${row#*:}"
        show "$build/bench/screen_instructions" -k "${row%%:*}" "${words[@]}"
    done
    echo
    echo "$(valgrind --version). Start, first screen, the key that leaves, end:"
    echo
    echo "| Program | Instructions |"
    echo "|---|---|"
    for row in "${rows[@]}"; do
        read -r -a words <<< "${row#*:}"
        keys=${row%%:*}
        local text
        text=$(run "$build/bench/screen_instructions" -k "$keys" "${words[@]}")
        printf '| `%s` | %s |\n' "${row#*:}" "$(commas "$(sed -n 's/.*: \([0-9]*\) instructions$/\1/p' <<< "$text")")"
    done
    echo
}

heading() {
    local commit compiler
    if commit=$(git describe --always 2> /dev/null); then
        [ -z "$(git status --porcelain 2> /dev/null)" ] || commit+="+changes"
    else
        commit="(not a git checkout)"
    fi
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
    echo "## Figures"
    echo
    echo "Commit \`$commit\`, $(date -u '+%Y-%m-%d %H:%M') UTC, taken by \`make bench\`"
    echo "(\`bash bench/run.sh $build\`). $(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt"),"
    echo "$("${compiler:-c++}" --version | head -1); $(nproc) processors$(sed -n 's/^model name[^:]*: \(.*\)/, \1/p' /proc/cpuinfo | head -1)."
    echo
}

figures() {
    local start=$SECONDS
    heading
    terminal_output
    idle
    memory
    printing
    cancelling
    csv_against_awk
    help_files
    reader_start
    instructions
    echo "The run took $((SECONDS - start)) s."
    [ ! -e "$failed" ]
}

if figures | tee "$out.partial"; then
    mv "$out.partial" "$out"
    progress "the figures are in $out"
else
    rm -f "$out.partial"
    echo "run.sh: the run failed; no figures written" >&2
    exit 1
fi
