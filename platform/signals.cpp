/*
 * Gives the terminal back to the shell before the process stops or dies, and turns the other
 * handled signals into flags. signals_install copies the restore bytes and modes into static
 * storage before it sets the handlers; signals_enter and signals_leave then move between the two
 * terminal states and record the current one in entered. The stop and fatal handlers call into
 * that same pair, so both hold the handled signals back while they work. Flags raised by on_flag
 * end wait_either early and stay set until a take function clears them.
 */
#include "platform/signals.h"

#include "platform/child.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <iterator>

namespace {

constexpr size_t MAX_BYTES = 256;
// How long a write from a handler may wait for a terminal that does not read.
constexpr int WRITE_LIMIT_MS = 500;
char leave_bytes[MAX_BYTES];
char enter_bytes[MAX_BYTES];
TerminalRestore saved;
volatile sig_atomic_t have_terminal = 0;
volatile sig_atomic_t entered = 0;
volatile sig_atomic_t break_flag = 0;
volatile sig_atomic_t resize_flag = 0;
volatile sig_atomic_t resume_flag = 0;

constexpr int fatal_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int flag_signals[] = {SIGINT, SIGWINCH, SIGCONT};
constexpr int all_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                               SIGABRT, SIGINT,  SIGWINCH, SIGCONT, SIGTSTP};
struct sigaction original[std::size(all_signals)];
bool installed = false;

// Holds the handled signals and the terminal's job-control stops back for
// the life of the guard, so entering and leaving never interleave and never
// stop the program.
struct Held {
    sigset_t old;
    Held() {
        sigset_t block;
        sigemptyset(&block);
        for (int sig : all_signals) sigaddset(&block, sig);
        sigaddset(&block, SIGTTOU);
        sigaddset(&block, SIGTTIN);
        sigprocmask(SIG_BLOCK, &block, &old);
    }
    ~Held() { sigprocmask(SIG_SETMASK, &old, nullptr); }
};

long elapsed_ms(const timespec& since) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000;
}

// Writes what the terminal takes within WRITE_LIMIT_MS, without blocking
// beyond it.
void write_bounded(const char* p, size_t n) {
    int flags = fcntl(saved.fd, F_GETFL);
    if (flags < 0) return;
    // O_NONBLOCK belongs to the open file description, which other processes may share, so the old
    // flags go back at the end.
    fcntl(saved.fd, F_SETFL, flags | O_NONBLOCK);
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (n > 0) {
        ssize_t w = write(saved.fd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        // The limit covers the whole write, not each wait: with 300 ms gone, poll gets at most
        // 200.
        long left = WRITE_LIMIT_MS - elapsed_ms(start);
        if ((w < 0 && errno != EAGAIN) || left <= 0) break;
        pollfd out{saved.fd, POLLOUT, 0};
        if (poll(&out, 1, static_cast<int>(left)) <= 0) break;
    }
    fcntl(saved.fd, F_SETFL, flags);
}

bool foreground() {
    pid_t group = tcgetpgrp(saved.fd);
    // No foreground group to be had, as without job control, counts as foreground.
    return group < 0 || group == getpgrp();
}

bool was_ignored(int sig) {
    for (size_t i = 0; i < std::size(all_signals); ++i)
        if (all_signals[i] == sig) return original[i].sa_handler == SIG_IGN;
    return false;
}

void on_fatal(int sig);

// A signal the program was started with ignored (nohup, a background job)
// stays ignored. While the fatal handler runs, the other fatal signals
// wait, so a second one cannot cut the terminal's restore short.
void set_handler(int sig, void (*handler)(int), int flags) {
    // Only real handlers are refused; SIG_IGN and SIG_DFL go through. Before the first install
    // original is not filled in, so it is not consulted.
    if (installed && handler != SIG_IGN && handler != SIG_DFL && was_ignored(sig)) return;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    if (handler == on_fatal)
        for (int other : fatal_signals) sigaddset(&sa.sa_mask, other);
    sigaction(sig, &sa, nullptr);
}

void set_fatal_handler(int sig) { set_handler(sig, on_fatal, SA_RESETHAND); }

void on_fatal(int sig) {
    int e = errno;
    signals_end_by(sig);
    errno = e;
}

void on_flag(int sig) {
    if (sig == SIGINT) break_flag = 1;
    if (sig == SIGWINCH) resize_flag = 1;
    if (sig == SIGCONT) resume_flag = 1;
}

void on_stop(int) {
    int e = errno;
    signals_leave(true);
    // The handler runs with SIGTSTP blocked, so the default action must be set and the signal
    // unblocked before raise can stop the process here; the lines after it run once it is
    // continued.
    set_handler(SIGTSTP, SIG_DFL, 0);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Continued: in the foreground the terminal is taken back at once, so
    // output still on its way lands on the program's screen.
    set_handler(SIGTSTP, on_stop, SA_RESTART);
    signals_enter();
    resume_flag = 1;
    errno = e;
}

bool take(volatile sig_atomic_t& flag) {
    if (!flag) return false;
    // A signal between the test and this reset merges with the one being taken.
    flag = 0;
    return true;
}

size_t copy_bytes(char* to, const char* from, size_t n) {
    if (n > MAX_BYTES) n = MAX_BYTES;
    if (n) std::memcpy(to, from, n);
    return n;
}

}  // namespace

