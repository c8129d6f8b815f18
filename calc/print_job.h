// The state of the report being produced, shared by the print set-up, the
// destinations and the reports. One for the whole run; each report sets it
// up again.
#pragma once

#include <cstdint>

#include "calc/state.h"
#include "textwin/windows.h"

inline constexpr int16_t PRINT_OK = 0;           // printing goes on
inline constexpr int16_t PRINT_DONE = 1;         // the amortization report reached its end
// Esc at a screen page's prompt: nothing more is shown, but the schedule is
// walked to its end so that the results cover the whole range.
inline constexpr int16_t PRINT_ENDED = 2;
inline constexpr int16_t PRINT_WRITE_ERROR = 8;  // a write failed
inline constexpr int16_t PRINT_CANCELLED = 9;    // the user cancelled or declined

inline constexpr char REPORT_AMORTIZATION = 'A';
inline constexpr char REPORT_SUMMARY = 'S';

inline constexpr int REPORT_WIDTH = 80;

// stream: a descriptor the program does not own (standard output in the
// command-line mode), written without the keyboard, the screen or a box.
enum class Destination : uint8_t { none, screen, printer, file, stream };

struct PrintJob {
    int16_t status = PRINT_OK;
    Destination out = Destination::none;
    int out_fd = -1;                  // the printer port or the file
    WNREC* report_window = nullptr;
    WNREC* saved_window = nullptr;    // current when the destination opened
    char line[REPORT_WIDTH + 1] = {}; // the output line, column 1 first
    int16_t line_count = 0;           // lines on the current page
    int16_t page_count = 0;           // page starts so far
    int16_t page_lines = 0;           // page length in force
    int32_t report_year = 0;
    bool page_breaks = true;          // false: one page however long, no form feeds
    int write_error = 0;              // why a write to a stream failed (errno)
    CalcState* state = nullptr;       // the record the amortization report prints
};

extern PrintJob print_job;
