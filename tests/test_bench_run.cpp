// bench/run.sh, which make bench runs: the figures it writes are the ones
// the benchmarks printed, each table after the command that gave it, and a
// failed benchmark leaves no figures behind. It runs here in a copy of the
// source tree (a git repository of its own) whose build directory holds
// stand-ins for the benchmarks, each printing output in its benchmark's
// form with figures of the test's choosing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// The stand-ins' outputs. The figures are chosen so that each can only
// come from its own line: no two are alike.
const char* const TERMINAL_BENCH = R"SH(#!/bin/sh
echo 'name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,label,error_occurred,error_message,"bytes","bytes_per_cell","changed_cells"'
echo '"one_changed_cell",3582,52336.8,19975.8,ns,,,,,,31,31,1'
echo '"ten_characters_typed",356,513047,197714,ns,,,,,,26.9972,2.69972,10'
if [ "$COLORTERM" = truecolor ]; then repaint=6001; else repaint=4315; fi
echo "\"full_repaint\",610,177478,113837,ns,,,,,,$repaint,$(echo "$repaint" | awk '{print $1 / 2000}'),2000"
echo '"window_moved_a_row",4544,48481.1,27801.6,ns,,,,,,265,0.412,643'
echo '"window_moved_a_row_curses/real_time",1,200.682,0.133599,ms,,,,,,292.5,0.455,642'
)SH";

const char* const IDLE_COST = R"SH(#!/bin/sh
echo '| Program (5 s idle) | CPU | of a core | Wake-ups | Bytes written |'
echo '|---|---|---|---|---|'
echo "| \`$1\` | 0.00 ms | 0.0000 % | 0 | 0 |"
)SH";

// The runs of each program go round seven different peaks, so that the
// median of any multiple of seven runs is the fourth of them sorted;
// minimal_curses gives 2500 every time. With -k
// it prints the schedule the keys ask for, unless NO_SCHEDULE is set.
const char* const PEAK_RSS = R"SH(#!/bin/sh
if [ "$1" = -k ]; then
    shift 2
    [ -n "${NO_SCHEDULE:-}" ] || printf '     360    2057  12    751.27    5.13    746.14    .00\n' > sched.txt
    set -- schedule
fi
counter="$STANDIN_STATE/peak-$(basename "$1")"
echo x >> "$counter"
run=$(( ($(wc -l < "$counter") - 1) % 7 + 1 ))
case $(basename "$1") in
    minimal_curses) peak=2500 ;;
    AMORTA) peak=$(echo 3100 2900 3000 3050 2950 3020 2990 | cut -d' ' -f"$run") ;;
    schedule) peak=$(echo 3300 3400 3200 3250 3350 3500 3150 | cut -d' ' -f"$run") ;;
    *) peak=$(echo 2700 2800 2750 2760 2740 2600 2900 | cut -d' ' -f"$run") ;;
esac
echo "$1: peak $peak kB, resident $peak kB"
)SH";

const char* const PRINT_BENCH = R"SH(#!/bin/sh
[ -z "${PRINT_BENCH_FAILS:-}" ] || { echo "print_bench: the dialog never came" >&2; exit 1; }
echo 'name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,label,error_occurred,error_message,"bytes"'
echo '"PrintScheduleToFile_mean",5,434.313,324.975,us,,,,,,84354'
echo '"PrintScheduleToFile_median",5,473.9,333.2,us,,,,,,84354'
echo '"ScreenReportFirstPage_median",5,320.4,312.9,us,,,,,,'
)SH";

const char* const CANCEL_LATENCY = R"SH(#!/bin/sh
echo 'Esc     10 runs: fastest 25.2 ms, median 25.6 ms, slowest 29.3 ms'
echo 'Ctrl-C  10 runs: fastest 0.1 ms, median 0.3 ms, slowest 0.2 ms'
)SH";

