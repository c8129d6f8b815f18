// Running a child program with the terminal handed over to it: a command
// through the shell, or a program started directly with its arguments.
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/child.h"
#include "platform/backend.h"
#include "platform/signals.h"
#include "platform/terminal.h"

extern char** environ;

namespace {

int exit_status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// A regular file this process may run (a directory passes access's test).
bool executable(const std::string& path) {
    struct stat st{};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

int terminal_run_command(const char* command) {
    terminal_leave();
    signals_child(true);
    int status = std::system(command);
    signals_child(false);
    terminal_enter();
    return status == -1 ? -1 : exit_status(status);
}

std::string find_program(const char* name) {
    if (!name || !*name) return "";
    if (std::strchr(name, '/')) return executable(name) ? name : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (executable(candidate)) return candidate;
        start = end + 1;
    }
    return "";
}

void spawn_defaults(posix_spawnattr_t* attr, bool own_group) {
    posix_spawnattr_init(attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGCONT, SIGCHLD})
        sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(attr, &defaults);
    posix_spawnattr_setsigmask(attr, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (own_group) {
        posix_spawnattr_setpgroup(attr, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(attr, flags);
}

int spawn_and_wait(const std::string& path, const char* const* argv) {
    // The child starts with the usual Ctrl-C, Ctrl-\ and Ctrl-Z, whatever
    // this process does with them while it waits.
    posix_spawnattr_t attr;
    spawn_defaults(&attr, false);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), nullptr, &attr, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attr);
    if (failed) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return exit_status(status);
}

int terminal_run_program(const std::string& path, const char* const* argv) {
    terminal_leave();
    signals_child(true);
    const int status = spawn_and_wait(path, argv);
    signals_child(false);
    terminal_enter();
    return status;
}

int platform_run_program(const char* const* argv) {
    std::fflush(nullptr);
    const std::string path = find_program(argv[0]);
    if (path.empty()) return -1;  // nothing to run: the terminal stays as it is
    return current_backend()->run_program(path, argv);
}
