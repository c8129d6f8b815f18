// What full-screen programs cost while they wait for a key: each runs on a
// pseudo-terminal of its own (80 x 25, xterm-256color, UTF-8), draws its
// first screen and goes quiet; then, over the idle span, its CPU time (from
// /proc/<pid>/schedstat) and its wake-ups (voluntary and involuntary context
// switches from /proc/<pid>/status) are counted. Every program is measured
// in the same run, one after the other, so their figures compare.
// Usage: idle_cost [-s seconds] program [arguments...] [-- program ...]...
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pty_run.h"

namespace {

struct Sample {
    long long cpu_ns = -1;
    long wakeups = -1;
};

Sample sample(pid_t pid) {
    Sample s;
    const std::string dir = "/proc/" + std::to_string(pid) + "/";
    std::ifstream schedstat(dir + "schedstat");
    schedstat >> s.cpu_ns;
    std::ifstream status(dir + "status");
    long total = 0;
    int found = 0;
    for (std::string line; std::getline(status, line);) {
        for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
            if (line.rfind(key, 0) == 0) {
                total += std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
                ++found;
            }
        }
    }
    if (found == 2) s.wakeups = total;
    return s;
}

// Bytes the program wrote while it should have been idle.
long drain(int master) {
    long bytes = 0;
    char buf[4096];
    for (pollfd p{master, POLLIN, 0}; poll(&p, 1, 0) > 0;) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        bytes += n;
    }
    return bytes;
}

bool measure(std::vector<char*> argv, int seconds) {
    argv.push_back(nullptr);
    int master = -1;
    const pid_t pid = start_on_pty(argv.data(), master);
    if (pid < 0) return false;
    const bool drawn = wait_until_drawn(master);
    const Sample before = sample(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Sample after = sample(pid);
    const long written = drain(master);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(master);
    std::string name;
    for (char** a = argv.data(); *a; ++a) name += (name.empty() ? "" : " ") + std::string(*a);
    if (!drawn || before.cpu_ns < 0 || before.wakeups < 0 || after.cpu_ns < 0) {
        std::fprintf(stderr, "%s did not draw its screen\n", name.c_str());
        return false;
    }
    const double cpu_ms = static_cast<double>(after.cpu_ns - before.cpu_ns) / 1e6;
    std::printf("| `%s` | %.2f ms | %.4f %% | %ld | %ld |\n", name.c_str(), cpu_ms,
                cpu_ms / (seconds * 10.0), after.wakeups - before.wakeups, written);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 5;
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "-s") == 0) {
        seconds = std::atoi(argv[i + 1]);
        i += 2;
    }
    if (i >= argc || seconds <= 0) {
        std::fprintf(stderr, "usage: idle_cost [-s seconds] program [arguments...] [-- program ...]...\n");
        return 2;
    }
    std::printf("| Program (%d s idle) | CPU | of a core | Wake-ups | Bytes written |\n|---|---|---|---|---|\n",
                seconds);
    bool all = true;
    std::vector<char*> command;
    for (; i <= argc; ++i) {
        if (i == argc || std::strcmp(argv[i], "--") == 0) {
            if (!command.empty()) all = measure(command, seconds) && all;
            command.clear();
        } else {
            command.push_back(argv[i]);
        }
    }
    return all ? 0 : 1;
}
