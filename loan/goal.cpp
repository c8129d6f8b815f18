#include "loan/goal.h"

#include "loan/schedule.h"

namespace {

void set_rate(LoanTerms& t, double annual) {
    t.annual_rate = annual;
    t.rate_given = true;
    t.periodic_rate = annual / (static_cast<double>(t.periods_per_year) * 100);
}

// The least value in low..high for which reaches(value) holds, given that it
// holds at high and, once it holds, for every larger value.
template <typename Reaches>
int64_t least(int64_t low, int64_t high, const Reaches& reaches) {
    while (low < high) {
        const int64_t mid = low + (high - low) / 2;
        if (reaches(mid)) high = mid;
        else low = mid + 1;
    }
    return high;
}

}  // namespace

bool reaches_goal(const LoanTerms& t, int64_t goal) {
    // Only the totals are wanted: a range of one period keeps the walk to the plan's periods.
    LoanTerms plan = t;
    plan.period_from = plan.period_thru = 1;
    const int64_t fv = walk_schedule(plan).future_value;
    return money_overflowed(fv) || fv >= goal;
}

SolveFault solve_goal(LoanTerms& t, GoalValue which, int64_t goal) {
    if (t.periods_per_year < 1 || goal < 0 || is_loan(t)) return SolveFault::bad_data;
    if (which != GoalValue::rate) set_rate(t, t.annual_rate);
    if (which != GoalValue::payment && t.net_payment < 0) return SolveFault::fees_exceed_deposit;
    LoanTerms trial = t;
    switch (which) {
    case GoalValue::deposit: {
        // A deposit of the goal itself reaches it.
        t.principal = least(0, goal, [&](int64_t cents) {
            trial.principal = cents;
            return reaches_goal(trial, goal);
        });
        return SolveFault::none;
    }
    case GoalValue::payment: {
        if (t.num_payments < 1) return SolveFault::bad_data;
        // A payment of the goal and the fees reaches it in one period.
        const int64_t payment = least(t.escrow, money_add(goal, t.escrow), [&](int64_t cents) {
            trial.payment = cents;
            trial.net_payment = cents - t.escrow;
            return reaches_goal(trial, goal);
        });
        t.payment = payment;
        t.net_payment = payment - t.escrow;
        if (money_overflowed(payment) || t.payment > t.reach.amount_max) return SolveFault::amount_too_large;
        return SolveFault::none;
    }
    case GoalValue::count: {
        trial.num_payments = PERIODS_MAX;
        if (!reaches_goal(trial, goal)) {
            t.num_payments = PERIODS_MAX + 1;
            return SolveFault::count_out_of_range;
        }
        t.num_payments = static_cast<int32_t>(least(1, PERIODS_MAX, [&](int64_t n) {
            trial.num_payments = static_cast<int32_t>(n);
            return reaches_goal(trial, goal);
        }));
        return SolveFault::none;
    }
    case GoalValue::rate: {
        constexpr int64_t top = 100 * GOAL_RATE_STEPS - 1;  // 99.9999 %
        set_rate(trial, static_cast<double>(top) / GOAL_RATE_STEPS);
        if (!reaches_goal(trial, goal)) return SolveFault::rate_not_found;
        const int64_t steps = least(0, top, [&](int64_t s) {
            set_rate(trial, static_cast<double>(s) / GOAL_RATE_STEPS);
            return reaches_goal(trial, goal);
        });
        set_rate(t, static_cast<double>(steps) / GOAL_RATE_STEPS);
        return SolveFault::none;
    }
    }
    return SolveFault::bad_data;
}
