// Signals while the terminal is ours. The handlers only set flags, except
// the fatal and stop ones, which put the terminal back with precomputed
// bytes and saved modes (both async-signal-safe) before the default action.
// Nothing here reads the terminal, waits long for it, or sets its modes
// from the background, so a stalled, stopped or background program can
// always be ended.
#pragma once
#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>

struct TerminalRestore {
    int fd;                   // the terminal
    const char* leave;        // bytes that undo the program's terminal settings
    size_t leave_len;
    const char* enter;        // bytes that set them up again
    size_t enter_len;
    termios shell_modes;      // the modes found at start
    termios program_modes;    // the modes the program runs in
};

// Installs the handlers; restore is copied. The terminal is not the
// program's until signals_enter.
void signals_install(const TerminalRestore& restore);
// Puts the dispositions found at the first install back.
void signals_release();
// While a child program (child > 0; 0 when it has ended) has the terminal:
// Ctrl-C, Ctrl-\ and Ctrl-Z are the child's alone (this process follows its
// stops, see signals_stop_with_child).
void signals_child(pid_t child);
// Blocks SIGCHLD and the fatal signals that would end this process (not
// Ctrl-\, nor one it was started with ignored), putting them in *waited
// and the mask before in *old, so that whoever waits for a child takes
// them with sigwaitinfo, outside any handler.
void signals_hold_fatal(sigset_t* waited, sigset_t* old);
// Puts the terminal back and ends this process with sig's default action.
void signals_end_by(int sig);
// Stops this process as Ctrl-Z would, once its child stopped, so the shell
// sees the job stopped only after the child put the terminal back. Returns
// when continued.
void signals_stop_with_child();

// The program's process group is the terminal's foreground (or the
// terminal has no job control).
bool signals_foreground();
// Only in the foreground: sets the program modes and, unless they went out
// already, sends the enter bytes. True when the terminal is the program's.
bool signals_enter();
// When the terminal is the program's: sends the leave bytes if send_bytes
// (else the caller sent its own), then, in the foreground, the shell modes.
void signals_leave(bool send_bytes);
bool signals_entered();

bool take_break_flag();    // Ctrl-C since the last call
bool take_resize_flag();   // the terminal changed size
bool take_resume_flag();   // the program was stopped and continued

// Waits up to ms (negative: no limit) for fd to become readable (fd < 0:
// for a signal only), returning early, with 0, when a flag above is raised.
// 1 readable, 0 timeout or signal, -1 when the terminal is gone.
int wait_readable(int fd, int ms);
// As wait_readable for in_fd (< 0: none), and at the same time for out_fd
// to take more bytes. Bit WAIT_INPUT: in_fd is readable; bit WAIT_OUTPUT:
// out_fd is writable or failed (its next write says why); 0 timeout or
// signal; -1 when in_fd, the terminal, is gone.
inline constexpr int WAIT_INPUT = 1, WAIT_OUTPUT = 2;
int wait_either(int in_fd, int out_fd, int ms);
