// Text written whole to a descriptor, or straight to the user's console
// bypassing standard output.
#pragma once

#include <cstddef>

// Writes all of text to the file descriptor, retrying short writes.
// Async-signal-safe: the signal handlers write the terminal's restore bytes
// with it. Returns 0, or the errno value of the write that failed.
int write_text_fd(int fd, const char* text, std::size_t length);

// Writes text to the controlling terminal, or to standard error when the
// process has none. Returns 0, or the errno value of the failed write.
int write_console_text(const char* text, std::size_t length);

// Whether standard output is a terminal (not a pipe or a file).
bool standard_output_is_terminal();

// Whether the open descriptor is a terminal.
bool descriptor_is_terminal(int fd);
