// The interface between the common platform layer and the two backends.
#pragma once
#include <string>

#include "platform/platform.h"

struct Backend {
    const char* name;
    // Show the cells and the cursor; only what changed since the last call
    // unless a full repaint is due.
    void (*present)(const Cell* cells, int cursor_col, int cursor_row, uint16_t cursor_shape);
    // Waits up to ms for input (0: just look); decodes what arrived into
    // kb_push and mouse_event. Returns true when something arrived.
    bool (*pump)(int ms);
    // What the terminal shows is not known any more: the next present
    // draws everything.
    void (*forget)();
    void (*bell)();
    void (*shutdown)();
    // Hands the terminal to the program at path, started directly with
    // argv, and takes it back: platform_run_program's contract.
    int (*run_program)(const std::string& path, const char* const* argv, const char* caller_variable, int* status);
    bool colour;  // false on monochrome terminals or with NO_COLOR
    bool mouse;   // the terminal reports the mouse
    // After shutdown: the program's last screen stays on the terminal for
    // the user to read (there was no alternate screen to leave).
    bool screen_stays = false;
    // How many of the screen's rows the user sees at once (screen_rows_shown).
    int rows_shown = SCREEN_ROWS;
    // Waits up to ms for fd, a report's destination, to take more bytes,
    // taking input meanwhile as pump does. Whether fd can take more: false
    // when input or a signal came first, or the time ran out.
    bool (*wait_output)(int fd, int ms) = nullptr;
};

Backend* current_backend();
void set_backend(Backend* backend);   // used by each backend's start
// The terminal backend on the controlling terminal; null, with why as the
// user should read it, when there is no terminal a full-screen program can use.
Backend* terminal_backend(std::string& why);

// Ctrl-C, seen by a backend's pump in the main flow (the signal handler only
// sets a flag): runs the hook given to platform_set_break_hook, or without
// one shuts the platform down and ends the program. (backend.cpp)
void platform_user_break();
