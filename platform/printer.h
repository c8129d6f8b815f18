// The printer ports LPT1 to LPT3. Each port maps, through the environment
// variable AMORTA_LPT1, AMORTA_LPT2 or AMORTA_LPT3, onto a device file (a
// value starting with '/') or a queue of the print spooler (any other
// value), reached through the spooler's `lp` command, run without a shell
// with the text on its standard input. Without a setting LPT1 is the
// spooler's default printer, and LPT2 and LPT3 have no printer.
#pragma once

#include <string>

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

// The name of the setting that chooses port 1 to 3 ("AMORTA_LPT1"...).
const char* printer_setting(int port);

// Whether a port can take a report now, and if not, why.
enum class PrinterStatus {
    ready,
    no_printer,      // the port leads nowhere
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

// Ready when the port's device opens for writing without waiting, or the
// spooler runs, knows the queue (or has a default printer) and the queue is
// not stopped. Never waits longer than PRINTER_STATUS_MS. queue: the queue
// asked about (the default printer's name when found), when given. A device
// found ready is kept open for the printer_open that follows.
PrinterStatus printer_status(int port, std::string* queue = nullptr);

// Opens the port for writing: *fd the descriptor (its writes never block).
int printer_open(int port, int* fd);

// Why printer_open of port failed with error, as a status other than ready.
PrinterStatus open_failure_status(int port, int error);

// Ends the output. For the spooler the end of the text hands the job over,
// unless abandon is set: then the spooler's command is stopped first and
// nothing is printed. EIO when the spooler refused the job.
int printer_close(int fd, bool abandon);
