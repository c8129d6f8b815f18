// The terminal backend: start-up on a terminal with curses, the input pump
// and the way out. Input bytes are read and decoded here, not by curses.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/console_text.h"
#include "platform/key_decode.h"
#include "platform/signals.h"

namespace {

// How long the rest of an escape sequence may take to arrive before the
// ESC is taken as the Esc key.
constexpr int ESC_DELAY_MS = 25;

// Button presses, releases and motion (any motion where the terminal has
// it, else with a button held), reported in the SGR form.
constexpr const char* MOUSE_ON = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
constexpr const char* MOUSE_OFF = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";

TerminalState state;
Backend record;
std::string pending;        // input bytes not decoded yet
std::string leave_bytes, enter_bytes;

const char* key_capability(const char* name) {
    const char* s = tigetstr(name);
    return s && s != reinterpret_cast<const char*>(-1) ? s : nullptr;
}

// A locale the program chose is kept; else the user's, for its character set.
bool utf8_locale() {
    const char* now = std::setlocale(LC_CTYPE, nullptr);
    if (!now || std::strcmp(now, "C") == 0 || std::strcmp(now, "POSIX") == 0)
        std::setlocale(LC_CTYPE, "");
    const char* set = nl_langinfo(CODESET);
    return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

bool name_starts(const char* term, const char* prefix) {
    return std::strncmp(term, prefix, std::strlen(prefix)) == 0;
}

bool reports_mouse(const char* term) {
    return !terminal_capability("kmous").empty() || name_starts(term, "xterm") || name_starts(term, "tmux") ||
           name_starts(term, "screen") || name_starts(term, "rxvt");
}

// Bytes in, signals kept (Ctrl-C, Ctrl-Z, Ctrl-\), no flow control, no
// translation of CR.
void set_program_modes() {
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    termios m;
    if (tcgetattr(state.fd, &m) == 0) {
        m.c_iflag &= ~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
        m.c_lflag &= ~(ICANON | ECHO | IEXTEN);
        m.c_cc[VMIN] = 1;
        m.c_cc[VTIME] = 0;
        tcsetattr(state.fd, TCSANOW, &m);
    }
    def_prog_mode();
    tcgetattr(state.fd, &state.program_modes);
}

// Wrap stays off while the program runs, so writing the last column never
// scrolls.
void build_restore_bytes() {
    std::string wrap_on = terminal_capability("smam"), wrap_off = terminal_capability("rmam");
    if (wrap_on.empty() || wrap_off.empty()) wrap_on = "\033[?7h", wrap_off = "\033[?7l";
    std::string mouse_off = state.mouse_on.empty() ? "" : state.mouse_off;
    std::string default_shape = state.cursor_styles ? "\033[0 q" : "";
    leave_bytes = mouse_off + default_shape + terminal_capability("rmacs") + terminal_capability("sgr0") +
                  wrap_on + terminal_capability("cnorm") + terminal_capability("rmcup");
    enter_bytes = terminal_capability("smcup") + terminal_capability("enacs") + wrap_off + state.mouse_on;
}

void install_signals() {
    signals_install({state.fd, leave_bytes.data(), leave_bytes.size(), enter_bytes.data(),
                     enter_bytes.size(), state.shell_modes, state.program_modes});
}

void check_size() {
    winsize ws{};
    if (ioctl(state.fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return;
    if (ws.ws_col != COLS || ws.ws_row != LINES) resize_term(ws.ws_row, ws.ws_col);
}

void repaint() {
    check_size();
    output_invalidate();
    if (state.cells) output_present(state.cells, state.cursor_col, state.cursor_row, state.cursor_shape);
}

// Signals seen since the last look. True after a user break.
bool handle_flags() {
    bool resumed = take_resume_flag();
    bool resized = take_resize_flag();
    if (resumed || resized) repaint();
    if (!take_break_flag()) return false;
    platform_user_break();
    return true;
}

[[noreturn]] void terminal_gone() {
    platform_shutdown();
    std::exit(129);
}

// One read of what is there; false when nothing came.
bool read_some() {
    char buf[512];
    ssize_t n = read(state.fd, buf, sizeof buf);
    if (n == 0) terminal_gone();
    if (n < 0) {
        if (errno != EINTR && errno != EAGAIN) terminal_gone();
        return false;
    }
    pending.append(buf, static_cast<size_t>(n));
    return true;
}

void decode_pending(bool final) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(pending.data());
    size_t used = decode_input(bytes, pending.size(), final);
    pending.erase(0, final ? pending.size() : used);
}

bool pump(int ms) {
    if (!state.started) return false;
    if (handle_flags()) return true;
    int r = wait_readable(state.fd, ms);
    if (r < 0) terminal_gone();
    if (r == 0) return handle_flags();
    if (!read_some()) return false;
    decode_pending(false);
    // The start of an escape sequence: wait a moment for the rest.
    while (!pending.empty()) {
        if (wait_readable(state.fd, ESC_DELAY_MS) == 1 && read_some()) decode_pending(false);
        else decode_pending(true);
    }
    return true;
}

void bell() {
    if (!state.started) return;
    std::string bel = terminal_capability("bel");
    terminal_write(bel.empty() ? "\a" : bel);
}

void close_streams() {
    if (state.screen) delscreen(state.screen);
    if (state.out) std::fclose(state.out);
    if (state.in) std::fclose(state.in);
    state.screen = nullptr;
    state.out = state.in = nullptr;
}

void shutdown() {
    if (!state.started) return;
    if (state.cells) output_present(state.cells, state.cursor_col, state.cursor_row, state.cursor_shape);
    terminal_leave();
    signals_release();
    close_streams();
    if (state.own_fd) close(state.fd);
    state.started = false;
    state.cells = nullptr;
    pending.clear();
}

bool start_curses(const char* term) {
    int out_fd = dup(state.fd), in_fd = dup(state.fd);
    state.out = out_fd >= 0 ? fdopen(out_fd, "w") : nullptr;
    state.in = in_fd >= 0 ? fdopen(in_fd, "r") : nullptr;
    if (state.out && state.in) state.screen = newterm(term, state.out, state.in);
    if (state.screen) return true;
    if (!state.out && out_fd >= 0) close(out_fd);
    if (!state.in && in_fd >= 0) close(in_fd);
    close_streams();
    return false;
}

}  // namespace

TerminalState& terminal_state() { return state; }

Backend* terminal_started() { return state.started ? &record : nullptr; }

bool terminal_open(int fd, const char* term) {
    if (state.started) return true;
    state = TerminalState{};
    state.fd = fd;
    if (!term || !*term || tcgetattr(fd, &state.shell_modes) != 0) return false;
    state.program_modes = state.shell_modes;
    leave_bytes.clear();
    enter_bytes.clear();
    // Our handlers go first: curses installs its own only where none are.
    install_signals();
    state.utf8 = utf8_locale();
    if (!start_curses(term)) {
        signals_release();
        return false;
    }
    set_term(state.screen);
    set_program_modes();
    wrefresh(stdscr);   // what curses set up goes out before anything of ours
    state.cursor_styles = !terminal_capability("Ss").empty() || name_starts(term, "tmux");
    state.console_cursor = !state.cursor_styles && name_starts(term, "linux");
    if (reports_mouse(term)) {
        state.mouse_on = MOUSE_ON;
        state.mouse_off = MOUSE_OFF;
    }
    decode_reset();
    decode_set_utf8(state.utf8);
    decode_add_terminfo(key_capability);
    build_restore_bytes();
    terminal_write(enter_bytes);
    output_init();
    install_signals();
    record = Backend{"terminal", output_present, pump, bell, shutdown, terminal_run_command,
                     state.colours != 0, !state.mouse_on.empty()};
    state.started = true;
    set_backend(&record);
    return true;
}

Backend* terminal_backend() {
    if (state.started) return &record;
    const char* term = std::getenv("TERM");
    if (!term || !*term || std::strcmp(term, "dumb") == 0) return nullptr;
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (!terminal_open(fd, term)) {
        close(fd);
        return nullptr;
    }
    state.own_fd = true;
    static bool at_exit = false;
    if (!at_exit) at_exit = std::atexit([] { platform_shutdown(); }) == 0;
    return &record;
}

void terminal_leave() {
    output_invalidate();
    terminal_write(leave_bytes);
    drain_input(state.fd);
    tcsetattr(state.fd, TCSANOW, &state.shell_modes);
}

void terminal_enter() {
    tcsetattr(state.fd, TCSANOW, &state.program_modes);
    terminal_write(enter_bytes);
    repaint();
}

void terminal_write(const std::string& bytes) {
    if (state.out) std::fflush(state.out);
    write_text_fd(state.fd, bytes.data(), bytes.size());
}

std::string terminal_capability(const char* name) {
    const char* s = key_capability(name);
    return s ? s : "";
}
