// Completes the terms: the one value left out, the rate per period, and
// the range of periods kept within the loan.
#pragma once

#include "loan/terms.h"

// Why the terms admit no answer.
enum class SolveFault {
    none,
    bad_data,             // a negative value, no periods a year, nothing to solve from
    payment_too_small,    // the payment never repays the loan
    count_out_of_range,   // the number of payments worked out is below 1 or above 32,767
    amount_too_large,     // an amount worked out is beyond the terms' reach
    rate_not_found,       // no rate from 0 to 99.9 % gives these values
    fees_exceed_deposit,  // a savings plan's fees are more than its deposit
};

// Fills in the missing one of principal, net_payment (and payment),
// num_payments and annual_rate of a loan, sets periodic_rate of either
// kind and tests the values.
SolveFault solve_missing_value(LoanTerms& terms);

// Whether a savings plan's fees are more than its deposit: each period would
// take money out of the plan, and in time leave less than nothing in it.
bool fees_exceed_deposit(const LoanTerms& terms);

// Keeps 1 <= period_from <= period_thru <= num_payments.
void clamp_period_range(LoanTerms& terms);

// The terms made ready for the schedule: the missing value solved, the
// fees tested, the range clamped. On a fault the terms hold what the
// solver had reached.
SolveFault solve_terms(LoanTerms& terms);

// Step limit of the rate iteration.
inline constexpr int RATE_MAX_STEPS = 100;
