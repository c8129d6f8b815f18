// Savings goals: the one value of a savings plan left out, worked out so
// that the plan's future value reaches at least a goal.
#pragma once

#include <cstdint>

#include "loan/solve.h"
#include "loan/terms.h"

enum class GoalValue : uint8_t {
    deposit,   // principal, the opening deposit: the least in cents
    payment,   // payment (fees included): the least in cents
    count,     // num_payments: the fewest, at least 1
    rate,      // annual_rate: the lowest with four decimals, to 99.9999 %
};

// The rate steps of the goal's rate: ten-thousandths of a percent.
inline constexpr int32_t GOAL_RATE_STEPS = 10000;

// Whether savings terms, their periodic rate set, reach goal cents (a
// future value beyond the exact range reaches any goal).
bool reaches_goal(const LoanTerms& terms, int64_t goal);

// Sets the value of savings terms that which names (the others given, the
// periods a year and fees among them) to the least that reaches goal, and
// the periodic rate. Faults: fees_exceed_deposit, count_out_of_range (not
// within 32,767 payments), rate_not_found (not below 100 %), bad_data.
SolveFault solve_goal(LoanTerms& terms, GoalValue which, int64_t goal);
