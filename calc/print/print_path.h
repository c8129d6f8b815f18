// The print path as the entry screen uses it: the schedule's print hooks
// that print the amortization schedule, and the summary report. Both go
// through the "Enter Print Data" dialog (print_setup.h) to a destination
// (destinations.h) with the reports' layouts (reports.h).
#pragma once

#include "calc/print/destinations.h"
#include "calc/shared/state.h"
#include "loan/schedule.h"
#include "loan/terms.h"
#include "textwin/forms.h"

// Makes amortization requests print: points the schedule's print hooks at
// the print set-up, the destination and the report layouts. validate is the
// check the dialog's fields get when the user leaves them (the entry
// screen's type-field check); null: none.
void install_print_path(FieldCheck validate = nullptr);

// The write under the reports' writes to a printer or a file; null:
// report_write itself. A test gives a failing one.
void set_report_write(ReportWrite write);

// The summary report of terms and their finished results, headed with the
// entry texts of state, from its dialog to the close of its destination;
// run after F8 and "Summary Only", once the results are shown.
void print_summary(CalcState& state, const LoanTerms& terms, const LoanResults& results);

// The yearly totals of terms as the chart shows them (reports.h), from
// the dialog (whose year numbering numbers the years) to the close of
// its destination; run after F8 in the chart.
void print_yearly_bars(CalcState& state, const LoanTerms& terms);

// The last report as it stands: its status (PRINT_OK before any), its page
// length, and whether its destination is still open.
struct ReportOutcome {
    int16_t status = PRINT_OK;
    int16_t page_lines = 0;
    bool open = false;
};
ReportOutcome last_report();

// Program start: no report yet, the write report_write.
void print_path_reset();
