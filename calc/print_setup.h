// The "Enter Print Data" dialog (the report heading, the year numbering,
// the page length and the destination) and the start of a report.
#pragma once

#include <memory>

#include "calc/destinations.h"
#include "calc/report.h"
#include "calc/state.h"
#include "textwin/forms.h"

// The dialog's start texts: the heading of the report kind, the current
// year and the periods per year.
void fill_print_texts(CalcState& state, char kind);

// Puts the heading of the report kind, the current year and the periods per
// year into the dialog's texts, then runs the dialog. lastkey is F2 to go
// on or Esc.
void print_setup(CalcState& state, char kind);

// The report's title of the kind (the heading field's start text): padded
// with blanks to HEADING_WIDTH.
void report_title(char (&title)[HEADING_WIDTH + 1], bool loan, char kind);

// The dialog, then the destination; after "Print File Open Error" the
// dialog again, with what the user typed. The destination opened, with
// report begun on it (its page length and year numbering those of the
// dialog, its heading the entry texts'); null when the user cancelled or
// declined and nothing is open (status PRINT_CANCELLED once a destination
// was tried). write: the write under a printer's or a file's.
std::unique_ptr<ReportDestination> start_report(CalcState& state, char kind, Report& report, ReportWrite write);

// The check the dialog's fields get before its own, which refuses a page
// length outside FEWEST_PAGE_LINES to MOST_PAGE_LINES on the length's row;
// null: none.
void set_print_field_check(FieldCheck validate);

// Program start: the next dialog starts at its first field with its buttons
// laid out afresh, and its fields have no check but the dialog's own.
void print_dialog_reset();
