// How long a cancel takes while a report's destination takes nothing: the
// calculator, on a pseudo-terminal (80 x 25, xterm-256color, UTF-8), prints
// a 999-period schedule to a named pipe whose reader holds it open and
// reads nothing; once the pipe is full and the busy text shows, the key is
// typed and the time runs until "Print Cancelled" arrives. Esc and Ctrl-C,
// a number of runs each; prints the fastest, the median and the slowest.
// Usage: cancel_latency [-n runs] path-of-AMORTA
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pty_run.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int STEP_LIMIT_MS = 10000;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads the program's output until text has come; false after the limit.
bool wait_for(int master, std::string& seen, const std::string& text) {
    const Clock::time_point start = Clock::now();
    while (seen.find(text) == std::string::npos) {
        if (ms_since(start) > STEP_LIMIT_MS) return false;
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) return false;
        seen.append(buf, static_cast<std::size_t>(n));
    }
    seen.clear();
    return true;
}

void type(int master, const std::string& keys) {
    if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::perror("write");
}

// One run: the time from the key to "Print Cancelled", or -1.
double one_run(char* program, const std::string& key) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "amorta-cancel-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    const std::string fifo = (dir / "PIPE").string();
    mkfifo(fifo.c_str(), 0600);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    fcntl(reader, F_SETPIPE_SZ, 4096);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    char* argv[] = {program, nullptr};
    int master = -1;
    const pid_t pid = start_on_pty(argv, master);
    std::filesystem::current_path(before);
    double ms = -1;
    std::string seen;
    // Each step waits for the screen it leads to, so that no key is read
    // together with the next one.
    const bool ready = pid > 0 && wait_for(master, seen, "Press F1 for help") &&
                       (type(master, "100000.00\t\t\t999"), wait_for(master, seen, "999")) &&
                       (type(master, "8.25"), wait_for(master, seen, "8.25")) &&
                       (type(master, "\033[19~"), wait_for(master, seen, "Print Format Desired")) &&
                       (type(master, "A"), wait_for(master, seen, "Enter Print Data")) &&
                       (type(master, "\t\t\t\t\x19PIPE"), wait_for(master, seen, "PIPE")) &&
                       (type(master, "\033OQ"), wait_for(master, seen, "Writing Report"));
    pollfd full{reader, POLLIN, 0};
    if (ready && poll(&full, 1, STEP_LIMIT_MS) == 1) {
        const Clock::time_point start = Clock::now();
        type(master, key);
        if (wait_for(master, seen, "Print Cancelled")) ms = ms_since(start);
    }
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(master);
    }
    close(reader);
    std::filesystem::remove_all(dir);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-n") == 0) {
        runs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc || runs < 1) {
        std::fprintf(stderr, "usage: cancel_latency [-n runs] path-of-AMORTA\n");
        return 2;
    }
    const struct {
        const char* name;
        const char* key;
    } keys[] = {{"Esc", "\033"}, {"Ctrl-C", "\003"}};
    // Absolute: the program starts in a directory of its own.
    std::string program = std::filesystem::absolute(argv[first]).string();
    for (const auto& k : keys) {
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            const double ms = one_run(program.data(), k.key);
            if (ms < 0) {
                std::fprintf(stderr, "%s: run %d did not get to \"Print Cancelled\"\n", k.name, r + 1);
                return 1;
            }
            times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-7s %d runs: fastest %.1f ms, median %.1f ms, slowest %.1f ms\n", k.name, runs, times.front(),
                    times[times.size() / 2], times.back());
    }
    return 0;
}
