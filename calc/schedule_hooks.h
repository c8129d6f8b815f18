// The schedule as the print path takes it: the engine's walk (loan/) over
// the entry record, each period of the range handed to the report through
// hooks.
#pragma once

#include <cstdint>
#include <functional>

#include "calc/state.h"
#include "loan/schedule.h"

// The report's counters, and the whole term's figures of the last walk.
struct ScheduleWork {
    int64_t period_extra = 0;       // the extra payment of the period printed
    int64_t total_interest = 0;
    int64_t period_number_sum = 0;  // Rule of 78's divisor: 1 + 2 + ... + n
    int64_t year_interest = 0;      // the report prints and clears it at each year end
    int32_t period_in_year = 0;     // the report reads and clears it at each year end
    int32_t first_year_periods = 0; // from first_year_periods_text when printing
};

extern ScheduleWork schedule_work;

// The printing path, filled in by the print code (the entry screen's) or
// by the command-line text format. With begin_print empty an amortization
// request computes without printing.
struct ScheduleHooks {
    // Print set-up, report year and page length, destination, heading.
    // false: cancelled or declined, nothing is computed.
    std::function<bool(CalcState& state, ScheduleWork& work)> begin_print;
    // One period of the range; false once printing has stopped.
    std::function<bool(ScheduleWork& work, int32_t period, int64_t balance, int64_t payment, int64_t interest)>
        print_line;
    // Marks the report done unless it stopped, closes the destination.
    std::function<void(ScheduleWork& work)> end_print;
};

extern ScheduleHooks schedule_hooks;

// The engine's results into the record the reports read.
void take_results(CalcState& state, const LoanResults& results);

// walk_schedule on terms, the results taken into the record: range_interest,
// range_principal, range_balance, last_payment, total_payments,
// future_value, present_value, payments_made and interest_saved, and the
// range cut to the payments made. When printing, the first year's periods
// come from the record's text, and at each printed line the record holds
// the results so far. Returns 0 when computed, 1 when the print set-up was
// cancelled or the destination declined (then nothing is changed).
int compute_totals(CalcState& record, const LoanTerms& terms, ScheduleWork& work, bool print_amortization,
                   const ScheduleHooks& hooks = schedule_hooks);
