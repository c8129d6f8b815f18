// A whole compute as the entry screen runs it, less its screen steps:
// prepare_compute, then run_schedule and finish_results when it succeeded.
#pragma once

#include "calc/compute.h"

// results, when given, get the walk's results.
int compute_request(CalcState& state, bool print_amortization, const ScheduleHooks& hooks = schedule_hooks,
                    LoanResults* results = nullptr);

// The summary report of the last compute_request that succeeded, as the
// entry screen prints it after that compute.
void print_request_summary(CalcState& state);
