// One case of the non-interactive mode, worked out by the engine the entry
// screen uses: the values into a working record, the missing one solved,
// the range clamped and the texts set as the screen and the print dialog
// would show them; then the schedule walked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "calc/batch_options.h"
#include "calc/schedule.h"
#include "calc/state.h"

// Returns 0 with state solved and ready for the schedule, else 1 with error
// naming the option whose value admits no answer.
int prepare_batch_case(const BatchRequest& request, CalcState& state, std::string& error);

// compute_totals (printing through hooks when a schedule is asked for),
// then the results finished as the entry screen finishes them.
void walk_batch_case(const BatchRequest& request, CalcState& state, const ScheduleHooks& hooks);

// One period of a schedule as the command-line formats give it.
struct BatchRow {
    int32_t period, year, period_in_year;
    int64_t payment;    // the net payment, the last one adjusted
    int64_t extra;      // the extra payment (loans with extra payments)
    int64_t interest;
    int64_t principal;  // loan: what the period repays, the extra included
    int64_t balance;
};

// Called for each period of the range; false stops the walk.
using RowSink = std::function<bool(const BatchRow& row)>;

// walk_batch_case handing every period of the range to sink.
void walk_batch_rows(const BatchRequest& request, CalcState& state, const RowSink& sink);

// Walks the case once without output, so that nothing is written when a
// value is beyond the exact-money limit or a year beyond 9999. Returns 0
// with results holding the finished results, else 1 with error.
int check_batch_case(const BatchRequest& request, const CalcState& state, CalcState& results, std::string& error);
