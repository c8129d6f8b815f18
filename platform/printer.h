// The printer ports LPT1 to LPT3. Each port maps, through the environment
// variable AMORTA_LPT1, AMORTA_LPT2 or AMORTA_LPT3, onto a device file (a
// value starting with '/') or a queue of the print spooler (any other
// value), reached through the spooler's `lp` command, run without a shell
// with the text on its standard input. Without a setting LPT1 is the
// spooler's default printer, and LPT2 and LPT3 have no printer.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

inline constexpr int PRINTER_PORTS = 3;
// The longest the status test waits for the spooler to answer.
inline constexpr int PRINTER_STATUS_MS = 3000;

enum class PrinterKind { none, device, spooler };

struct PrinterTarget {
    PrinterKind kind;
    std::string where;   // the device path, or the queue ("" the default printer)
};

// What port 1 to 3 is set to lead to.
PrinterTarget printer_target(int port);

// Whether the port can take a report now: its device opens for writing
// without waiting, or the spooler is installed and knows the queue (or has
// a default printer). Never waits longer than PRINTER_STATUS_MS.
bool printer_ready(int port);

// Opens the port for writing; a descriptor, or -1 with errno set.
int printer_open(int port);

// write(2) on an open port, where a spooler that has gone away fails with
// EPIPE instead of ending the program with a signal.
ssize_t printer_write(int fd, const void* data, std::size_t length);

// Ends the output. For the spooler the end of the text hands the job over,
// unless abandon is set: then the spooler's command is stopped first and
// nothing is printed. Returns 0, or -1 when the spooler refused the job.
int printer_close(int fd, bool abandon);
