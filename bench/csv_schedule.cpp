// A 32,767-period CSV schedule, whole process: AMORTA's command-line mode
// against awk computing and printing the same table in one run. Both write
// into a pipe this program drains; their outputs must be the same bytes.
//
//   csv_schedule [-n RUNS] AMORTA [AWK]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

// 20,000,000.00 at 4 % in 32,767 daily payments, the first year 2024.
const char* const AMORTA_ARGS[] = {"--loan",     "--amount", "20000000", "--rate",   "4",    "--per-year",
                                   "365",        "--payments", "32767",  "--year",   "2024", "--schedule",
                                   "--format",   "csv"};

// The same table in awk: the payment from the annuity formula, each
// period's interest rounded as the calculator rounds (add 0.5000001 and
// cut toward zero), the last payment taking up what is left.
const char* const AWK_PROGRAM = R"(
function money(c,  s) { s = ""; if (c < 0) { s = "-"; c = -c }
    return s sprintf("%d.%02d", int(c / 100), c % 100) }
BEGIN {
    L = 2000000000; r = 4; m = 365; n = 32767; y0 = 2024
    i = r / (m * 100)
    P = int(L * (i / (1 - (1 + i) ^ (-n))) + 0.5000001)
    bal = L
    printf "period,year,period_in_year,payment,interest,principal,balance\r\n"
    for (k = 1; k <= n; k++) {
        it = int(bal * i + 0.5000001)
        pay = P; prin = pay - it; bal -= prin
        if (k == n) { prin += bal; pay += bal; bal = 0 }
        printf "%d,%d,%d,%s,%s,%s,%s\r\n", k, y0 + int((k - 1) / m), (k - 1) % m + 1, \
            money(pay), money(it), money(prin), money(bal)
    }
})";

struct Run {
    double wall_ms, cpu_ms;
    std::string out;
    int status;
};

double ms(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

Run run(const std::vector<std::string>& argv) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) std::exit(3);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(3);
    }
    close(pipe_fds[1]);
    Run r{};
    char buffer[65536];
    for (ssize_t got; (got = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) r.out.append(buffer, got);
    close(pipe_fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.wall_ms = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
    r.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 21, at = 1;
    if (argc > 2 && std::strcmp(argv[1], "-n") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
        at = 3;
    }
    if (argc <= at) {
        std::fprintf(stderr, "usage: %s [-n RUNS] AMORTA [AWK]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> amorta = {argv[at]};
    amorta.insert(amorta.end(), std::begin(AMORTA_ARGS), std::end(AMORTA_ARGS));
    const std::vector<std::string> awk = {argc > at + 1 ? argv[at + 1] : "awk", AWK_PROGRAM};

    std::vector<double> wall[2], cpu[2];
    std::string outputs[2];
    for (int k = 0; k < runs; ++k) {
        for (int which = 0; which < 2; ++which) {  // side by side, turn about
            const Run r = run(which == 0 ? amorta : awk);
            if (r.status != 0) {
                std::fprintf(stderr, "%s ended with status %d\n", which == 0 ? "AMORTA" : "awk", r.status);
                return 1;
            }
            wall[which].push_back(r.wall_ms);
            cpu[which].push_back(r.cpu_ms);
            outputs[which] = r.out;
        }
    }
    if (outputs[0] != outputs[1]) {
        std::fprintf(stderr, "the two tables differ (%zu and %zu bytes)\n", outputs[0].size(), outputs[1].size());
        return 1;
    }
    std::printf("32,767-period CSV schedule, %zu bytes, the same from both; median of %d runs\n",
                outputs[0].size(), runs);
    std::printf("| Program | Wall | CPU |\n|---|---|---|\n");
    const char* names[2] = {"AMORTA --loan ... --schedule --format csv", "awk, the same table"};
    for (int which = 0; which < 2; ++which)
        std::printf("| %s | %.2f ms | %.2f ms |\n", names[which], median(wall[which]), median(cpu[which]));
    return 0;
}
