#include "support/pty_session.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

#include "support/process_state.h"
#include "support/pty_io.h"
#include "support/terminal_bytes.h"

extern char** environ;

namespace {

constexpr int job_signals[] = {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT};
// The most a terminal's master side holds unread: what the system's line
// discipline keeps (4096 bytes, less the one it leaves free).
constexpr int MASTER_HOLDS = 4095;

void set_signals(void (*disposition)(int)) {
    for (int sig : job_signals) std::signal(sig, disposition);
}

void write_line(int fd, const std::string& line) {
    std::string text = line + "\n";
    if (write(fd, text.data(), text.size()) < 0) _exit(3);
}

// Reads what fd has within ms; false at its end or when nothing came.
bool read_some(int fd, std::string& into, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    into.append(buf, static_cast<size_t>(n));
    return true;
}

std::string read_all(int fd, int ms) {
    std::string all;
    while (read_some(fd, all, ms)) {
    }
    return all;
}

void apply_env(const std::vector<std::string>& env) {
    for (const std::string& e : env) {
        size_t eq = e.find('=');
        if (eq == std::string::npos) unsetenv(e.c_str());
        else setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
    }
}

// The program's side of the fork: its own process group, the default
// dispositions a shell gives a job, its standard files, then the program.
[[noreturn]] void run_program(const SessionOptions& o, int slave, int err, int out) {
    setpgid(0, 0);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (slave >= 0 && !o.background) tcsetpgrp(slave, getpid());
    set_signals(SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int null = open("/dev/null", O_RDWR);
    dup2(o.stdin_terminal && slave >= 0 ? slave : null, STDIN_FILENO);
    dup2(o.stdout_terminal && slave >= 0 ? slave : out >= 0 ? out : null, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    closefrom(STDERR_FILENO + 1);
    apply_env(o.env);
    std::vector<std::string> words = {o.argv0.empty() ? o.path : o.argv0};
    words.insert(words.end(), o.args.begin(), o.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execve(o.path.c_str(), argv.data(), environ);
    _exit(127);
}

std::string job_event(int status) {
    if (WIFSTOPPED(status)) return "stopped " + std::to_string(WSTOPSIG(status));
    if (WIFEXITED(status)) return "exited " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed " + std::to_string(WTERMSIG(status));
    return "";
}

void on_child(int) {}

// The shell: takes the terminal back the moment the job stops or ends (on
// SIGCHLD, as a user's shell does), reports each change of the job, and
// runs fg ('f') and bg ('b') as told. It stays until the test is done.
[[noreturn]] void run_shell(int slave, pid_t job, int commands, int events) {
    sigset_t child, waiting;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, &waiting);
    sigdelset(&waiting, SIGCHLD);
    std::signal(SIGCHLD, on_child);
    bool ended = false;
    for (;;) {
        int status = 0;
        if (!ended && waitpid(job, &status, WNOHANG | WUNTRACED) == job) {
            if (slave >= 0) tcsetpgrp(slave, getpgrp());
            write_line(events, job_event(status));
            ended = !WIFSTOPPED(status);
            continue;
        }
        pollfd p{commands, POLLIN, 0};
        if (ppoll(&p, 1, nullptr, &waiting) <= 0) continue;   // SIGCHLD
        char c = 0;
        if (read(commands, &c, 1) <= 0) {
            kill(-job, SIGKILL);
            if (!ended) waitpid(job, nullptr, 0);
            _exit(0);
        }
        if (c == 'f' && slave >= 0) tcsetpgrp(slave, job);
        kill(-job, SIGCONT);
    }
}

}  // namespace

PtySession::PtySession(const SessionOptions& o) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_name_ = ptsname(master_);
    // Read without blocking: a read that finds nothing has first taken in
    // all the program wrote before it.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    winsize ws{static_cast<unsigned short>(o.rows), static_cast<unsigned short>(o.cols), 0, 0};
    ioctl(master_, TIOCSWINSZ, &ws);
    if (o.stalled) stall();
    int cmd[2], evt[2], err[2], out[2] = {-1, -1};
    if (pipe(cmd) != 0 || pipe(evt) != 0 || pipe(err) != 0) return;
    if (!o.stdout_terminal && pipe(out) != 0) return;
    shell_ = fork();
    if (shell_ == 0) {
        close(master_);
        close(cmd[1]);
        close(evt[0]);
        close(err[0]);
        if (out[0] >= 0) close(out[0]);
        setsid();
        int slave = o.controlling_terminal ? open(slave_name_.c_str(), O_RDWR) : -1;
        set_signals(SIG_IGN);
        pid_t job = fork();
        if (job == 0) run_program(o, slave, err[1], out[1]);
        setpgid(job, job);
        if (slave >= 0 && !o.background) tcsetpgrp(slave, job);
        close(err[1]);
        if (out[1] >= 0) close(out[1]);
        write_line(evt[1], std::to_string(job));
        run_shell(slave, job, cmd[0], evt[1]);
    }
    close(cmd[0]);
    close(evt[1]);
    close(err[1]);
    if (out[1] >= 0) close(out[1]);
    commands_ = cmd[1];
    events_ = evt[0];
    err_ = err[0];
    out_ = out[0];
    std::string first = event();
    pid_ = std::atoi(first.c_str());
}

PtySession::~PtySession() {
    if (pid_ > 0) kill(-pid_, SIGKILL);
    if (commands_ >= 0) close(commands_);
    if (shell_ > 0) waitpid(shell_, nullptr, 0);
    for (int fd : {master_, events_, err_, out_})
        if (fd >= 0) close(fd);
}

void PtySession::type(std::string_view bytes) { write_all(master_, bytes); }

std::string PtySession::output() {
    read_available(master_, received_);
    return std::exchange(received_, "");
}

std::string PtySession::output_until(std::string_view text, int ms) {
    const long end = now_ms() + ms;
    for (;;) {
        read_available(master_, received_);
        const size_t at = drawn_find(received_, text);
        if (at != std::string::npos) {
            std::string got = received_.substr(0, at);
            received_.erase(0, at);
            return got;
        }
        const long left = end - now_ms();
        pollfd p{master_, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0 || !(p.revents & POLLIN)) break;
    }
    read_available(master_, received_);
    ADD_FAILURE() << "\"" << text << "\" was never drawn; the terminal got last: " << tail(received_);
    return std::exchange(received_, "");
}

bool PtySession::idle(std::string& why) const {
    const int slave = open(slave_name_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    const bool unread = slave >= 0 && unread_input(slave);
    if (slave >= 0) close(slave);
    if (unread) why = "it has not read all that was typed";
    return !unread && group_idle(pid_, &why);
}

std::string PtySession::output_idle(int ms) {
    const long end = now_ms() + ms;
    std::string why;
    while (!idle(why)) {
        read_available(master_, received_);
        if (now_ms() > end || !group_exists(pid_)) {
            ADD_FAILURE() << "the program never waited for input: " << why << "; the terminal got last: "
                          << tail(received_);
            break;
        }
        // Woken early by output, which may be what the program waits to get rid of.
        pollfd p{master_, POLLIN, 0};
        poll(&p, 1, 5);
    }
    return output();
}

void PtySession::wait_blocked(int ms) {
    const long end = now_ms() + ms;
    while (!blocked_writing(pid_)) {
        if (now_ms() > end) {
            ADD_FAILURE() << "the program never blocked writing to the terminal";
            return;
        }
        poll(nullptr, 0, 1);
    }
}

void PtySession::type_until_blocked() {
    for (int k = 0; k < 20000; ++k) {
        if (blocked_writing(pid_)) return;
        type(std::string{static_cast<char>('1' + k % 9), '\t'});
        poll(nullptr, 0, 1);
    }
    ADD_FAILURE() << "the program never blocked writing to the terminal";
}

std::string PtySession::event(int ms) {
    std::string line;
    char c;
    pollfd p{events_, POLLIN, 0};
    while (poll(&p, 1, ms) > 0 && read(events_, &c, 1) == 1) {
        if (c == '\n') return line;
        line += c;
    }
    return "none";
}

void PtySession::command(char c) {
    if (write(commands_, &c, 1) != 1) std::abort();
}

void PtySession::fg() { command('f'); }
void PtySession::bg() { command('b'); }

void PtySession::signal(int sig) {
    // Without a job, kill(-0) would signal the test itself.
    if (pid_ > 0) kill(-pid_, sig);
}

void PtySession::signal_program(int sig) {
    if (pid_ > 0) kill(pid_, sig);
}

void PtySession::resize(int cols, int rows) {
    winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
    ioctl(master_, TIOCSWINSZ, &ws);   // the foreground job gets SIGWINCH
}

void PtySession::write_behind(std::string_view bytes) {
    const int fd = open(slave_name_.c_str(), O_WRONLY | O_NOCTTY);
    if (fd < 0) {
        ADD_FAILURE() << "cannot open the terminal to write to it";
        return;
    }
    write_all(fd, bytes);
    close(fd);
}

void PtySession::stall() {
    int fd = open(slave_name_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    // Big blocks, then single bytes, so not even a short write fits. What
    // the terminal passes on to its master side, in its own time, frees room
    // again, so the filling goes on until the master side holds all it can.
    // Only a write that takes nothing after the master side was seen full
    // proves the terminal full: the passing on may free room between the
    // last write and the look at the master side.
    std::string block(4096, 'x');
    for (int waited = 0;; ++waited) {
        int held = 0;
        if (ioctl(master_, FIONREAD, &held) != 0) break;
        bool took = false;
        for (size_t size : {block.size(), size_t{1}})
            while (write(fd, block.data(), size) > 0) took = true;
        if (held >= MASTER_HOLDS && !took) break;
        if (waited == 5000) {
            ADD_FAILURE() << "the terminal's master side never filled";
            break;
        }
        poll(nullptr, 0, 1);
    }
    close(fd);
}

std::string PtySession::pending_input() {
    int fd = open(slave_name_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    std::string got;
    char buf[256];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    close(fd);
    return got;
}

bool PtySession::input_read(int ms) {
    int fd = open(slave_name_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    int waiting = 1;
    for (int waited = 0; ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0 && waited < ms; waited += 10) {
        pollfd none{-1, 0, 0};
        poll(&none, 0, 10);
    }
    close(fd);
    return waiting == 0;
}

termios PtySession::modes() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
}

std::string PtySession::standard_error() { return read_all(err_, 5000); }
std::string PtySession::standard_output() { return out_ >= 0 ? read_all(out_, 5000) : ""; }

long PtySession::wakeups() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    const std::string key = "voluntary_ctxt_switches:";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0) return std::atol(line.c_str() + key.size());
    return -1;
}
