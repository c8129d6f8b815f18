// A printer: a device file, written directly, or a queue of the print
// spooler, reached through the spooler's `lp` command, run without a shell
// with the text on its standard input. Which printer a program prints on is
// the program's to say. Operations that can fail return 0 or the errno
// value saying why; the status test answers a PrinterStatus.
#pragma once

#include <string>

// The longest the status test waits for the spooler to answer.
inline constexpr int PRINTER_STATUS_MS = 3000;

enum class PrinterKind { none, device, spooler };

struct PrinterTarget {
    PrinterKind kind;
    std::string where;   // the device path, or the queue ("" the default printer)
};

// Whether a printer can take a report now, and if not, why.
enum class PrinterStatus {
    ready,
    no_printer,      // the target is none
    no_device,       // its device does not exist
    device_refused,  // its device does not open for writing now (permission, no reader, busy)
    no_spooler,      // the spooler's commands are not installed
    spooler_down,    // the spooler's scheduler is not running
    no_answer,       // the spooler did not answer in time
    no_default,      // the spooler has no default printer
    unknown_queue,   // the spooler has no queue of that name
    queue_stopped,   // the queue is stopped
    no_print_command,      // the spooler's lp command is not installed
    print_command_failed,  // lp is there but does not start
};

// Ready when the target's device opens for writing without waiting, or the
// spooler runs, knows the queue (or has a default printer) and the queue is
// not stopped. Never waits longer than PRINTER_STATUS_MS. queue: the queue
// asked about (the default printer's name when found), when given. A device
// found ready is kept open for the printer_open that follows.
PrinterStatus printer_status(const PrinterTarget& target, std::string* queue = nullptr);

// Opens the target for writing: *fd the descriptor (its writes never block).
// ENODEV for a target that is none.
int printer_open(const PrinterTarget& target, int* fd);

// Why printer_open of target failed with error, as a status other than ready.
PrinterStatus open_failure_status(const PrinterTarget& target, int error);

// Ends the output. For the spooler the end of the text hands the job over,
// unless abandon is set: then the spooler's command is stopped first and
// nothing is printed. EIO when the spooler refused the job.
int printer_close(int fd, bool abandon);

// Start-of-program state: no device held open, no job. A job still open is
// abandoned as printer_close(fd, true) would.
void printer_reset();
