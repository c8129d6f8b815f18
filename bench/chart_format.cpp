// The chart as text (--format chart), whole process, into a pipe: a
// 360-period loan, a 32,767-period one, and the same with extra payments,
// whose chart walks the plain loan beside it; against the same process
// printing the 32,767-period loan's summary alone (the start, the solve and
// one walk), the cost every format pays. Each chart must come out the same
// in every run, 24 lines of 80 columns, in block characters (LC_ALL is set
// to C.UTF-8 for the runs).
//
//   chart_format [-n RUNS] AMORTA
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pipe_run.h"

namespace {

struct Case {
    const char* title;
    std::vector<std::string> args;
    std::vector<double> wall, cpu;
    std::string out;
};

const std::vector<std::string> MONTHLY = {"--loan", "--amount", "250000", "--rate", "6.5", "--payments", "360",
                                          "--year", "2026"};
const std::vector<std::string> DAILY = {"--loan",     "--amount", "20000000", "--rate", "4", "--per-year", "365",
                                        "--payments", "32767",    "--year",   "2024"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// Lines, each of at most 80 characters (UTF-8 counted as characters).
bool chart_shaped(const std::string& out) {
    int lines = 0, width = 0;
    for (unsigned char ch : out) {
        if (ch == '\n') {
            ++lines;
            width = 0;
        } else if ((ch & 0xC0) != 0x80 && ++width > 80) {
            return false;
        }
    }
    return lines == 24 && width == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto [runs, at] = read_runs(argc, argv);
    if (argc <= at) {
        std::fprintf(stderr, "usage: %s [-n RUNS] AMORTA\n", argv[0]);
        return 2;
    }
    const std::string program = argv[at];
    setenv("LC_ALL", "C.UTF-8", 1);
    Case cases[] = {
        {"AMORTA --loan ... --payments 360 --format chart", with(MONTHLY, {"--format", "chart"}), {}, {}, {}},
        {"AMORTA --loan ... --payments 32767 --format chart", with(DAILY, {"--format", "chart"}), {}, {}, {}},
        {"the same with --extra 100@1-10000 (two walks)", with(DAILY, {"--extra", "100@1-10000", "--format", "chart"}),
         {}, {}, {}},
        {"AMORTA --loan ... --payments 32767 --format csv (the summary)", with(DAILY, {"--format", "csv"}), {}, {}, {}},
    };
    for (Case& c : cases) c.args.insert(c.args.begin(), program);
    for (int k = 0; k < runs; ++k) {
        for (Case& c : cases) {  // turn about
            const Run r = run(c.args);
            if (r.status != 0) {
                std::fprintf(stderr, "%s ended with status %d\n", c.title, r.status);
                return 1;
            }
            if (k > 0 && r.out != c.out) {
                std::fprintf(stderr, "%s: another output in run %d\n", c.title, k + 1);
                return 1;
            }
            c.out = r.out;
            c.wall.push_back(r.wall_ms);
            c.cpu.push_back(r.cpu_ms);
        }
    }
    for (size_t k = 0; k < 3; ++k) {
        if (!chart_shaped(cases[k].out)) {
            std::fprintf(stderr, "%s: not 24 lines of 80 columns:\n%s", cases[k].title, cases[k].out.c_str());
            return 1;
        }
    }
    std::printf("Charts of 80 x 24 into a pipe, %zu, %zu and %zu bytes; median of %d runs\n", cases[0].out.size(),
                cases[1].out.size(), cases[2].out.size(), runs);
    std::printf("| Program | Wall | CPU |\n|---|---|---|\n");
    for (const Case& c : cases) std::printf("| %s | %.2f ms | %.2f ms |\n", c.title, median(c.wall), median(c.cpu));
    return 0;
}
