// The plan of a loan or savings plan beyond its four values: extra
// payments, rate changes, interest-only periods, a balloon, dated payments,
// the costs behind the APR and a savings goal. The entry screen keeps one
// in the working record (state.h); the pieces that turn a plan into the
// engine's terms are the ones the command-line mode uses for its options.
#pragma once

#include <cstdint>

#include "loan/day_count.h"
#include "loan/goal.h"
#include "loan/schedule.h"
#include "loan/solve.h"
#include "loan/terms.h"

inline constexpr int PLAN_ONE_TIME_EXTRAS = 3;
inline constexpr int PLAN_RATE_CHANGES = 5;

struct LoanPlan {
    int16_t mode = 0;  // MODE_LOAN or MODE_SAVINGS (state.h): the mode it was made in; 0 no plan
    // A loan's extra principal, or a savings plan's extra deposits: one
    // amount each period from..thru (thru PERIODS_MAX: to the end), and
    // single ones at a period. Amount 0: none.
    ExtraPayment every{0, 1, PERIODS_MAX};
    ExtraPayment once[PLAN_ONE_TIME_EXTRAS] = {};
    // From period `from` on (0: no change) the annual rate; keep_payment
    // keeps the payment at a change instead of working it out again.
    RateChange changes[PLAN_RATE_CHANGES] = {};
    bool keep_payment = false;
    int32_t interest_only = 0;
    // A balloon: the payment repays the loan over amortize_over payments,
    // or leaves balloon after the last one (has_balloon).
    int32_t amortize_over = 0;
    bool has_balloon = false;
    int64_t balloon = 0;
    // Dated payments: the first payment's day number (loan/dates.h), the
    // day the loan is made (has_funded; else one period before), and how
    // a period's interest counts its days (a loan's).
    bool dated = false;
    int32_t first_payment_day = 0;
    bool has_funded = false;
    int32_t funded_day = 0;
    DayCount day_count = DayCount::periodic;
    // A loan's finance charges paid at the start, for its APR; 0: none.
    int64_t costs = 0;
    // A savings plan's goal: its future value at least goal, the value
    // named by solves worked out for it.
    bool has_goal = false;
    int64_t goal = 0;
    GoalValue solves = GoalValue::payment;
};

// Whether the plan holds anything for the mode (MODE_LOAN or MODE_SAVINGS).
bool plan_in_force(const LoanPlan& plan, int16_t mode);

// The plan's extra payments and shape as the engine takes them, in the
// order of the plan's fields (empty ones left out).
ExtraPayments plan_extras(const LoanPlan& plan);
LoanShape plan_shape(const LoanPlan& plan);

// Dated terms: payments from first_payment_day, the loan made on
// funded_day (null: one period before the first payment), the day count;
// the years those of the dates, the first year's periods those dated in it.
void date_terms(LoanTerms& terms, int32_t first_payment_day, const int32_t* funded_day, DayCount day_count);

// The plan put into terms read from the four values: the extras and the
// dates of either kind, a loan's shape.
void apply_plan(const LoanPlan& plan, LoanTerms& terms);

// solve_terms, after a savings goal has worked out the value it names
// (has_goal; the command line names the one not given).
SolveFault solve_for_goal(LoanTerms& terms, bool has_goal, GoalValue which, int64_t goal);

// A shaped loan's rate change after its last payment (the number of
// payments worked out, or given): its period, else 0.
int32_t rate_change_beyond(const LoanTerms& terms);

// What the plan changes, from solved terms and their walk's results: the
// payments made and the payoff date (dated terms; else 0), what a loan's
// extras saved, a savings plan's extra deposits made over its term, the
// balloon, and the APR of the costs (found false without costs).
struct PlanEffects {
    int32_t payments_made = 0;
    bool dated = false;
    int32_t first_day = 0, last_day = 0;
    bool extras = false;
    int64_t interest_saved = 0;
    int32_t payments_saved = 0;
    bool extra_deposits = false;
    int64_t extra_deposited = 0;
    bool balloon = false;
    int64_t balloon_amount = 0;
    bool costs = false;
    bool apr_found = false;
    double apr = 0, effective_rate = 0;
};
PlanEffects plan_effects(const LoanTerms& terms, const LoanResults& results, int64_t costs);
