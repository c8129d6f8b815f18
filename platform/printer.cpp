#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/child.h"

extern char** environ;

namespace {

const char* const PORT_VARIABLES[PRINTER_PORTS] = {"AMORTA_LPT1", "AMORTA_LPT2", "AMORTA_LPT3"};
constexpr int HAND_OVER_MS = 10000;   // how long the end of a job waits for lp
constexpr std::size_t STATUS_TEXT_MAX = 65536;

// The spooler command that takes the text of the open port.
struct SpoolJob {
    int fd = -1;
    pid_t pid = -1;
};
SpoolJob job;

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
// it, with default signal handling. Its process id, or -1 with errno set.
pid_t spawn(std::vector<std::string> args, int in_fd, int out_fd) {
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
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &files, &attr, argv.data(), env.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    if (failed) {
        errno = failed;
        return -1;
    }
    return pid;
}

constexpr int TIMED_OUT = -2;

// Waits until deadline (a now_ms time) for the child to end, on a process
// descriptor so that nothing polls. Its exit status, -1 when a signal ended
// it, TIMED_OUT when it still runs (it is not reaped then).
int wait_until(pid_t pid, long deadline) {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    int result = TIMED_OUT;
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
        const long left = deadline - now_ms();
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

// The child leads its own process group; the signal reaches all of it.
void stop(pid_t pid, int sig) { kill(-pid, sig); }

// Waits for the child as wait_until does; one still running at the deadline
// is killed and reaped, and counts as failed.
int wait_or_kill(pid_t pid, long deadline) {
    const int status = wait_until(pid, deadline);
    if (status != TIMED_OUT) return status;
    stop(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Runs a spooler command for at most limit_ms; its exit status and what it
// wrote, or -1 when it could not run or did not end in time (it is killed).
int run_for_status(std::vector<std::string> args, int limit_ms, std::string& out) {
    const long deadline = now_ms() + limit_ms;
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = spawn(std::move(args), -1, pipe_fds[1]);
    close(pipe_fds[1]);
    if (pid < 0) {
        close(pipe_fds[0]);
        return -1;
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
    return wait_or_kill(pid, deadline);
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

// The queue (the default printer when empty) is known and not stopped:
// lpstat -p answers "printer NAME is idle..." or "printer NAME disabled...".
// One run of lpstat names the default printer and tells its state.
bool spooler_ready(const std::string& queue) {
    std::string out, name = queue;
    if (name.empty()) {
        if (run_for_status({"lpstat", "-d", "-p"}, PRINTER_STATUS_MS, out) != 0) return false;
        const std::string intro = "system default destination: ";
        const std::string line = line_starting(out, intro);
        if (line.size() <= intro.size()) return false;
        name = line.substr(intro.size());
    } else if (run_for_status({"lpstat", "-p" + queue}, PRINTER_STATUS_MS, out) != 0) {
        return false;
    }
    const std::string state = line_starting(out, "printer " + name + " ");
    return !state.empty() && state.find(" disabled") == std::string::npos;
}

// Opens without waiting for a reader or a slow device, then makes the
// writes wait as usual.
int open_device(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int start_spooler(const std::string& queue) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return -1;
    std::vector<std::string> args = {"lp", "-s"};
    if (!queue.empty()) args.push_back("-d" + queue);
    const pid_t pid = spawn(std::move(args), pipe_fds[0], -1);
    const int error = errno;
    close(pipe_fds[0]);
    if (pid < 0) {
        close(pipe_fds[1]);
        errno = error;
        return -1;
    }
    job = {pipe_fds[1], pid};
    return pipe_fds[1];
}

}  // namespace

PrinterTarget printer_target(int port) {
    if (port < 1 || port > PRINTER_PORTS) return {PrinterKind::none, ""};
    const char* value = std::getenv(PORT_VARIABLES[port - 1]);
    if (!value || !*value) return port == 1 ? PrinterTarget{PrinterKind::spooler, ""} : PrinterTarget{PrinterKind::none, ""};
    if (value[0] == '/') return {PrinterKind::device, value};
    return {PrinterKind::spooler, value};
}

bool printer_ready(int port) {
    const PrinterTarget target = printer_target(port);
    switch (target.kind) {
    case PrinterKind::device: {
        const int fd = open_device(target.where);
        if (fd < 0) return false;
        close(fd);
        return true;
    }
    case PrinterKind::spooler: return spooler_ready(target.where);
    case PrinterKind::none: break;
    }
    return false;
}

int printer_open(int port) {
    const PrinterTarget target = printer_target(port);
    switch (target.kind) {
    case PrinterKind::device: return open_device(target.where);
    case PrinterKind::spooler: return start_spooler(target.where);
    case PrinterKind::none: break;
    }
    errno = ENODEV;
    return -1;
}

ssize_t printer_write(int fd, const void* data, std::size_t length) {
    struct sigaction ignore{}, before{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &before);
    const ssize_t written = write(fd, data, length);
    const int error = errno;
    sigaction(SIGPIPE, &before, nullptr);
    errno = error;
    return written;
}

int printer_close(int fd, bool abandon) {
    if (fd != job.fd || job.pid < 0) return close(fd) == 0 ? 0 : -1;
    const pid_t pid = job.pid;
    job = {};
    if (abandon) stop(pid, SIGTERM);
    close(fd);
    const int status = wait_or_kill(pid, now_ms() + HAND_OVER_MS);
    return abandon || status == 0 ? 0 : -1;
}
