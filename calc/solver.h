// Finds the loan's one missing value and the rate per period.
#pragma once

#include <cstdint>

#include "calc/state.h"

// Shows a busy text on the entry window; null until the screen exists.
extern void (*calc_busy_text)(const char* text);

// Fills in the missing one of principal, net_payment (and payment),
// num_payments and annual_rate in loan mode, sets periodic_rate in both modes
// and tests the data. Returns 0 on success, 1 when the data admit no answer.
int solve_missing(CalcState& state);

// Step limit of the rate iteration.
inline constexpr int RATE_MAX_STEPS = 100;
