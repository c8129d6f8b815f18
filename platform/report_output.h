// A report's destination as the system sees it: a file, a device or a pipe
// opened for writing, written without ever blocking the program, and
// closed. Each operation returns 0 or the errno value saying why it failed.
#pragma once
#include <cstddef>

// Opens name for a report: a file is created (mode 0666 less the umask) or
// emptied; a device or a pipe is opened as it stands. Opening never waits:
// a pipe without a reader fails with ENXIO. In a sticky directory that
// everyone may write to (such as /tmp), a symbolic link or an existing file
// that belongs neither to the user nor to the directory's owner is refused
// with EACCES, whatever the kernel's own protection is set to; elsewhere a
// link is followed.
int report_open_file(const char* name, int* fd);

// Opens a printer's device to append to it, without waiting.
int report_open_device(const char* path, int* fd);

// Writes as much of data as fd takes now. When it takes nothing, waits up
// to ms for it, watching the keyboard and the mouse at the same time: the
// wait ends early when input or a signal (Ctrl-C, a resized terminal)
// arrives, for the caller to look at. *written: the bytes taken, 0 when the
// wait ended first. A reader that has gone is EPIPE, never a signal.
int report_write(int fd, const char* data, std::size_t length, int ms, std::size_t* written);

// Writes to a descriptor the program does not own (standard output) as
// write(2) does there: waiting as the descriptor makes it wait (one left
// non-blocking too), and a reader that has gone ends the program by
// SIGPIPE, as it ends any filter. *written: the bytes taken.
int stream_write(int fd, const char* data, std::size_t length, std::size_t* written);

int report_close(int fd);
