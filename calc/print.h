// The print path: the "Enter Print Data" dialog, the destinations (screen,
// printer, file) and the two reports.
#pragma once

// Makes amortization requests print: points the schedule engine's hooks at
// the print set-up, the destination and the report lines.
void install_print_path();

// The summary report, from its dialog to the close of its destination; run
// after F8 and "Summary Only", once the results are shown.
void print_summary();
