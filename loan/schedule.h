// Walks the schedule of completed terms: the whole term for its totals,
// then the range of periods, each handed to a sink as it is worked out.
#pragma once

#include <cstdint>
#include <functional>

#include "loan/terms.h"

// One period of the walk. Money in cents; MONEY_OVERFLOW marks a value
// beyond what a wide sum holds.
struct ScheduleRow {
    int32_t period;
    int32_t year;            // first_year, counted on at each year's end
    int32_t period_in_year;  // 1..periods_per_year
    int64_t payment;    // the regular (net) payment; the loan's last one takes up what is left
    int64_t extra;      // the extra payment, or extra deposit, of the period
    int64_t interest;
    int64_t principal;  // loan: what the period repays, the extra included; savings: the deposits
    int64_t balance;    // after the period
    int32_t date = 0;   // the payment's day number (loan/dates.h), with dated terms
    // A shaped loan's (rate_plan.h): the annual rate of the period, and
    // whether it changed with this period, the regular payment then set
    // (net) beside it.
    double rate = 0.0;
    bool rate_changed = false;
    int64_t rate_payment = 0;
};

// What a walk works out.
struct LoanResults {
    // The range walked: the terms', cut to the periods a loan takes.
    int32_t period_from = 0, period_thru = 0;
    // Sums over the range, and the balance after it (before any period of
    // it: the opening balance).
    int64_t range_interest = 0;
    int64_t range_principal = 0;  // savings: the deposits, the extra ones included
    int64_t range_balance = 0;
    // The loan's last payment and the total of its payments, escrow
    // included (not yet in the results a sink sees); a savings plan's
    // present and future value, and its deposits in total_payments.
    int64_t last_payment = 0;
    int64_t total_payments = 0;
    int64_t present_value = 0;
    int64_t future_value = 0;
    int64_t total_interest = 0;
    int64_t period_number_sum = 0;  // Rule of 78's divisor: 1 + 2 + ... + n
    // Periods until the loan is repaid: num_payments, or fewer when the
    // payment repays it sooner or extra payments do; these also save
    // interest, against the loan without them.
    int32_t payments_made = 0;
    int32_t payments_without_extras = 0;
    int64_t interest_saved = 0;
    // A shaped loan's: the balloon paid with the last payment, and why a
    // walk whose payment stays could not end (the period whose payment no
    // longer covers its interest, or a loan that runs past PERIODS_MAX).
    int64_t balloon = 0;
    int32_t uncovered_period = 0;
    bool runs_past_limit = false;
};

// Takes each period of the range with the results as far as the walk has
// them (the totals of the whole term, the range sums up to this period);
// false stops the walk, leaving the results where it stopped.
using RowSink = std::function<bool(const ScheduleRow& row, const LoanResults& so_far)>;

// One period's share of the standard total interest under Rule of 78's.
int64_t rule78_interest(int64_t period, int64_t num_payments, int64_t total_interest,
                        int64_t period_number_sum);

// Walks terms that solve_terms completed, handing the range's periods to
// sink when there is one; the results come finished, a loan's escrow added
// to its last payment and to its total once for each payment made. A loan ends in the period whose balance and
// interest are within the payment, which pays exactly what is left, or in
// its last period, which pays all that is left: a larger payment or extra
// payments (a standard-interest loan only; interest_saved is set) repay it
// before its last period, and the range is cut to the periods paid.
//
// A savings plan's extra deposits go in with the period's deposit: before
// its interest in a beginning-of-period plan, so they earn it, after it in
// an end-of-period one. They are in the rows' extra and principal, the
// range's deposits, the total and the future value; the present value
// discounts each as the deposits are, by the periods before it is made,
// and adds their sum to the nearest cent.
LoanResults walk_schedule(const LoanTerms& terms, const RowSink& sink = {});

