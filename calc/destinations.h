// Where a report goes (the screen, a printer port, a file, or for the
// command-line mode a stream) and the write layer that gets its lines there
// page by page, polling the keyboard so the user can cancel.
#pragma once

#include <cstddef>

#include "calc/print_job.h"

enum class OpenResult {
    opened,    // status PRINT_OK, the destination and the report window open
    declined,  // the user did not confirm the printer; nothing open
    failed,    // "Print File Open Error" shown; nothing open
};

// Opens the destination named in print_destination: SCREEN, LPT1 to LPT3
// (in any case), anything else a file of exactly that name. A blank field
// becomes SCREEN. Unless opened, status is PRINT_CANCELLED.
OpenResult open_destination();

// Starts a report on a descriptor that stays open after it (standard
// output): lines end in LF, no keyboard is polled and nothing is shown. With
// page_breaks false the report is one page, without form feeds. A failed
// write stops the report: status PRINT_WRITE_ERROR, write_error says why.
void open_stream_destination(int fd, bool page_breaks);

// Writes length bytes (0: up to the terminating zero) unless printing has
// stopped; Esc or Ctrl-C at the keyboard cancels instead, also while a
// slow destination is waited for.
void write_out(const char* text, int length);

// Writes line without its trailing blanks, then CR LF (LF on a stream);
// counts it; blanks line.
void emit_line();

// Starts the next page: the continue prompt and a cleared screen on the
// screen, a form feed elsewhere; nothing before the first page. Esc or
// Ctrl-C at the prompt ends the report there (status PRINT_ENDED, or
// PRINT_DONE after the last period).
void end_page();

// "Hit <Enter> to Continue..." on the last row of the screen; waits for a
// key. false when it was Esc or Ctrl-C (lastkey Esc): the user has read
// enough.
bool continue_prompt();

// Ends the last page if it has lines (unless printing stopped), flushes and
// closes the destination and closes the report window.
void close_destination();

// Program start: no destination open, nothing waiting, the print job as
// new, report_write_hook null.
void destinations_reset();

// The write under every report write to a printer or a file (as
// report_write); null: report_write itself. A test puts a failing one here.
using ReportWrite = int (*)(int fd, const char* data, std::size_t length, int ms, std::size_t* written);
extern ReportWrite report_write_hook;
