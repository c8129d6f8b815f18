// The terminal backend's shared state, between its start-up and way out
// (terminal.cpp), its input (terminal_input.cpp), its output
// (terminal_output.cpp) and child programs (child.cpp).
#pragma once
#include <termios.h>

#include <cstdint>
#include <string>

#include "platform/backend.h"

struct TerminalState {
    bool started = false;
    bool own_fd = false;        // opened by terminal_backend, closed at shutdown
    int fd = -1;                // the terminal, read and written directly
    int cols = 80, rows = 24;   // its size
    bool alternate = false;     // its description has an alternate screen
    bool utf8 = false;          // the locale's character set is UTF-8
    bool cursor_styles = false; // the terminal takes DECSCUSR shapes
    bool console_cursor = false; // the Linux console's own shapes instead
    std::string term;           // its type, as TERM names it
    int colours = 0;            // how many it shows (colours.h), 0 monochrome
    bool mouse = false;         // it reports the mouse
    termios shell_modes{}, program_modes{};
    // The last screen handed to present, kept to repaint after a signal.
    const Cell* cells = nullptr;
    int cursor_col = 1, cursor_row = 1;
    uint16_t cursor_shape = 0x0607;
};

TerminalState& terminal_state();

// Takes over an open terminal of type term: reads its description and sets
// its modes, the output our own. 0, or the errno value saying why a
// full-screen program cannot run on it (ENOENT: no TERM, or no description
// of it), with why as the user should read it (empty on success).
// terminal_backend() calls it on /dev/tty; tests and benchmarks on a
// pseudo-terminal.
int terminal_open(int fd, const char* term, std::string& why);
// The backend record once terminal_open succeeded, else null.
Backend* terminal_started();

// Hands the terminal back to the shell (the cursor on a line of its own,
// modes, main screen, mouse off): around a child program and at the end.
void terminal_leave();
// Takes it back with a full repaint: after a child program, and after a
// stop. Only in the foreground: in the background it leaves the terminal
// and stops until the shell brings the program back.
void terminal_enter();
// Everything drawn again, at the terminal's size now.
void terminal_repaint();
// Writes bytes straight to the terminal (nothing while it is not the
// program's).
void terminal_write(const std::string& bytes);

// Input (terminal_input.cpp).
bool input_pump(int ms);
bool output_wait(int fd, int ms);
void terminal_input_reset();

// Output (terminal_output.cpp).
void output_init();
void output_present(const Cell* cells, int cursor_col, int cursor_row, uint16_t shape);
// The next present redraws everything, the surround included; call it
// after the terminal's size changed or its contents were lost.
void output_invalidate();
// The program's last screen, at the way out: one without text (the
// programs clear the screen as they end) as a cleared terminal; any other
// drawn where there is no alternate screen, as on one it would be lost.
// True when that screen stays for the user to read.
bool output_finish();
// The last terminal row that shows something of ours: 0 when none does, -1
// when what the terminal shows is not known.
int output_last_row();
