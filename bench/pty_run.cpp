#include "pty_run.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {
constexpr auto START_LIMIT = std::chrono::seconds(10);
}

pid_t start_on_pty(char* const argv[], int& master) {
    winsize size{25, 80, 0, 0};
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

bool wait_until_drawn(int master, int quiet_ms) { return read_until_quiet(master, quiet_ms) > 0; }

long read_until_quiet(int master, int quiet_ms) {
    long bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        pollfd p{master, POLLIN, 0};
        const int ready = poll(&p, 1, quiet_ms);
        if (ready == 0 && bytes > 0) return bytes;
        if (ready < 0) return -1;
        if (ready > 0) {
            char buf[4096];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) return -1;
            bytes += n;
        }
        if (std::chrono::steady_clock::now() - start > START_LIMIT) return -1;
    }
}

std::string key_bytes(const char* text) {
    std::string bytes;
    for (const char* c = text; *c; ++c) {
        if (*c != '\\' || !c[1]) {
            bytes += *c;
            continue;
        }
        switch (*++c) {
            case 'e': bytes += '\033'; break;
            case 't': bytes += '\t'; break;
            case 'r': bytes += '\r'; break;
            default: bytes += *c; break;
        }
    }
    return bytes;
}
