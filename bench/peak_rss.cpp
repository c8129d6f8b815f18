// Peak resident memory of a full-screen program once its first screen is up:
// runs it on a pseudo-terminal (80 x 25, xterm-256color, UTF-8), waits until
// it has drawn and then gone quiet, reads VmHWM from /proc, ends it. With
// -k, the keys are typed once the first screen is up (a backslash before e,
// t or r stands for Esc, Tab or Enter) and the peak is read when the
// program has gone quiet again.
// Usage: peak_rss [-k keys] program [arguments...]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    int arg = 1;
    std::string keys;
    if (argc > 3 && std::strcmp(argv[1], "-k") == 0) {
        keys = key_bytes(argv[2]);
        arg = 3;
    }
    if (arg >= argc) {
        std::fprintf(stderr, "usage: peak_rss [-k keys] program [arguments...]\n");
        return 2;
    }
    int master = -1;
    const pid_t pid = start_on_pty(argv + arg, master);
    if (pid < 0) return 2;
    bool drawn = wait_until_drawn(master);
    if (drawn && !keys.empty())
        drawn = write(master, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size()) && wait_until_drawn(master);
    const long peak = status_kb(pid, "VmHWM"), now = status_kb(pid, "VmRSS");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!drawn || peak < 0) {
        std::fprintf(stderr, "%s did not draw its screen\n", argv[arg]);
        return 1;
    }
    std::printf("%s: peak %ld kB, resident %ld kB\n", argv[arg], peak, now);
    return 0;
}
