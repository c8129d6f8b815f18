// Finds the loan's one missing value and the rate per period.
#pragma once


#include "calc/state.h"

// Why the data admit no answer.
enum class SolveFault {
    none,
    bad_data,            // a negative value, no periods a year, nothing to solve from
    payment_too_small,   // the payment never repays the loan
    count_out_of_range,  // the number of payments worked out is below 1 or above 32,767
    amount_too_large,    // an amount worked out is beyond the engine's reach
    rate_not_found,      // no rate from 0 to 99.9 % gives these values
};

// Fills in the missing one of principal, net_payment (and payment),
// num_payments and annual_rate in loan mode, sets periodic_rate in both modes
// and tests the data.
SolveFault solve_case(CalcState& state);

// solve_case as the entry screen takes it: 0 on success, 1 when the data
// admit no answer.
int solve_missing(CalcState& state);

// Step limit of the rate iteration.
inline constexpr int RATE_MAX_STEPS = 100;
