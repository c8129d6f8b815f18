#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/child.h"
#include "platform/report_output.h"

extern char** environ;

namespace {

constexpr int HAND_OVER_MS = 10000;   // how long the end of a job waits for lp
constexpr std::size_t STATUS_TEXT_MAX = 65536;

// The spooler command that takes the text of the open printer.
struct SpoolJob {
    int fd = -1;
    pid_t pid = -1;
};

// A device the status test found ready stays open for the report: a reader
// of a pipe would take its closing for the end of the output.
struct HeldDevice {
    int fd = -1;
    std::string path;
};

// All the printer keeps between calls (printer_reset).
struct PrinterPort {
    SpoolJob job;
    HeldDevice held;
};
PrinterPort printer;

void let_go() {
    if (printer.held.fd >= 0) close(printer.held.fd);
    printer.held = {};
}

long now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// The environment of the spooler's commands: ours, with their messages in
// the untranslated form the status test reads.
std::vector<char*> child_environment() {
    static char c_locale[] = "LC_ALL=C";
    std::vector<char*> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0) env.push_back(*e);
    env.push_back(c_locale);
    env.push_back(nullptr);
    return env;
}

// Starts a command of the spooler, found on the search path, without a
// shell: standard input from in_fd, standard output to out_fd (-1: the null
// device), standard error to the null device, nothing else open. It runs in
// its own process group, so a Ctrl-C typed at the terminal does not reach
// it, with default signal handling. 0 with *pid its process id, or the
// errno value of the failed start.
int spawn(std::vector<std::string> args, int in_fd, int out_fd, pid_t* pid) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (in_fd >= 0) posix_spawn_file_actions_adddup2(&files, in_fd, STDIN_FILENO);
    else posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (out_fd >= 0) posix_spawn_file_actions_adddup2(&files, out_fd, STDOUT_FILENO);
    else posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    posix_spawnattr_t attr;
    spawn_defaults(&attr, true);
    std::vector<char*> env = child_environment();
    const int failed = posix_spawnp(pid, argv[0], &files, &attr, argv.data(), env.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    return failed;
}

// The child leads its own process group; the signal reaches all of it.
void stop(pid_t pid, int sig) { kill(-pid, sig); }

// Waits for the child as wait_child does until deadline (a now_ms time);
// one still running then is killed and reaped, and counts as failed.
int wait_or_kill(pid_t pid, long deadline) {
    const int status = wait_child(pid, deadline - now_ms());
    if (status != CHILD_RUNNING) return status;
    stop(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Runs a spooler command for at most limit_ms and collects what it wrote
// on its standard output. 0, or ENOENT and the like when it could not run,
// ETIMEDOUT when it did not end in time (it is killed).
int run_for_output(std::vector<std::string> args, int limit_ms, std::string& out) {
    const long deadline = now_ms() + limit_ms;
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return errno;
    pid_t pid = -1;
    const int failed = spawn(std::move(args), -1, pipe_fds[1], &pid);
    close(pipe_fds[1]);
    if (failed) {
        close(pipe_fds[0]);
        return failed;
    }
    for (;;) {
        const long left = deadline - now_ms();
        if (left <= 0) break;
        pollfd p{pipe_fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buf[4096];
        const ssize_t n = read(pipe_fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (out.size() < STATUS_TEXT_MAX) out.append(buf, static_cast<std::size_t>(n));
    }
    close(pipe_fds[0]);
    if (wait_child(pid, deadline - now_ms()) != CHILD_RUNNING) return 0;
    stop(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return ETIMEDOUT;
}

// The line of text that starts with prefix, without its end; "" if none.
std::string line_starting(const std::string& text, const std::string& prefix) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, prefix.size(), prefix) == 0) return text.substr(at, end - at);
        at = end + 1;
    }
    return "";
}

// What the spooler says of the queue (the default printer when empty; then
// queue is set to its name), in one run of lpstat: -r tells whether its
// scheduler runs, -d names the default printer, -p gives each queue's
// state ("printer NAME is idle..." or "printer NAME disabled...").
PrinterStatus spooler_status(std::string& queue) {
    std::string out;
    std::vector<std::string> args = {"lpstat", "-r"};
    if (queue.empty()) args.insert(args.end(), {"-d", "-p"});
    else args.push_back("-p" + queue);
    const int error = run_for_output(std::move(args), PRINTER_STATUS_MS, out);
    if (error == ETIMEDOUT) return PrinterStatus::no_answer;
    if (error != 0) return PrinterStatus::no_spooler;
    if (line_starting(out, "scheduler is running").empty()) return PrinterStatus::spooler_down;
    if (queue.empty()) {
        const std::string intro = "system default destination: ";
        const std::string line = line_starting(out, intro);
        if (line.size() <= intro.size()) return PrinterStatus::no_default;
        queue = line.substr(intro.size());
    }
    const std::string state = line_starting(out, "printer " + queue + " ");
    if (state.empty()) return PrinterStatus::unknown_queue;
    return state.find(" disabled") == std::string::npos ? PrinterStatus::ready : PrinterStatus::queue_stopped;
}

// lp reading the job from a pipe whose writing end, ours, never blocks.
int start_spooler(const std::string& queue, int* fd) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return errno;
    std::vector<std::string> args = {"lp", "-s"};
    if (!queue.empty()) args.push_back("-d" + queue);
    pid_t pid = -1;
    const int failed = spawn(std::move(args), pipe_fds[0], -1, &pid);
    close(pipe_fds[0]);
    if (failed) {
        close(pipe_fds[1]);
        return failed;
    }
    fcntl(pipe_fds[1], F_SETFL, fcntl(pipe_fds[1], F_GETFL) | O_NONBLOCK);
    printer.job = {pipe_fds[1], pid};
    *fd = pipe_fds[1];
    return 0;
}

}  // namespace

