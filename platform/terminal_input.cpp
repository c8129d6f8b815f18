// The terminal backend's input: bytes read from the terminal and decoded
// here (not by curses), the signals seen since the last look, and the
// escape delay. Waiting never wakes on its own: only input, a signal or the
// escape delay the program set ends it.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/key_decode.h"
#include "platform/platform.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long the rest of an escape sequence may take to arrive before what
// came is taken as typed (a lone ESC as the Esc key).
constexpr auto ESC_DELAY = std::chrono::milliseconds(25);
constexpr int HANGUP_STATUS = 129;

// Input bytes not decoded yet, and when what came of a sequence counts as
// typed (terminal_input_reset).
struct PendingInput {
    std::string bytes;
    Clock::time_point until;
};
PendingInput pending;

// Signals seen since the last look. True after a user break.
bool handle_flags() {
    bool resumed = take_resume_flag();
    bool resized = take_resize_flag();
    if (resumed) terminal_enter();
    else if (resized) terminal_repaint();
    if (!take_break_flag()) return false;
    platform_user_break();
    return true;
}

[[noreturn]] void terminal_gone() { platform_exit(HANGUP_STATUS, nullptr); }

// One byte of what is there; false when nothing came.
bool read_byte() {
    char c;
    ssize_t n = read(terminal_state().fd, &c, 1);
    if (n == 0) terminal_gone();
    if (n < 0) {
        if (errno != EINTR && errno != EAGAIN) terminal_gone();
        return false;
    }
    pending.bytes += c;
    return true;
}

void decode_pending(bool final) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(pending.bytes.data());
    size_t used = decode_input(bytes, pending.bytes.size(), final);
    pending.bytes.erase(0, final ? pending.bytes.size() : used);
}

// A byte waits on the terminal now; a look that cannot block needs none of
// the signal handling of wait_readable.
bool readable_now() {
    pollfd p{terminal_state().fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

// The rest of one key or mouse report, and no more: what the user typed
// beyond it stays with the terminal, for the shell if this key ends the
// program.
void read_rest_of_input() {
    decode_pending(false);
    while (!pending.bytes.empty() && readable_now() && read_byte()) decode_pending(false);
    if (!pending.bytes.empty()) pending.until = Clock::now() + ESC_DELAY;
}

// The wait of up to ms, cut short where the escape delay ends first.
int wait_limit(int ms) {
    if (pending.bytes.empty()) return ms;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(pending.until - Clock::now()).count();
    int delay = left > 0 ? static_cast<int>(left) : 0;
    return ms < 0 || delay < ms ? delay : ms;
}

}  // namespace

bool input_pump(int ms) {
    if (!terminal_state().started) return false;
    if (handle_flags()) return true;
    // Not the program's (stopped and continued in the background): only a
    // signal changes that, and the terminal is not read.
    if (!signals_entered()) {
        wait_readable(-1, ms);
        return handle_flags();
    }
    int r = wait_readable(terminal_state().fd, wait_limit(ms));
    if (r < 0) terminal_gone();
    if (r == 0) {
        if (pending.bytes.empty() || Clock::now() < pending.until) return handle_flags();
        decode_pending(true);
        return true;
    }
    if (!read_byte()) return false;
    read_rest_of_input();
    return true;
}

// The terminal and the destination in one wait; what the user typed
// meanwhile is decoded as input_pump decodes it.
bool output_wait(int fd, int ms) {
    if (!terminal_state().started || handle_flags()) return false;
    const int tty = signals_entered() ? terminal_state().fd : -1;
    const int r = wait_either(tty, fd, wait_limit(ms));
    if (r < 0) terminal_gone();
    if (r & WAIT_INPUT) {
        if (read_byte()) read_rest_of_input();
    } else if (r == 0) {
        if (!pending.bytes.empty() && Clock::now() >= pending.until) decode_pending(true);
        handle_flags();
    }
    return (r & WAIT_OUTPUT) != 0;
}

void terminal_input_reset() { pending = PendingInput{}; }
