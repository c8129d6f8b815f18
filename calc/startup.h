// The calculator from start to end: handlers, settings and options, the
// screen and the mouse, the main loop, the screen put back.
//
// The calculator's conventions, in every header of this folder:
// - An operation that can fail returns int: 0 on success, 1 on failure
//   (read_entry_texts, prepare_compute, compute_totals, start_report), with
//   what to tell the user in a std::string& why where there is a message
//   (the command-line mode, the settings); an enum only where there are
//   more than two outcomes (OpenResult, the engine's SolveFault, the PRINT_
//   statuses).
// - A question answers bool: is it a loan, did the user confirm, may a walk
//   of the schedule go on.
// - The working record (calc_state), the installed settings, the print job
//   and the print hooks' counters are single records; every other piece
//   of state belongs to the file that keeps it, and calc_reset (reset.h)
//   gives all of it its start value.
#pragma once

// The shaded backdrop the calculator paints behind its window.
inline constexpr int BACKDROP_CHAR = 0xB2, BACKDROP_ATTR = 0x70;

// Returns the exit status: 0 after the calculator, 1 after the usage text;
// with long options, that of run_long_options.
int run_amorta(int argc, char** argv);
