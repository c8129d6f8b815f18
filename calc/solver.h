// Finds the loan's one missing value and the rate per period.
#pragma once

#include <cstdint>

#include "calc/state.h"

// The one rounding rule for computed amounts and counts: add 0.5000001 and
// truncate toward zero. Values beyond 32 bits saturate (NaN gives 0); callers
// that must not saturate test nearest_cent_fits first.
int32_t nearest_cent(double x);
bool nearest_cent_fits(double x);

// The same rounding for wide sums: MONEY_OVERFLOW when |x| reaches 2^53 or x
// is not a number.
int64_t nearest_cent_wide(double x);

// Shows a busy text on the entry window; null until the screen exists.
extern void (*calc_busy_text)(const char* text);

// Fills in the missing one of principal, net_payment (and payment),
// num_payments and annual_rate in loan mode, sets periodic_rate in both modes
// and tests the data. Returns 0 on success, 1 when the data admit no answer.
int solve_missing(CalcState& state);

// Step limit of the rate iteration.
inline constexpr int RATE_MAX_STEPS = 100;
