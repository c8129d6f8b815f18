// Signals while the terminal is ours. The handlers only set flags, except
// the fatal and stop ones, which put the terminal back with precomputed
// bytes and saved modes (both async-signal-safe) before the default action.
#pragma once
#include <cstddef>
#include <termios.h>

struct TerminalRestore {
    int fd;                   // the terminal
    const char* leave;        // bytes that undo the program's terminal settings
    size_t leave_len;
    const char* enter;        // bytes that set them up again
    size_t enter_len;
    termios shell_modes;      // the modes found at start
    termios program_modes;    // the modes the program runs in
};

// Installs the handlers; restore is copied. Call again to change it.
void signals_install(const TerminalRestore& restore);
// Puts the dispositions found at the first install back.
void signals_release();
// While a child program has the terminal: Ctrl-C and Ctrl-\ are ignored by
// this process, Ctrl-Z stops it without touching the terminal.
void signals_child(bool running);

bool take_break_flag();    // Ctrl-C since the last call
bool take_resize_flag();   // the terminal changed size
bool take_resume_flag();   // the program was stopped and continued

// Waits up to ms (negative: no limit) for fd to become readable, returning
// early, with 0, when a flag above is raised. 1 readable, 0 timeout or
// signal, -1 when the terminal is gone.
int wait_readable(int fd, int ms);
// Reads and drops what the terminal still sends after mouse reporting was
// switched off (reports already on their way), until it is quiet for a
// moment, then flushes the input queue. Async-signal-safe.
void drain_input(int fd);