PrinterStatus printer_status(const PrinterTarget& target, std::string* queue) {
    std::string where = target.where;
    PrinterStatus status = PrinterStatus::no_printer;
    let_go();
    if (target.kind == PrinterKind::device) {
        const int error = report_open_device(where.c_str(), &printer.held.fd);
        if (error == 0) printer.held.path = where;
        status = error == 0 ? PrinterStatus::ready
                            : error == ENOENT ? PrinterStatus::no_device : PrinterStatus::device_refused;
    } else if (target.kind == PrinterKind::spooler) {
        status = spooler_status(where);
    }
    if (queue) *queue = where;
    return status;
}

int printer_open(const PrinterTarget& target, int* fd) {
    *fd = -1;
    if (target.kind == PrinterKind::device && printer.held.fd >= 0 && printer.held.path == target.where) {
        *fd = printer.held.fd;
        printer.held = {};
        return 0;
    }
    let_go();
    switch (target.kind) {
    case PrinterKind::device: return report_open_device(target.where.c_str(), fd);
    case PrinterKind::spooler: return start_spooler(target.where, fd);
    case PrinterKind::none: break;
    }
    return ENODEV;
}

PrinterStatus open_failure_status(const PrinterTarget& target, int error) {
    switch (target.kind) {
    case PrinterKind::device: return error == ENOENT ? PrinterStatus::no_device : PrinterStatus::device_refused;
    // posix_spawnp: ENOENT when no lp is on the search path, EACCES when
    // none found there may be run.
    case PrinterKind::spooler:
        return error == ENOENT || error == EACCES ? PrinterStatus::no_print_command
                                                  : PrinterStatus::print_command_failed;
    case PrinterKind::none: break;
    }
    return PrinterStatus::no_printer;
}

int printer_close(int fd, bool abandon) {
    if (fd != printer.job.fd || printer.job.pid < 0) return report_close(fd);
    const pid_t pid = printer.job.pid;
    printer.job = {};
    if (abandon) stop(pid, SIGTERM);
    close(fd);
    const int status = wait_or_kill(pid, now_ms() + HAND_OVER_MS);
    return abandon || status == 0 ? 0 : EIO;
}

void printer_reset() {
    let_go();
    if (printer.job.pid >= 0) {
        stop(printer.job.pid, SIGTERM);
        close(printer.job.fd);
        wait_or_kill(printer.job.pid, now_ms() + HAND_OVER_MS);
    }
    printer = PrinterPort{};
}
