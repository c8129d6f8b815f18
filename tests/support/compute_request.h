// A whole compute as the entry screen runs it, less its screen steps:
// prepare_compute, then run_schedule and finish_results when it succeeded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "calc/screen/compute.h"

// results, when given, get the walk's results.
int compute_request(CalcState& state, bool print_amortization, const ScheduleHooks& hooks = schedule_hooks,
                    LoanResults* results = nullptr);

// The summary report of the last compute_request that succeeded, as the
// entry screen prints it after that compute.
void print_request_summary(CalcState& state);

// The entry screen's figures after a compute, each by the name the
// command line's CSV and JSON summaries give it, without the thousands
// separators (a bare fraction with its leading 0).
std::vector<std::pair<std::string, std::string>> screen_figures(const CalcState& state);
