// The two reports: the amortization schedule, written while the schedule
// engine walks the periods, and the one-page summary of the entry screen.
// Lines are composed column by column in the print job's line.
#pragma once

#include <cstdint>

#include "calc/schedule_hooks.h"
#include "calc/state.h"

// Starts a new page when one is already in progress and writes the page
// heading: 3 lines for the summary, 6 for the schedule.
void report_heading(CalcState& state, char kind);

// One period line of the schedule, then the year's subtotal when the year
// ends and the report total after the last period of the range. balance is
// after the period, payment the period's (the last one adjusted); a dated
// row's date (YYYY-MM-DD) stands in the year and period-in-year columns.
void report_line(CalcState& state, ScheduleWork& work, int32_t period, int64_t balance, int64_t payment,
                 int64_t interest, const char* date = nullptr);

// A line of text at the period column before a period line, on that
// period's page (the command-line mode's rate changes).
void report_note(CalcState& state, const char* text);

// The print hooks' end_print for either path: the report marked done
// unless it stopped, the destination closed, the printed record let go.
void end_schedule_report(ScheduleWork& work);

// The page length whose schedule pages never hold more than rows lines.
int16_t page_lines_holding(int rows);

// The summary's lines, to the destination already open.
void summary_report(CalcState& state);
