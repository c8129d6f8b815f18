// The SVG (--format svg) and the web page (--format html) of the
// command-line mode, whole process from the spawn to its exit, for a
// 30-year monthly loan and a 32,767-period daily one; each output drained
// from a pipe. It fails when a run fails, when an SVG reaches 100 KB, or
// when the median page of the long loan takes a second or more.
//
//   web_formats [-n RUNS] AMORTA
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pipe_run.h"

namespace {

struct Loan {
    const char* title;
    std::vector<std::string> args;
};

const Loan LOANS[] = {
    // 250,000.00 at 6.5 % over 30 years with extra payments for ten years
    // and a rate change after five: both balances and a marker drawn.
    {"360 monthly periods, extras and a rate change",
     {"--loan", "--amount", "250000", "--rate", "6.5", "--payments", "360", "--extra", "200@13-120", "--rate-change",
      "7.5@61", "--start", "2025-02-01"}},
    // 20,000,000.00 at 4 % in 32,767 daily payments, as the CSV benchmark.
    {"32,767 daily periods",
     {"--loan", "--amount", "20000000", "--rate", "4", "--per-year", "365", "--payments", "32767", "--year", "2024"}},
};

const char* const FORMATS[] = {"svg", "html"};

constexpr std::size_t SVG_LIMIT = 100 * 1024;
constexpr double LONG_PAGE_LIMIT_MS = 1000;

}  // namespace

int main(int argc, char** argv) {
    const auto [runs, at] = read_runs(argc, argv);
    if (argc <= at) {
        std::fprintf(stderr, "usage: %s [-n RUNS] AMORTA\n", argv[0]);
        return 2;
    }
    std::printf("The SVG and the web page, whole process; median of %d runs\n\n", runs);
    std::printf("| Loan | Format | Bytes | Wall | CPU |\n|---|---|---|---|---|\n");
    bool failed = false;
    for (const Loan& loan : LOANS) {
        for (const char* format : FORMATS) {
            std::vector<std::string> command = {argv[at]};
            command.insert(command.end(), loan.args.begin(), loan.args.end());
            command.insert(command.end(), {"--format", format});
            std::vector<double> wall, cpu;
            std::size_t bytes = 0;
            for (int k = 0; k < runs; ++k) {
                const Run r = run(command);
                if (r.status != 0) {
                    std::fprintf(stderr, "AMORTA --format %s ended with status %d\n", format, r.status);
                    return 1;
                }
                wall.push_back(r.wall_ms);
                cpu.push_back(r.cpu_ms);
                bytes = r.out.size();
            }
            const double wall_ms = median(wall);
            std::printf("| %s | %s | %zu | %.2f ms | %.2f ms |\n", loan.title, format, bytes, wall_ms, median(cpu));
            if (std::strcmp(format, "svg") == 0 && bytes >= SVG_LIMIT) {
                std::fprintf(stderr, "%s: the SVG is %zu bytes, not under %zu\n", loan.title, bytes, SVG_LIMIT);
                failed = true;
            }
            if (&loan == &LOANS[1] && std::strcmp(format, "html") == 0 && wall_ms >= LONG_PAGE_LIMIT_MS) {
                std::fprintf(stderr, "%s: the page took %.0f ms, not under %.0f\n", loan.title, wall_ms,
                             LONG_PAGE_LIMIT_MS);
                failed = true;
            }
        }
    }
    return failed ? 1 : 0;
}
