// Running a full-screen program on a pseudo-terminal of its own for the
// measuring programs: 80 x 25, TERM xterm-256color, UTF-8.
#pragma once

#include <sys/types.h>

#include <string>

// Starts argv (null-terminated; argv[0] searched on PATH when it holds no
// '/') and returns its pid, with the terminal's master side in master; -1 if
// no pseudo-terminal could be had.
pid_t start_on_pty(char* const argv[], int& master);

// Reads the program's output until it has written something and then been
// quiet for quiet_ms. False when it never drew within 10 s or the terminal
// closed.
bool wait_until_drawn(int master, int quiet_ms = 500);
// The same, returning how many bytes came; -1 as false above.
long read_until_quiet(int master, int quiet_ms);

// Keys typed on the command line: a backslash before e, t or r stands for
// Esc, Tab or Enter, before any other character for that character.
std::string key_bytes(const char* text);
