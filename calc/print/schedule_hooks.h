// The schedule as the entry screen's compute walks it: the engine's walk
// (loan/) over the prepared terms, each period of the range handed to the
// print path through the engine's row sink.
#pragma once

#include <functional>

#include "calc/shared/state.h"
#include "loan/schedule.h"

// The printing path, filled in by the print code. With begin_print empty an
// amortization request computes without printing.
struct ScheduleHooks {
    // Print set-up, destination, heading. false: cancelled or declined,
    // nothing is computed.
    std::function<bool(CalcState& state)> begin_print;
    // Each period of the range; false once printing has stopped.
    RowSink print_row;
    // Marks the report done unless it stopped, closes the destination.
    std::function<void()> end_print;
};

extern ScheduleHooks schedule_hooks;

// The engine's results into the record the screen shows, and their range
// into its entry range.
void take_results(CalcState& state, const LoanResults& results);

// walk_schedule on terms, results its results, taken into the record too
// with the range cut to the payments made. When printing, the rows are
// numbered from the record's first year and first year's periods (dated terms
// from their dates).
// Returns 0 when computed, 1 when the print set-up was cancelled or the
// destination declined (then nothing is changed).
int compute_totals(CalcState& record, const LoanTerms& terms, LoanResults& results, bool print_amortization,
                   const ScheduleHooks& hooks = schedule_hooks);
