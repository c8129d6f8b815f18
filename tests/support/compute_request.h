// A whole compute as the entry screen runs it, less its screen steps:
// prepare_compute, then run_schedule and finish_results when it succeeded.
#pragma once

#include "calc/compute.h"

int compute_request(CalcState& state, ScheduleWork& work, bool print_amortization,
                    const ScheduleHooks& hooks = schedule_hooks);
