// Time from a program's start to its first screen, on a pseudo-terminal
// (80 x 25, xterm-256color, UTF-8): from just before the fork to the read
// that brings a text the first screen shows, and to the last byte before the
// output goes quiet. Runs the program a number of times and prints the
// fastest, the median and the slowest run.
// Usage: reader_start [-n runs] text program [arguments...]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pty_run.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int QUIET_MS = 200;        // no output for this long: the screen is complete
constexpr int START_LIMIT_MS = 10000;

struct Run {
    double text_ms = -1;   // the text arrived
    double last_ms = -1;   // the last byte of the first screen
};

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Run one_run(const std::string& text, char** argv) {
    Run run;
    int master = -1;
    const Clock::time_point start = Clock::now();
    const pid_t pid = start_on_pty(argv, master);
    if (pid < 0) return run;
    std::string seen;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        const int ready = poll(&p, 1, QUIET_MS);
        if (ready <= 0 || ms_since(start) > START_LIMIT_MS) break;
        char buf[8192];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        run.last_ms = ms_since(start);
        if (run.text_ms < 0) {
            seen.append(buf, static_cast<std::size_t>(n));
            if (seen.find(text) != std::string::npos) run.text_ms = run.last_ms;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(master);
    return run;
}

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s fastest %6.2f ms  median %6.2f ms  slowest %6.2f ms\n", what, ms.front(), ms[ms.size() / 2],
                ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 21;
    int arg = 1;
    if (argc > 2 && std::strcmp(argv[1], "-n") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
        arg = 3;
    }
    if (argc - arg < 2) {
        std::fprintf(stderr, "usage: reader_start [-n runs] text program [arguments...]\n");
        return 2;
    }
    const std::string text = argv[arg];
    std::vector<double> text_ms, last_ms;
    for (int i = 0; i < runs; ++i) {
        const Run run = one_run(text, argv + arg + 1);
        if (run.text_ms < 0) {
            std::fprintf(stderr, "%s never showed \"%s\"\n", argv[arg + 1], text.c_str());
            return 1;
        }
        text_ms.push_back(run.text_ms);
        last_ms.push_back(run.last_ms);
    }
    std::printf("%s, %d runs\n", argv[arg + 1], runs);
    report("text on the screen", text_ms);
    report("first screen complete", last_ms);
    return 0;
}
