// Peak resident memory of a full-screen program once its first screen is up:
// runs it on a pseudo-terminal (80 x 25, xterm-256color, UTF-8), waits until
// it has drawn and then gone quiet, reads VmHWM from /proc, ends it.
// Usage: peak_rss program [arguments...]
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <string>

namespace {

constexpr int QUIET_MS = 500;      // no output for this long: the screen is up
constexpr int START_LIMIT_MS = 10000;

// A line of /proc/pid/status such as "VmHWM:    2345 kB", in kB; -1 if absent.
long status_kb(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

// Reads the program's output until it has written something and then been
// quiet for QUIET_MS. False when it never drew or the terminal closed.
bool wait_until_drawn(int master) {
    long bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        pollfd p{master, POLLIN, 0};
        const int ready = poll(&p, 1, QUIET_MS);
        if (ready == 0 && bytes > 0) return true;
        if (ready < 0) return false;
        if (ready > 0) {
            char buf[4096];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) return false;
            bytes += n;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(START_LIMIT_MS)) return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: peak_rss program [arguments...]\n");
        return 2;
    }
    int master = -1;
    winsize size{25, 80, 0, 0};
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return 2;
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    const bool drawn = wait_until_drawn(master);
    const long peak = status_kb(pid, "VmHWM"), now = status_kb(pid, "VmRSS");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!drawn || peak < 0) {
        std::fprintf(stderr, "%s did not draw its screen\n", argv[1]);
        return 1;
    }
    std::printf("%s: peak %ld kB, resident %ld kB\n", argv[1], peak, now);
    return 0;
}