const char* const CSV_SCHEDULE = R"SH(#!/bin/sh
echo '32,767-period CSV schedules, daily 1641042 bytes and weekly dated 2244839 bytes, each the same from both; median of 21 runs'
echo '| Program | Wall | CPU |'
echo '|---|---|---|'
echo '| AMORTA --loan ... --schedule --format csv | 5.53 ms | 5.41 ms |'
echo '| awk, the same table | 30.17 ms | 30.06 ms |'
echo '| AMORTA --loan ... --start ... --day-count actual/365, 100 --rate-change | 11.82 ms | 8.37 ms |'
echo '| awk, the same table | 45.95 ms | 40.88 ms |'
)SH";

const char* const HELP_BENCH = R"SH(#!/bin/sh
[ -s "$HELP_BENCH_TEXT" ] || exit 1
echo 'name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,label,error_occurred,error_message,"packed_bytes"'
echo '"BM_Expand_median",5,573.4,570,us,114400000,,,,,24000'
echo '"BM_Helpload_median",5,1597,590,us,104700000,,,,,'
echo '"BM_Compress_median",5,2.3,2.2,ms,28400000,,,,,'
)SH";

const char* const COMPARE_LHASA = R"SH(#!/bin/sh
echo 'both expand the text: lhasa t and lhasa pq, hlxpack -d'
if [ "$3" = 65535 ]; then
    echo 'instructions, whole run: lhasa pq 11957187, hlxpack -d 5061245'
    echo 'instructions, decoding:  lha_decoder_read 11,641,444, lzhuf::expand 4,839,603'
else
    echo 'instructions, whole run: lhasa pq 1288258, hlxpack -d 654440'
    echo 'instructions, decoding:  lha_decoder_read 1,002,335, lzhuf::expand 495,137'
fi
echo "$3 bytes: hlx 24541 bytes (374 per mille), gzip -9 18916 (288 per mille)"
echo 'help/amorta.txt, 20122 bytes: hlx 7690, gzip -9 7247'
)SH";

const char* const READER_START = R"SH(#!/bin/sh
echo "$4, 21 runs"
echo 'text on the screen           fastest   1.82 ms  median   2.10 ms  slowest   2.35 ms'
echo 'first screen complete        fastest   1.90 ms  median   2.20 ms  slowest   2.45 ms'
)SH";

const char* const SCREEN_INSTRUCTIONS = R"SH(#!/bin/sh
shift 2
case $1 in
    *AMORTA) n=3526554 ;;
    *HLPVIEW) n=5193821 ;;
    less) n=1588696 ;;
    *) n=3701737 ;;
esac
echo "$*: $n instructions"
)SH";

class BenchRun : public ::testing::Test {
protected:
    TempDir tree, state;
    int runs = 0;

    void SetUp() override {
        if (program_on_path("git").empty() || program_on_path("bash").empty())
            GTEST_SKIP() << "git and bash are needed";
        ASSERT_EQ(run_program({"/bin/mkdir", "-p", tree.file("bench"), tree.file("build/bench"), state.file("bin")})
                      .status,
                  0);
        tree.write("bench/run.sh", read_file(BENCH_RUN_SCRIPT));
        tree.write("README.md", "The calculator.\n");
        tree.write(".gitignore", "/build*/\n");
        write_script(tree.file("bench/compare_lhasa.sh"), COMPARE_LHASA);
        tree.write("build/CMakeCache.txt",
                   "CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\nCMAKE_CXX_COMPILER:FILEPATH=" + state.file("bin/cxx") + "\n");
        write_script(state.file("bin/cxx"), "#!/bin/sh\necho 'c++ (the stand-in) 9.9'\n");
        write_script(state.file("bin/mawk"), "#!/bin/sh\necho 'mawk 0.0 stand-in'\n");
        write_script(state.file("bin/valgrind"), "#!/bin/sh\necho 'valgrind-0.0'\n");
        const struct {
            const char* name;
            const char* script;
        } programs[] = {{"terminal_bench", TERMINAL_BENCH}, {"idle_cost", IDLE_COST},
                        {"peak_rss", PEAK_RSS},             {"print_bench", PRINT_BENCH},
                        {"cancel_latency", CANCEL_LATENCY}, {"csv_schedule", CSV_SCHEDULE},
                        {"help_bench", HELP_BENCH},         {"reader_start", READER_START},
                        {"screen_instructions", SCREEN_INSTRUCTIONS}};
        for (const auto& p : programs) write_script(tree.file("build/bench/") + p.name, p.script);
        git({"init", "-q"});
        git({"add", "-A"});
        git({"-c", "user.name=Bench", "-c", "user.email=bench@example.org", "commit", "-q", "-m", "The tree"});
    }

