// The print path as the entry screen uses it: the schedule's print hooks
// that print the amortization schedule, and the summary report. Both go
// through the "Enter Print Data" dialog (print_setup.h) to a destination
// (destinations.h) with the reports' lines (reports.h).
#pragma once

#include "calc/state.h"
#include "textwin/forms.h"

// Makes amortization requests print: points the schedule's print hooks at
// the print set-up, the destination and the report lines. validate is the
// check the dialog's fields get when the user leaves them (the entry
// screen's type-field check); null: none.
void install_print_path(FieldCheck validate = nullptr);

// The summary report of state, from its dialog to the close of its
// destination; run after F8 and "Summary Only", once the results are shown.
void print_summary(CalcState& state);
