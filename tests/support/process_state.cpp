#include "support/process_state.h"

#include <dirent.h>
#include <sys/syscall.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr uint64_t NO_LIMIT_INT = 0xffffffff;   // a timeout of -1 as the kernel shows an int

struct Task {
    pid_t pid;
    char state;       // R running, S sleeping, T stopped, Z zombie, ...
    pid_t group;
};

// "pid (name) state ppid pgrp ..."; the name may hold blanks and brackets.
bool read_task(pid_t pid, Task& task) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(line.substr(close + 1));
    pid_t parent = 0;
    task.pid = pid;
    return static_cast<bool>(rest >> task.state >> parent >> task.group);
}

std::vector<Task> group_tasks(pid_t pgid) {
    std::vector<Task> tasks;
    DIR* proc = opendir("/proc");
    if (!proc) return tasks;
    while (dirent* e = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        Task task{};
        if (*end == '\0' && pid > 0 && read_task(static_cast<pid_t>(pid), task) && task.group == pgid)
            tasks.push_back(task);
    }
    closedir(proc);
    return tasks;
}

// The system call the process sleeps in and its arguments; false while it
// runs or when the kernel does not say.
bool current_call(pid_t pid, long& number, uint64_t args[6]) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::string first;
    if (!(in >> first) || first == "running") return false;
    number = std::strtol(first.c_str(), nullptr, 10);
    for (int i = 0; i < 6; ++i) {
        std::string word;
        if (!(in >> word)) return false;
        args[i] = std::strtoull(word.c_str(), nullptr, 16);
    }
    return number >= 0;
}

bool untimed_wait(long call, const uint64_t* a) {
    switch (call) {
        case SYS_read:
        case SYS_readv:
        case SYS_wait4:
        case SYS_waitid:
        case SYS_rt_sigsuspend:
            return true;
        case SYS_ppoll:
            return a[2] == 0;
        case SYS_rt_sigtimedwait:   // sigwaitinfo: no time limit
            return a[2] == 0;
        case SYS_pselect6:
            return a[4] == 0;
        case SYS_epoll_pwait:
            return (a[3] & NO_LIMIT_INT) == NO_LIMIT_INT;
#ifdef SYS_poll
        case SYS_poll:
            return (a[2] & NO_LIMIT_INT) == NO_LIMIT_INT;
#endif
#ifdef SYS_select
        case SYS_select:
            return a[4] == 0;
#endif
#ifdef SYS_pause
        case SYS_pause:
            return true;
#endif
#ifdef SYS_epoll_wait
        case SYS_epoll_wait:
            return (a[3] & NO_LIMIT_INT) == NO_LIMIT_INT;
#endif
        default:
            return false;
    }
}

}  // namespace

bool group_idle(pid_t pgid, std::string* why) {
    const std::vector<Task> tasks = group_tasks(pgid);
    if (tasks.empty()) {
        if (why) *why = "no process is left in group " + std::to_string(pgid);
        return false;
    }
    for (const Task& t : tasks) {
        long call = -1;
        uint64_t args[6] = {};
        if (t.state == 'S' && current_call(t.pid, call, args) && untimed_wait(call, args)) continue;
        if (why)
            *why = "process " + std::to_string(t.pid) + " is in state " + t.state +
                   (call >= 0 ? ", system call " + std::to_string(call) : std::string());
        return false;
    }
    return true;
}

bool group_exists(pid_t pgid) { return !group_tasks(pgid).empty(); }

bool blocked_writing(pid_t pid) {
    Task t{};
    long call = -1;
    uint64_t args[6] = {};
    return read_task(pid, t) && (t.state == 'S' || t.state == 'D') && current_call(pid, call, args) &&
           (call == SYS_write || call == SYS_writev);
}

bool sleeping_in_call(pid_t pid) {
    Task t{};
    long call = -1;
    uint64_t args[6] = {};
    return read_task(pid, t) && t.state == 'S' && current_call(pid, call, args);
}