void signals_install(const TerminalRestore& restore) {
    // On a repeated install the old handlers are still in place; with have_terminal at 0 they
    // leave saved alone while it is half copied.
    have_terminal = 0;
    entered = 0;
    saved = restore;
    saved.leave_len = copy_bytes(leave_bytes, restore.leave, restore.leave_len);
    saved.enter_len = copy_bytes(enter_bytes, restore.enter, restore.enter_len);
    saved.leave = leave_bytes;
    saved.enter = enter_bytes;
    // Asked only once, or a second install would record this program's own handlers as the
    // originals.
    if (!installed) {
        for (size_t i = 0; i < std::size(all_signals); ++i)
            sigaction(all_signals[i], nullptr, &original[i]);
        installed = true;
    }
    for (int sig : fatal_signals) set_fatal_handler(sig);
    for (int sig : flag_signals) set_handler(sig, on_flag, SA_RESTART);
    set_handler(SIGTSTP, on_stop, SA_RESTART);
    have_terminal = 1;
}

void signals_release() {
    have_terminal = 0;
    entered = 0;
    if (!installed) return;
    for (size_t i = 0; i < std::size(all_signals); ++i) sigaction(all_signals[i], &original[i], nullptr);
    installed = false;
}

void signals_child(pid_t child) {
    if (child > 0) {
        set_handler(SIGINT, SIG_IGN, 0);
        set_handler(SIGQUIT, SIG_IGN, 0);
        set_handler(SIGTSTP, SIG_IGN, 0);
    } else {
        set_handler(SIGINT, on_flag, SA_RESTART);
        set_fatal_handler(SIGQUIT);
        set_handler(SIGTSTP, on_stop, SA_RESTART);
    }
}

void signals_hold_fatal(sigset_t* waited, sigset_t* old) {
    sigemptyset(waited);
    sigaddset(waited, SIGCHLD);
    for (int sig : fatal_signals)
        if (sig != SIGQUIT && !was_ignored(sig)) sigaddset(waited, sig);
    sigprocmask(SIG_BLOCK, waited, old);
}

void signals_end_by(int sig) {
    signals_leave(true);
    have_terminal = 0;
    set_handler(sig, SIG_DFL, 0);
    // Inside the handler sig is blocked, so raise only leaves it pending and the unblock below
    // delivers it; elsewhere, unless it is blocked, raise ends the process at once.
    raise(sig);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, sig);
    sigprocmask(SIG_UNBLOCK, &self, nullptr);
}

void signals_stop_with_child() {
    set_handler(SIGTSTP, SIG_DFL, 0);
    sigset_t stop, old;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, &old);
    raise(SIGTSTP);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    set_handler(SIGTSTP, SIG_IGN, 0);
}

bool signals_foreground() { return have_terminal && foreground(); }

bool signals_enter() {
    Held held;
    if (!have_terminal || !foreground()) return entered;
    tcsetattr(saved.fd, TCSANOW, &saved.program_modes);
    // The modes are set again on every foreground call, the bytes only on the change from left to
    // entered, so repeated calls do not send them twice.
    if (!entered) write_bounded(saved.enter, saved.enter_len);
    entered = 1;
    return true;
}

void signals_leave(bool send_bytes) {
    Held held;
    if (!have_terminal || !entered) return;
    if (send_bytes) write_bounded(saved.leave, saved.leave_len);
    // With SIGTTOU blocked by Held, a change from the background would go through and alter the
    // modes under whichever job is in front.
    if (foreground()) tcsetattr(saved.fd, TCSANOW, &saved.shell_modes);
    entered = 0;
}

bool signals_entered() { return entered; }

bool take_break_flag() { return take(break_flag); }
bool take_resize_flag() { return take(resize_flag); }
bool take_resume_flag() { return take(resume_flag); }

int wait_readable(int fd, int ms) {
    const int r = wait_either(fd, -1, ms);
    return r < 0 ? -1 : r & WAIT_INPUT;
}

int wait_either(int in_fd, int out_fd, int ms) {
    sigset_t block, old;
    sigemptyset(&block);
    for (int sig : flag_signals) sigaddset(&block, sig);
    sigaddset(&block, SIGTSTP);
    // Blocked before the flags are tested: a signal arriving after the test stays pending until
    // ppoll swaps the old mask in, atomically with the wait, and interrupts it. Unblocked, it
    // could set its flag just before the wait and go unnoticed.
    sigprocmask(SIG_BLOCK, &block, &old);
    int result = 0;
    if (!break_flag && !resize_flag && !resume_flag) {
        // A negative descriptor is skipped by ppoll and its revents stay 0, which is how
        // wait_readable leaves out the output side.
        pollfd p[2] = {{in_fd, POLLIN, 0}, {out_fd, POLLOUT, 0}};
        timespec limit{ms / 1000, (ms % 1000) * 1000000L};
        int r = ppoll(p, 2, ms < 0 ? nullptr : &limit, &old);
        if (r > 0) {
            // Input still unread wins over a hangup: POLLIN with POLLHUP reports WAIT_INPUT,
            // POLLHUP alone -1.
            if (p[0].revents) result = (p[0].revents & POLLIN) ? WAIT_INPUT : -1;
            if (p[1].revents && result >= 0) result |= WAIT_OUTPUT;
        } else if (r < 0 && errno != EINTR) {
            result = -1;
        }
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return result;
}
