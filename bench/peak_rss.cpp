// Peak resident memory of a full-screen program once its first screen is up:
// runs it on a pseudo-terminal (80 x 25, xterm-256color, UTF-8), waits until
// it has drawn and then gone quiet, reads VmHWM from /proc, ends it.
// Usage: peak_rss program [arguments...]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "pty_run.h"

namespace {

// A line of /proc/pid/status such as "VmHWM:    2345 kB", in kB; -1 if absent.
long status_kb(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: peak_rss program [arguments...]\n");
        return 2;
    }
    int master = -1;
    const pid_t pid = start_on_pty(argv + 1, master);
    if (pid < 0) return 2;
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
