// Walks the payment schedule: whole-term totals, then the chosen range.
#pragma once

#include <cstdint>
#include <functional>

#include "calc/state.h"

// The engine's working fields. Money in cents, kept wide; MONEY_OVERFLOW
// marks a value that left the range a wide sum can hold.
struct ScheduleWork {
    int64_t balance = 0;
    int64_t period_interest = 0;
    int64_t period_principal = 0;   // with extra payments, the extra included
    int64_t period_extra = 0;       // the extra payment of the period
    int64_t total_interest = 0;
    int64_t period_number_sum = 0;  // Rule of 78's divisor: 1 + 2 + ... + n
    int64_t year_interest = 0;      // the report prints and clears it at each year end
    int32_t period_in_year = 0;     // the report reads and clears it at each year end
    int32_t first_year_periods = 0; // from first_year_periods_text when printing
};

extern ScheduleWork schedule_work;

// The printing path, filled in by the print code (the entry screen's) or
// by a walk that takes the periods elsewhere (the command-line formats),
// which keeps what it needs in the hooks themselves. With begin_print empty
// an amortization request computes without printing.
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

// One period's share of the standard total interest under Rule of 78's.
int64_t rule78_interest(int64_t period, int64_t num_payments, int64_t total_interest,
                        int64_t period_number_sum);

// Fills range_interest, range_principal, range_balance, last_payment,
// total_payments, future_value, present_value and payments_made. A loan
// ends in the period whose balance and interest are within the payment,
// which pays exactly what is left, or in its last period, which pays all
// that is left: a larger payment or extra payments (a standard-interest
// loan only; interest_saved is set) repay it before its last period, and
// the range is cut to the periods paid. Returns 0 when computed, 1 when the
// print set-up was cancelled or the destination declined (then nothing is
// changed).
int compute_totals(CalcState& state, ScheduleWork& work, bool print_amortization,
                   const ScheduleHooks& hooks = schedule_hooks);
