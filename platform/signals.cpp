#include "platform/signals.h"

#include "platform/console_text.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr size_t MAX_BYTES = 256;

char leave_bytes[MAX_BYTES];
char enter_bytes[MAX_BYTES];
TerminalRestore saved;
volatile sig_atomic_t have_terminal = 0;
volatile sig_atomic_t break_flag = 0;
volatile sig_atomic_t resize_flag = 0;
volatile sig_atomic_t resume_flag = 0;

constexpr int fatal_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int flag_signals[] = {SIGINT, SIGWINCH, SIGCONT};
constexpr int all_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                               SIGABRT, SIGINT,  SIGWINCH, SIGCONT, SIGTSTP};
struct sigaction original[std::size(all_signals)];
bool installed = false;

void leave_terminal() {
    if (!have_terminal) return;
    write_text_fd(saved.fd, leave_bytes, saved.leave_len);
    drain_input(saved.fd);
    tcsetattr(saved.fd, TCSANOW, &saved.shell_modes);
}

void enter_terminal() {
    if (!have_terminal) return;
    tcsetattr(saved.fd, TCSANOW, &saved.program_modes);
    write_text_fd(saved.fd, enter_bytes, saved.enter_len);
}

bool was_ignored(int sig) {
    for (size_t i = 0; i < std::size(all_signals); ++i)
        if (all_signals[i] == sig) return original[i].sa_handler == SIG_IGN;
    return false;
}

// A signal the program was started with ignored (nohup, a background job)
// stays ignored.
void set_handler(int sig, void (*handler)(int), int flags) {
    if (installed && handler != SIG_IGN && handler != SIG_DFL && was_ignored(sig)) return;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

void on_fatal(int sig) {
    int e = errno;
    leave_terminal();
    have_terminal = 0;
    errno = e;
    raise(sig);  // the handler was reset on entry: the default action now
}

void on_flag(int sig) {
    if (sig == SIGINT) break_flag = 1;
    if (sig == SIGWINCH) resize_flag = 1;
    if (sig == SIGCONT) resume_flag = 1;
}

void on_stop(int) {
    int e = errno;
    leave_terminal();
    set_handler(SIGTSTP, SIG_DFL, 0);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Continued.
    set_handler(SIGTSTP, on_stop, SA_RESTART);
    enter_terminal();
    resume_flag = 1;
    errno = e;
}

bool take(volatile sig_atomic_t& flag) {
    if (!flag) return false;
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
    have_terminal = 0;
    saved = restore;
    saved.leave_len = copy_bytes(leave_bytes, restore.leave, restore.leave_len);
    saved.enter_len = copy_bytes(enter_bytes, restore.enter, restore.enter_len);
    saved.leave = leave_bytes;
    saved.enter = enter_bytes;
    if (!installed) {
        for (size_t i = 0; i < std::size(all_signals); ++i)
            sigaction(all_signals[i], nullptr, &original[i]);
        installed = true;
    }
    for (int sig : fatal_signals) set_handler(sig, on_fatal, SA_RESETHAND | SA_NODEFER);
    for (int sig : flag_signals) set_handler(sig, on_flag, SA_RESTART);
    set_handler(SIGTSTP, on_stop, SA_RESTART);
    have_terminal = 1;
}

void signals_release() {
    have_terminal = 0;
    if (!installed) return;
    for (size_t i = 0; i < std::size(all_signals); ++i) sigaction(all_signals[i], &original[i], nullptr);
    installed = false;
}

void signals_child(bool running) {
    if (running) {
        set_handler(SIGINT, SIG_IGN, 0);
        set_handler(SIGQUIT, SIG_IGN, 0);
        set_handler(SIGTSTP, SIG_DFL, 0);
    } else {
        set_handler(SIGINT, on_flag, SA_RESTART);
        set_handler(SIGQUIT, on_fatal, SA_RESETHAND | SA_NODEFER);
        set_handler(SIGTSTP, on_stop, SA_RESTART);
    }
}

bool take_break_flag() { return take(break_flag); }
bool take_resize_flag() { return take(resize_flag); }
bool take_resume_flag() { return take(resume_flag); }

int wait_readable(int fd, int ms) {
    sigset_t block, old;
    sigemptyset(&block);
    for (int sig : flag_signals) sigaddset(&block, sig);
    sigaddset(&block, SIGTSTP);
    sigprocmask(SIG_BLOCK, &block, &old);
    int result = 0;
    if (!break_flag && !resize_flag && !resume_flag) {
        pollfd p{fd, POLLIN, 0};
        timespec limit{ms / 1000, (ms % 1000) * 1000000L};
        int r = ppoll(&p, 1, ms < 0 ? nullptr : &limit, &old);
        if (r > 0) result = (p.revents & POLLIN) ? 1 : -1;
        else if (r < 0 && errno != EINTR) result = -1;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return result;
}

void drain_input(int fd) {
    constexpr int QUIET_MS = 30, MAX_ROUNDS = 8;
    char discard[256];
    for (int i = 0; i < MAX_ROUNDS; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, QUIET_MS) <= 0 || !(p.revents & POLLIN)) break;
        if (read(fd, discard, sizeof discard) <= 0) break;
    }
    tcflush(fd, TCIFLUSH);
}
