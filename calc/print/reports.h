// The two reports' layouts: the amortization schedule, a line for each
// period the engine's walk hands out, and the one-page summary of the
// results. Lines are composed column by column in the report's line.
#pragma once

#include <cstdint>

#include "calc/print/report.h"
#include "chart/chart_data.h"
#include "loan/schedule.h"
#include "loan/terms.h"

// Starts a new page when one is already in progress and writes the page
// heading: 3 lines for the summary, 6 for the schedule.
void report_heading(Report& report, char kind);

// One period line of the schedule, then the year's subtotal when the year
// ends and the report total after the last period of the range. so_far:
// the results as the walk has them at row. payment is the one the line
// shows; a dated row's date (YYYY-MM-DD) stands in the year and
// period-in-year columns.
void report_line(Report& report, const ScheduleRow& row, const LoanResults& so_far, int64_t payment,
                 const char* date = nullptr);

// A line of text at the period column before a period line, on that
// period's page (the command-line mode's rate changes).
void report_note(Report& report, const char* text);

// A period of the walk as the schedule prints it, on the screen's print
// path and in the command line's text alike: a rate change's line before
// its period ("Rate now R% from period K, payment P", P the regular net
// payment it sets), the payment column all the period paid (the extra
// included, so that each balance is the one before less what the period
// repaid), and on dated terms the row's date in the year columns.
void report_period(Report& report, const ScheduleRow& row, const LoanResults& so_far, bool dated);

// The summary's lines of terms and their finished results, to the report
// already begun.
void summary_report(Report& report, const LoanTerms& terms, const LoanResults& results);

// The yearly totals of the chart's figures, a line for each year: its
// interest and principal (a savings plan's deposits) and a bar of '#' for
// the principal and '.' for the interest, the largest year's the full
// width; to the report already begun.
void yearly_bars_report(Report& report, const ChartData& data);
