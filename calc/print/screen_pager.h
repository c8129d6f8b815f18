// The report on the screen: kept whole (report_pages.h) and shown a page
// at a time under its heading, "Hit <Enter> to Continue..." on the last
// row with where the view is beside it, and moved through as a reader of
// long texts is: Enter, Space and any key without a task of its own the
// next page (after the last the report ends), PgDn and PgUp, b back a
// page, Home or g and End or G the first and the last page, Up and Down a
// line, the mouse wheel three lines a notch, / a word to look for and n
// the next place it shows. Esc or Ctrl-C ends the report; F1 is its help.
#pragma once

#include "calc/print/report_pages.h"

// Runs the pager in the current window (the report window over the whole
// screen) until the report ends. true when it ended before the last page.
bool page_report(const ReportPages& pages);

// The lines of the wheel's notch.
inline constexpr int WHEEL_LINES = 3;
