// The terminal backend: start-up on a terminal, the backend record, and the
// ways out and back in (exit, stop and continue, child programs).
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/child.h"
#include "platform/console_text.h"
#include "platform/key_decode.h"
#include "platform/signals.h"
#include "platform/terminal_escapes.h"
#include "platform/terminal_layout.h"
#include "platform/terminal_modes.h"
#include "platform/terminfo.h"

namespace {

// A new line at the bottom, for when the last row drawn is not known (the
// row number is cut to the last row).
constexpr const char* BOTTOM_LINE = "\033[999;1H\n";

// All the backend keeps about its terminal, started afresh by each
// terminal_open. The backend record is made whole once the terminal is
// taken over.
struct Terminal {
    TerminalState state;
    // Leaving: the settings undone, the cursor placed, then the main screen.
    std::string leave_settings, leave_screen, enter_bytes, signal_leave_bytes;
};
Terminal terminal;
TerminalState& state = terminal.state;
Backend record;

// A locale the program chose is kept; else the user's, for its character set.
bool utf8_locale() {
    const char* now = std::setlocale(LC_CTYPE, nullptr);
    if (!now || std::strcmp(now, "C") == 0 || std::strcmp(now, "POSIX") == 0)
        std::setlocale(LC_CTYPE, "");
    const char* set = nl_langinfo(CODESET);
    return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

// Fewer than 25 rows show as many of the screen's, down to 23; fewer than
// that show the size notice.
void count_rows_shown() { record.rows_shown = std::clamp(state.rows, LEAST_ROWS, SCREEN_ROWS); }

// Reads the terminal's size again; true when it changed.
bool read_size() {
    winsize ws{};
    if (ioctl(state.fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
    bool changed = ws.ws_col != state.cols || ws.ws_row != state.rows;
    state.cols = ws.ws_col;
    state.rows = ws.ws_row;
    count_rows_shown();
    return changed;
}

bool reports_mouse(const char* term) {
    return terminfo_find("kmous") || term_family(term, "xterm") || term_family(term, "tmux") ||
           term_family(term, "screen") || term_family(term, "rxvt");
}

// Bytes in, signals kept (Ctrl-C, Ctrl-Z, Ctrl-\), no echo, no flow
// control, no translation of CR.
termios program_modes(termios m) {
    m.c_iflag &= ~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
    m.c_lflag &= ~(ICANON | ECHO | IEXTEN);
    m.c_lflag |= ISIG;
    m.c_cc[VMIN] = 1;
    m.c_cc[VTIME] = 0;
    return m;
}

// Wrap stays off while the program runs, so writing the last column never
// scrolls. Where the terminal keeps the values of its modes, they are kept
// first and put back last, after the usual values for the others.
void build_restore_bytes() {
    std::string wrap_on = terminfo_sequence("smam"), wrap_off = terminfo_sequence("rmam");
    if (wrap_on.empty() || wrap_off.empty()) wrap_on = "\033[?7h", wrap_off = "\033[?7l";
    std::string default_shape = state.cursor_styles ? "\033[0 q" : "";
    std::string cursor_shown = without_cursor_blink(terminfo_sequence("cnorm"));
    const PrivateModes modes = private_modes(state.term.c_str(), state.mouse);
    // A scroll region the output set and had no time to set back (a signal
    // in the middle of a frame) goes too: on a terminal whose region is set
    // by CSI top;bottom r, the sequence without them is the whole screen.
    std::string whole_region = terminfo_string("csr").starts_with("\033[") ? "\033[r" : "";
    terminal.leave_settings = modes.reset + default_shape + terminfo_sequence("rmacs") + terminfo_sequence("sgr0") + wrap_on +
                     whole_region + cursor_shown + modes.restore;
    // An alternate screen is cleared before it is left: after a resize tmux
    // reflows the screens it swaps and would carry our rows into the shell's.
    terminal.leave_screen = state.alternate ? clear_sequence() + terminfo_sequence("rmcup") : "";
    terminal.enter_bytes = modes.save + terminfo_sequence("smcup") + terminfo_sequence("enacs") + wrap_off + modes.set;
    terminal.signal_leave_bytes = terminal.leave_settings + (state.alternate ? "" : BOTTOM_LINE) + terminal.leave_screen;
}

void install_signals() {
    signals_install({state.fd, terminal.signal_leave_bytes.data(), terminal.signal_leave_bytes.size(), terminal.enter_bytes.data(),
                     terminal.enter_bytes.size(), state.shell_modes, state.program_modes});
}

// Without an alternate screen, column 1 of a line that shows nothing of
// ours, for the shell: the top when nothing is shown, else the line below
// the last one drawn, the screen scrolled up a line when that was the
// bottom one.
std::string shell_position() {
    int last = output_last_row();
    if (last < 0) return BOTTOM_LINE;
    if (last < state.rows) return cursor_move_escape(0, 0, 1, last + 1);
    return cursor_move_escape(0, 0, 1, state.rows) + "\n";
}

// The terminal's size is read again too: a size change may be what was
// missed.
void forget_screen() {
    read_size();
    output_invalidate();
}

void bell() {
    std::string bel = terminfo_sequence("bel");
    terminal_write(bel.empty() ? "\a" : bel);
}

void shutdown() {
    if (!state.started) return;
    record.screen_stays = output_finish();
    terminal_leave();
    signals_release();
    terminfo_release();
    if (state.own_fd) close(state.fd);
    state.started = false;
    state.cells = nullptr;
    terminal_input_reset();
}

void read_description(const char* term) {
    state.alternate = terminfo_find("smcup") != nullptr;
    state.cols = terminfo_number("cols") > 0 ? terminfo_number("cols") : 80;
    state.rows = terminfo_number("lines") > 0 ? terminfo_number("lines") : 24;
    read_size();
    state.cursor_styles = terminfo_find("Ss") || term_family(term, "tmux");
    state.console_cursor = !state.cursor_styles && term_family(term, "linux");
    state.mouse = reports_mouse(term);
}

// Hands the terminal to the program at path and takes it back: the
// backend's run_program.
int run_program(const std::string& path, const char* const* argv, const char* caller_variable, int* status) {
    terminal_leave();
    const int failed = spawn_and_wait(path, argv, caller_variable, status);
    // Continued after a stop with the child: the terminal is taken back here.
    take_resume_flag();
    terminal_enter();
    return failed;
}

// 0 when the program can run on the terminal, else why not (terminal_open).
int start(int fd, const char* term, std::string& why) {
    terminal = Terminal{};
    state.fd = fd;
    if (!term || !*term) {
        why = "needs a terminal: TERM is not set";
        return ENOENT;
    }
    state.term = term;
    if (tcgetattr(fd, &state.shell_modes) != 0) {
        why = "needs a terminal: the terminal's modes cannot be read";
        return errno;
    }
    if (const int failed = terminfo_load(term, fd, why)) return failed;
    state.program_modes = program_modes(state.shell_modes);
    read_description(term);
    state.utf8 = utf8_locale();
    decode_reset();
    decode_set_utf8(state.utf8);
    decode_add_terminfo(terminfo_find);
    build_restore_bytes();
    output_init();
    install_signals();
    follow_caller();
    record = Backend{"terminal", output_present, input_pump, forget_screen, bell, shutdown, run_program,
                     state.colours != 0, state.mouse};
    count_rows_shown();
    record.wait_output = output_wait;
    state.started = true;
    set_backend(&record);
    terminal_enter();
    return 0;
}

}  // namespace

TerminalState& terminal_state() { return state; }

Backend* terminal_started() { return state.started ? &record : nullptr; }

int terminal_open(int fd, const char* term, std::string& why) {
    if (state.started) return 0;
    std::string reason;
    const int failed = start(fd, term, reason);
    why = reason;
    return failed;
}

Backend* terminal_backend(std::string& why) {
    if (state.started) return &record;
    if (!isatty(STDIN_FILENO)) why = "needs a terminal: standard input is not a terminal";
    else if (!isatty(STDOUT_FILENO)) why = "needs a terminal: standard output is not a terminal";
    if (!why.empty()) return nullptr;
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = "needs a terminal: there is no controlling terminal";
        return nullptr;
    }
    if (terminal_open(fd, std::getenv("TERM"), why) != 0) {
        close(fd);
        return nullptr;
    }
    state.own_fd = true;
    static bool at_exit = false;
    if (!at_exit) at_exit = std::atexit([] { platform_shutdown(); }) == 0;
    return &record;
}

void terminal_leave() {
    if (!signals_entered()) return;
    terminal_write(terminal.leave_settings + (state.alternate ? "" : shell_position()) + terminal.leave_screen);
    signals_leave(false);
    output_invalidate();
}

void terminal_enter() {
    if (!signals_foreground()) {
        signals_leave(true);
        // Stopped, as any program setting the terminal's modes from the
        // background is, until the shell brings it back (no-op where job
        // control is off: then the next continue tries again).
        raise(SIGTTOU);
        take_resume_flag();
    }
    if (signals_enter()) terminal_repaint();
}

void terminal_repaint() {
    read_size();
    output_invalidate();
    if (state.cells) output_present(state.cells, state.cursor_col, state.cursor_row, state.cursor_shape);
}

void terminal_write(const std::string& bytes) {
    if (signals_entered()) write_text_fd(state.fd, bytes.data(), bytes.size());
}
