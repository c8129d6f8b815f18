// The destinations of a report (report_destination.h): the screen, a
// printer port, a file, each shown over the calculator with its report
// window and the keyboard polled so the user can cancel; and for the
// command-line mode a stream, written without the keyboard or the screen.
#pragma once

#include <cstddef>
#include <memory>

#include "calc/print/report_destination.h"

// The write under every report write to a printer or a file (as
// report_write); a test gives a failing one.
using ReportWrite = int (*)(int fd, const char* data, std::size_t length, int ms, std::size_t* written);

enum class OpenResult {
    opened,    // the destination and the report window open
    declined,  // the user did not confirm the printer; nothing open
    failed,    // "Print File Open Error" shown; nothing open
};

// Opens the destination named in print_destination: SCREEN, LPT1 to LPT3
// (in any case), anything else a file of exactly that name. A blank field
// becomes SCREEN. Null unless opened; then result says why.
std::unique_ptr<ReportDestination> open_destination(OpenResult& result, ReportWrite write);

// A descriptor that stays open after the report (standard output): lines
// end in LF, no keyboard is polled and nothing is shown. A failed write
// stops the report (PRINT_WRITE_ERROR) and leaves its errno in error.
std::unique_ptr<ReportDestination> open_stream_destination(int fd, int& error);
