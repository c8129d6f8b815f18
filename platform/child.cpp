// Starting a child program and waiting for it, signals and stops passed
// on, and the child's side: knowing that a program of ours runs it. The
// backends hand the terminal over around it (platform_run_program).
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/child.h"
#include "platform/signals.h"

extern char** environ;

namespace {

// The program of ours that runs this one, as the program was told
// (platform_set_caller); 0 for none.
pid_t caller = 0;

int exit_status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// This process's environment, with caller_variable (when not null) naming
// this process in place of whatever it held.
struct ChildEnvironment {
    std::string caller;
    std::vector<char*> entries;
    explicit ChildEnvironment(const char* caller_variable) {
        const std::size_t name = caller_variable ? std::strlen(caller_variable) : 0;
        for (char** e = environ; *e; ++e)
            if (!caller_variable || std::strncmp(*e, caller_variable, name) != 0 || (*e)[name] != '=')
                entries.push_back(*e);
        if (caller_variable) {
            caller = std::string(caller_variable) + "=" + std::to_string(getpid());
            entries.push_back(caller.data());
        }
        entries.push_back(nullptr);
    }
};

}  // namespace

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

namespace {

// How long a fatal signal waits for the child to end before killing it.
constexpr long CHILD_END_MS = 2000;

// The child that has the terminal ends first, restoring it as it goes:
// told with SIGHUP after a hangup, else SIGTERM, and killed when it has not
// ended within CHILD_END_MS.
void end_child(pid_t pid, int sig) {
    kill(pid, sig == SIGHUP ? SIGHUP : SIGTERM);
    kill(pid, SIGCONT);
    if (wait_child(pid, CHILD_END_MS) != CHILD_RUNNING) return;   // ended, or not ours any more
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Waits for the child to end, following its stops, with the fatal signals
// held: one of them ends the child, then this process.
int wait_following(pid_t pid, const sigset_t& waited, int* wait_status) {
    for (;;) {
        const pid_t done = waitpid(pid, wait_status, WUNTRACED | WNOHANG);
        if (done < 0 && errno != EINTR) return errno;
        if (done == pid) {
            if (!WIFSTOPPED(*wait_status)) return 0;
            signals_stop_with_child();
            continue;
        }
        const int sig = sigwaitinfo(&waited, nullptr);   // the child changed, or a fatal signal
        if (sig > 0 && sig != SIGCHLD) {
            end_child(pid, sig);
            signals_end_by(sig);
        }
    }
}

}  // namespace

int spawn_and_wait(const std::string& path, const char* const* argv, const char* caller_variable, int* status) {
    // The child starts with the usual Ctrl-C, Ctrl-\ and Ctrl-Z, whatever
    // this process does with them while it waits. The fatal signals are
    // held from before the start, so none slips past the wait.
    sigset_t waited, old;
    signals_hold_fatal(&waited, &old);
    posix_spawnattr_t attr;
    spawn_defaults(&attr, false);
    ChildEnvironment env(caller_variable);
    pid_t pid = 0;
    const int failed =
        posix_spawn(&pid, path.c_str(), nullptr, &attr, const_cast<char* const*>(argv), env.entries.data());
    posix_spawnattr_destroy(&attr);
    int result = failed, wait_status = 0;
    if (!failed) {
        signals_child(pid);
        result = wait_following(pid, waited, &wait_status);
        signals_child(0);
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    *status = result ? -1 : exit_status(wait_status);
    return result;
}

namespace {

long monotonic_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

}  // namespace

int wait_child(pid_t pid, long ms) {
    const long deadline = monotonic_ms() + ms;
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    int result = CHILD_RUNNING;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (done < 0 && errno != EINTR) {
            result = -1;
            break;
        }
        const long left = deadline - monotonic_ms();
        if (left <= 0) break;
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            poll(&p, 1, static_cast<int>(left));
        } else {   // a kernel without process descriptors
            const timespec pause{0, 5 * 1000000L};
            nanosleep(&pause, nullptr);
        }
    }
    if (pidfd >= 0) close(pidfd);
    return result;
}

void platform_set_caller(pid_t pid) { caller = pid > 0 ? pid : 0; }

bool run_by_caller() { return caller > 0 && caller == getppid(); }

void follow_caller() {
#ifdef __linux__
    if (caller <= 0) return;
    prctl(PR_SET_PDEATHSIG, SIGHUP);
    if (!run_by_caller()) prctl(PR_SET_PDEATHSIG, 0);   // not run by it after all
#endif
}
