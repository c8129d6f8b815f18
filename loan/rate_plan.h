// Loans that are not level payments at one rate: the rate changes from a
// period on, the first payments pay the interest only, or a balloon is left
// after the last payment. The shape is LoanShape (terms.h); solve_terms and
// walk_schedule hand a shaped loan to the functions here.
//
// - The missing value is solved with the first rate: over the payments
//   after the interest-only ones, over amortize_over payments, or to leave
//   the balloon.
// - At a rate change the payment is worked out again as the solver works
//   out a payment (to the nearest cent) to repay the balance over the
//   payments that remain (to leave the balloon, or over the rest of
//   amortize_over); with keep_payment it stays and the loan ends when it is
//   repaid, sooner or later than num_payments.
// - A change to the rate already in force is no change.
// - Each period is dated and charged interest as the standard walk does it
//   (period_rates.h): on dated terms by their day count at the rate in
//   force, while payments are still worked out by the period, so the last
//   payment takes up what the days leave.
#pragma once

#include "loan/schedule.h"
#include "loan/solve.h"
#include "loan/terms.h"

// Whether the loan has any shape beyond level payments at one rate.
bool is_shaped(const LoanTerms& terms);

// Whether the balance after the last payment is due with it: with a
// balloon or amortize_over.
bool ends_in_balloon(const LoanTerms& terms);

// The rate in force from period 1: a change at period 1 stands for the
// first rate.
double first_rate(const LoanTerms& terms);

// solve_terms for a shaped loan: the missing value of principal, payment,
// num_payments (not with a balloon) or annual_rate; the range clamped.
SolveFault solve_shaped_terms(LoanTerms& terms);

// walk_schedule for a shaped loan (see schedule.h); uncovered_period or
// runs_past_limit set when a payment kept through rate changes cannot
// repay the loan.
LoanResults walk_shaped_schedule(const LoanTerms& terms, const RowSink& sink);

// The payment, to the nearest cent, that takes balance to future_value over
// count payments at rate i a period (0: the balance less future_value
// divided, a half up). Money in cents; MONEY_OVERFLOW beyond reach.
int64_t level_payment(int64_t balance, double i, int32_t count, int64_t future_value);