    ProgramRun git(std::vector<std::string> args) {
        args.insert(args.begin(), {program_on_path("git"), "-C", tree.path});
        ProgramRun run = run_program(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run;
    }

    ProgramRun bench(const std::vector<std::string>& environment = {}) {
        // The stand-ins count their calls afresh in each run.
        const std::string counters = state.file("run" + std::to_string(++runs));
        EXPECT_EQ(run_program({"/bin/mkdir", counters}).status, 0);
        std::vector<std::string> env = {"PATH=" + state.file("bin") + ":/usr/bin:/bin", "STANDIN_STATE=" + counters};
        env.insert(env.end(), environment.begin(), environment.end());
        return run_program({program_on_path("bash"), tree.file("bench/run.sh"), "build"}, env, 60);
    }
};

// Each line the figures must hold, as the stand-ins' outputs give it.
TEST_F(BenchRun, EveryFigureIsTheOneItsBenchmarkPrinted) {
    const ProgramRun run = bench();
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string figures = read_file(tree.file("build/bench-figures.md"));
    EXPECT_EQ(figures, run.out);
    const char* const lines[] = {
        "| One changed cell, cursor elsewhere | 31 | 1 | 31.00 |",
        "| Ten characters typed into a field (cursor follows) | 27.0 | 10 | 2.70 |",
        "| Full repaint | 4315 | 2000 | 2.16 |",
        "| Full repaint in direct colour (`COLORTERM=truecolor`) | 6001 | 2000 | 3.00 |",
        "| The calculator's window moved a row down or up | 265 | 643 | 0.41 |",
        "| The same move in `minimal_curses` | 292.5 | 642 | 0.46 |",
        "| `build/AMORTA` | 0.00 ms | 0.0000 % | 0 | 0 |",
        // The medians of seven runs, against the yardstick's 2500 kB.
        "| `AMORTA` at its entry screen | 3,000 kB | 1.20 times, +500 kB |",
        "| `AMORTA` after printing the 360-period schedule to a file | 3,300 kB | 1.32 times, +800 kB |",
        "| `HLPVIEW AMORTA` at the index | 2,750 kB | 1.10 times, +250 kB |",
        "| `minimal_curses` (the yardstick) | 2,500 kB | |",
        "| One compute with the 999-period schedule printed to a file | 333 us | 474 us | 84,354 |",
        "| The same schedule on the screen, to its first page at the prompt | 313 us | 320 us | |",
        "| Esc | 25.2 ms | 25.6 ms | 29.3 ms |",
        "| Ctrl-C | 0.1 ms | 0.3 ms | 0.2 ms |",
        "awk: mawk 0.0 stand-in.",
        "| AMORTA --loan ... --schedule --format csv | 5.53 ms | 5.41 ms |",
        "| AMORTA --loan ... --start ... --day-count actual/365, 100 --rate-change | 11.82 ms | 8.37 ms |",
        "| expand (decoder alone) | 573 us | 109.1 MiB/s |",
        "| `helpload`, file to text, with the progress box | 1.60 ms | 99.8 MiB/s |",
        "| pack | 2.30 ms | 27.1 MiB/s |",
        "| `lhasa pq help.lzh`, 65535 bytes | 11,957,187 | 11,641,444 (`lha_decoder_read`) |",
        "| `hlxpack -d help.hlx`, the first 4096 bytes | 654,440 | 495,137 (`lzhuf::expand`) |",
        "| the prose above | 65535 | 24541 (37.4 %) | 18916 (28.9 %) |",
        "| the shipped help (`help/amorta.txt`) | 20122 | 7690 (38.2 %) | 7247 (36.0 %) |",
        "| `HLPVIEW AMORTA`, first screen complete | 1.90 ms | 2.20 ms | 2.45 ms |",
        "| `minimal_curses` (the yardstick), text on the screen | 1.82 ms | 2.10 ms | 2.35 ms |",
        "| `build/HLPVIEW AMORTA` | 5,193,821 |",
        "| `less README.md` | 1,588,696 |",
        "valgrind-0.0. Start, first screen, the key that leaves, end:",
        "RelWithDebInfo,\nc++ (the stand-in) 9.9;",
    };
    for (const char* line : lines) EXPECT_NE(figures.find(line), std::string::npos) << line << "\n" << figures;
    const std::string commit = git({"rev-parse", "--short", "HEAD"}).out;
    EXPECT_NE(figures.find("Commit `" + commit.substr(0, commit.size() - 1) + "`, "), std::string::npos) << figures;
    EXPECT_EQ(figures.find("+changes"), std::string::npos) << figures;
}

TEST_F(BenchRun, EachTableComesAfterTheCommandThatGaveIt) {
    const ProgramRun run = bench();
    ASSERT_EQ(run.status, 0) << run.err;
    const struct {
        const char* command;
        const char* row;
    } pairs[] = {
        {"    build/bench/terminal_bench --benchmark_format=csv", "| One changed cell"},
        {"    (cd build/bench-work && ../bench/peak_rss -k '100000.00\\t\\t\\t3608.25\\eOQ\\e[19~\\r\\t\\t\\t\\tsched.txt"
         "\\eOQ' ../AMORTA)",
         "| `AMORTA` after printing"},
        {"    build/bench/cancel_latency -n 10 build/AMORTA", "| Esc |"},
        {"    sh bench/compare_lhasa.sh build build/bench-prose.txt 4096", "| `lhasa pq help.lzh`"},
        {"    build/bench/reader_start -n 21 'Using help' build/HLPVIEW AMORTA", "| `HLPVIEW AMORTA`, text"},
        {"    build/bench/screen_instructions -k '\\e' build/HLPVIEW AMORTA", "| `build/AMORTA` | 3,526,554 |"},
    };
    std::size_t previous_row = 0;
    for (const auto& p : pairs) {
        const std::size_t command = run.out.find(p.command), row = run.out.find(p.row);
        ASSERT_NE(command, std::string::npos) << p.command << "\n" << run.out;
        ASSERT_NE(row, std::string::npos) << p.row;
        EXPECT_LT(command, row) << p.command;
        EXPECT_LT(previous_row, command) << p.command << " comes before the table above it";
        previous_row = row;
    }
}

TEST_F(BenchRun, AChangedTreeIsMarked) {
    tree.write("README.md", "The calculator, changed.\n");
    const ProgramRun run = bench();
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string commit = git({"rev-parse", "--short", "HEAD"}).out;
    EXPECT_NE(run.out.find("Commit `" + commit.substr(0, commit.size() - 1) + "+changes`, "), std::string::npos)
        << run.out;
}

// A benchmark that fails, or keys that did not print the schedule whose
// memory is measured: the run stops with the reason, and no figures file
// is left, not even a part of one.
TEST_F(BenchRun, AFailureLeavesNoFigures) {
    const struct {
        const char* environment;
        const char* reason;
    } cases[] = {
        {"PRINT_BENCH_FAILS=1", "print_bench: the dialog never came"},
        {"NO_SCHEDULE=1", "the keys did not print the 360-period schedule"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        const ProgramRun run = bench({c.environment});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("no figures written"), std::string::npos) << run.err;
        EXPECT_FALSE(file_exists(tree.file("build/bench-figures.md")));
        EXPECT_FALSE(file_exists(tree.file("build/bench-figures.md.partial")));
    }
}

}  // namespace
