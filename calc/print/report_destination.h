// Where a report's bytes go, behind one small interface: the screen, a
// printer port (its device or the print spooler's queue), a file, or for
// the command-line mode a stream (destinations.h makes them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr int16_t PRINT_OK = 0;           // printing goes on
inline constexpr int16_t PRINT_DONE = 1;         // the amortization report reached its end
// Esc at a screen page's prompt: nothing more is shown, but the schedule is
// walked to its end so that the results cover the whole range.
inline constexpr int16_t PRINT_ENDED = 2;
inline constexpr int16_t PRINT_WRITE_ERROR = 8;  // a write failed
inline constexpr int16_t PRINT_CANCELLED = 9;    // the user cancelled or declined

class ReportDestination {
public:
    virtual ~ReportDestination() = default;
    // Writes length bytes, unless the user cancels first (Esc or Ctrl-C at
    // the keyboard, also while a slow destination is waited for). PRINT_OK,
    // PRINT_CANCELLED or PRINT_WRITE_ERROR.
    virtual int16_t write(const char* data, std::size_t length) = 0;
    // What ends a line: CR LF, or on a stream the LF of a Unix text.
    virtual std::string_view line_end() const { return "\r\n"; }
    // The page length in force when asked is the one the user gave.
    virtual int16_t page_lines(int16_t asked) const { return asked; }
    // A page starts (first: the report's first page). false: the user has
    // read enough (Esc or Ctrl-C at the screen's continue prompt).
    virtual bool start_page(bool) { return true; }
    // Whether pages after the first start with a form feed.
    virtual bool form_feeds() const { return true; }
    // The lines of the page so far are its heading (the schedule's).
    virtual void heading_ends() {}
    // The next line is the period line of period.
    virtual void period_line(int32_t) {}
    // The report's last page stays until the user has read it: the
    // screen's continue prompt; elsewhere nothing.
    virtual void hold_last_page() {}
    // The report ends with status: what waits is sent (unless a write
    // failed), the destination closed. status becomes PRINT_CANCELLED or
    // PRINT_WRITE_ERROR when that fails.
    virtual void finish(int16_t& status) = 0;
};
