// The terminal backend's shared state, between its start-up and input
// (terminal.cpp), its output (terminal_output.cpp) and child programs
// (child.cpp).
#pragma once
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <termios.h>

#include <cstdint>
#include <string>

#include "platform/backend.h"

struct TerminalState {
    bool started = false;
    bool own_fd = false;        // opened by terminal_backend, closed at shutdown
    int fd = -1;                // the terminal, read and written directly
    SCREEN* screen = nullptr;
    FILE* out = nullptr;
    FILE* in = nullptr;
    bool utf8 = false;          // the locale's character set is UTF-8
    bool cursor_styles = false; // the terminal takes DECSCUSR shapes
    bool console_cursor = false; // the Linux console's own shapes instead
    int colours = 0;            // 16, 8, or 0 for monochrome
    std::string mouse_on, mouse_off;
    termios shell_modes{}, program_modes{};
    // The last screen handed to present, kept to repaint after a signal.
    const Cell* cells = nullptr;
    int cursor_col = 1, cursor_row = 1;
    uint16_t cursor_shape = 0x0607;
};

TerminalState& terminal_state();

// Takes over an open terminal (its description and modes through curses,
// the output our own); false when the terminal type is unknown.
// terminal_backend() calls it on /dev/tty; the benchmarks on a pseudo-terminal.
bool terminal_open(int fd, const char* term);
// The backend record once terminal_open succeeded, else null.
Backend* terminal_started();

// Hands the terminal back to the shell (modes, main screen, mouse off) and
// takes it again with a full repaint, around a child program.
void terminal_leave();
void terminal_enter();
// Writes bytes straight to the terminal.
void terminal_write(const std::string& bytes);
// A string capability of the terminal's description, "" when it has none.
std::string terminal_capability(const char* name);

// Output (terminal_output.cpp).
void output_init();
void output_present(const Cell* cells, int cursor_col, int cursor_row, uint16_t shape);
// The next present redraws everything, the surround included; call it
// after the terminal's size changed (curses told) or its contents were lost.
void output_invalidate();

int terminal_run_command(const char* command);   // child.cpp
