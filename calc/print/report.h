// The report being produced: its status, its line, its line and page
// counts, its heading, its page length and its year numbering, written to
// a destination (report_destination.h). Each report has one of its own;
// the layouts (reports.h) compose its lines.
#pragma once

#include <cstdint>

#include "calc/print/report_destination.h"
#include "calc/shared/state.h"

inline constexpr char REPORT_AMORTIZATION = 'A';
inline constexpr char REPORT_SUMMARY = 'S';
inline constexpr char REPORT_YEARLY = 'Y';

inline constexpr int REPORT_WIDTH = 80;

// The entry values the report is headed with, as the entry screen shows
// them.
struct ReportHeading {
    bool loan = true;
    char title[HEADING_WIDTH + 1] = {};
    char principal[AMOUNT_WIDTH + 1] = {};
    char payment[AMOUNT_WIDTH + 1] = {};
    char escrow[AMOUNT_WIDTH + 1] = {};
    char rate[RATE_WIDTH + 1] = {};
    char type = ' ';
    char periods_per_year[COUNT_WIDTH + 1] = {};
};

struct Report {
    ReportDestination* out = nullptr;
    int16_t status = PRINT_OK;
    char line[REPORT_WIDTH + 1] = {};  // the output line, column 1 first
    int16_t line_count = 0;            // lines on the current page
    int16_t page_count = 0;            // page starts so far
    int16_t page_lines = 0;            // page length in force
    bool page_breaks = true;           // false: one page however long, no form feeds
    ReportHeading heading;
    // The year numbering: the year the year text shows (the print set-up's
    // text until the rows reach another year), and the interest of the
    // year's printed periods so far.
    int32_t periods_per_year = 12;
    int32_t year = 0;
    char year_text[YEAR_WIDTH + 1] = {};
    int64_t year_interest = 0;
};

// The heading of the entry texts of state, titled with title.
ReportHeading heading_of_entries(const CalcState& state, const char* title);

// The year numbering starts at the year text (as typed), years of
// periods_per_year periods.
void set_report_year(Report& report, const char* year_text, int32_t periods_per_year);

// Starts the report on out: nothing written, no page begun, then the first
// page. page_lines is the destination's for the one asked.
void begin_report(Report& report, ReportDestination& out, bool page_breaks);

// Writes length bytes unless printing has stopped; a cancel or a failure
// becomes the status.
void write_text(Report& report, const char* text, std::size_t length);

// Writes the line without its trailing blanks, then its end; counts it;
// blanks the line.
void emit_line(Report& report);

// Starts the next page: the destination's page start, or a form feed;
// nothing before the first page. A page start refused ends the report there
// (status PRINT_ENDED, or PRINT_DONE after the last period).
void end_page(Report& report);

// Ends the last page if it has lines (unless printing stopped), then
// finishes the destination.
void close_report(Report& report);

// A period line starts a new page once the page holds more than its length
// less this many lines.
inline constexpr int PAGE_HEADROOM = 6;
// What may follow the last period line of a page: the year's subtotal, its
// empty line and the report total.
inline constexpr int LINES_AFTER_PERIOD = 3;

// The page length whose schedule pages never hold more than rows lines.
int16_t page_lines_holding(int rows);
