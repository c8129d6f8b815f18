// Savings goals: the value left out solved so that the plan reaches the
// goal, against spreadsheet figures, and given back: the solved value
// reaches the goal, one step less misses it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "loan/goal.h"
#include "loan/schedule.h"

namespace {

LoanTerms plan(int64_t deposit, int64_t payment, int32_t n, double rate) {
    LoanTerms t;
    t.kind = PlanKind::savings;
    t.type = PlanType::end;
    t.reach = EXACT_REACH;
    t.principal = deposit;
    t.payment = t.net_payment = payment;
    t.num_payments = n;
    t.annual_rate = rate;
    t.rate_given = true;
    t.periodic_rate = rate / 1200;
    return t;
}

int64_t future_value(LoanTerms t) {
    t.period_from = t.period_thru = 1;
    return walk_schedule(t).future_value;
}

// Spreadsheet figures (worked with python3's closed forms of the same
// functions): PMT(5%/12, 120, 0, -50000) = 321.9942; NPER(6%/12, -200,
// -1000, 20000) = 76.345; RATE(120, -100, 0, 16000) x 12 = 5.55718 %;
// PV(5%/12, 120, -100, -50000) = 20,929.92. The engine rounds each
// period's interest to the cent, so its answer may lie a cent (a
// ten-thousandth of a percent) from the spreadsheet's rounded up; the
// deposit, which those roundings reach through 120 periods of growth, up
// to half a cent a period discounted: 40 cents.
TEST(Goal, AgainstSpreadsheetFunctions) {
    LoanTerms a = plan(0, 0, 120, 5);
    ASSERT_EQ(solve_goal(a, GoalValue::payment, 5000000), SolveFault::none);
    EXPECT_NEAR(a.payment, 32200, 1);

    LoanTerms b = plan(100000, 20000, 0, 6);
    ASSERT_EQ(solve_goal(b, GoalValue::count, 2000000), SolveFault::none);
    EXPECT_EQ(b.num_payments, 77);

    LoanTerms c = plan(0, 10000, 120, 0);
    c.rate_given = false;
    ASSERT_EQ(solve_goal(c, GoalValue::rate, 1600000), SolveFault::none);
    EXPECT_NEAR(c.annual_rate, 5.5572, 0.00011);

    LoanTerms d = plan(0, 10000, 120, 5);
    ASSERT_EQ(solve_goal(d, GoalValue::deposit, 5000000), SolveFault::none);
    EXPECT_NEAR(d.principal, 2092992, 40);
}

// The worked example (1,000.00 to start, 100.00 a period, 6 % a year, 12
// deposits at the end of each month) with 50.00 more in periods 1 to 3
// reaches 2,452.91 (worked by hand period by period in
// test_schedule.cpp): each value solved for that goal is the plan's own;
// a cent more in the goal needs a thirteenth deposit.
TEST(Goal, ExtraDepositsCountTowardsTheGoal) {
    const auto with_extras = [](int64_t deposit, int64_t payment, int32_t n, double rate) {
        LoanTerms t = plan(deposit, payment, n, rate);
        t.extras = {{5000, 1, 3}};
        return t;
    };
    LoanTerms a = with_extras(100000, 0, 12, 6);
    ASSERT_EQ(solve_goal(a, GoalValue::payment, 245291), SolveFault::none);
    EXPECT_EQ(a.payment, 10000);

    LoanTerms b = with_extras(100000, 10000, 0, 6);
    ASSERT_EQ(solve_goal(b, GoalValue::count, 245291), SolveFault::none);
    EXPECT_EQ(b.num_payments, 12);
    ASSERT_EQ(solve_goal(b, GoalValue::count, 245292), SolveFault::none);
    EXPECT_EQ(b.num_payments, 13);

    LoanTerms c = with_extras(100000, 10000, 12, 0);
    c.rate_given = false;
    ASSERT_EQ(solve_goal(c, GoalValue::rate, 245291), SolveFault::none);
    EXPECT_NEAR(c.annual_rate, 6.0, 0.00011);
    EXPECT_GE(future_value(c), 245291);
}

TEST(Goal, OutOfReach) {
    LoanTerms a = plan(0, 100, 0, 0);
    EXPECT_EQ(solve_goal(a, GoalValue::count, 100000000000), SolveFault::count_out_of_range);
    LoanTerms b = plan(0, 100, 12, 0);
    EXPECT_EQ(solve_goal(b, GoalValue::rate, 100000000), SolveFault::rate_not_found);
}

// Over random plans: the solved value reaches the goal; a cent, a payment
// or a ten-thousandth of a percent less does not.
// With extra deposits in force (a record from some period on, a one-off)
// as well as without: the least is found with the extras counted.
TEST(Goal, SolvedValueIsTheLeastThatReaches) {
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int64_t> cents(0, 5000000), pay(100, 200000), goal(100000, 100000000);
    std::uniform_int_distribution<int32_t> count(1, 600), tenths(0, 150);
    for (int trial = 0; trial < 80; ++trial) {
        LoanTerms base = plan(cents(random), pay(random), count(random), tenths(random) / 10.0);
        if (trial % 2 == 1) {
            const int32_t from = count(random);
            base.extras = {{pay(random), from, from + count(random)}, {cents(random), count(random), 0}};
            base.extras[1].thru = base.extras[1].from;
        }
        const int64_t target = goal(random);
        for (const GoalValue which : {GoalValue::deposit, GoalValue::payment, GoalValue::count, GoalValue::rate}) {
            LoanTerms t = base;
            if (which == GoalValue::rate) t.rate_given = false;
            const SolveFault fault = solve_goal(t, which, target);
            if (fault != SolveFault::none) continue;
            ASSERT_GE(future_value(t), target) << trial;
            LoanTerms less = t;
            switch (which) {
            case GoalValue::deposit:
                if (t.principal == 0) continue;
                less.principal -= 1;
                break;
            case GoalValue::payment:
                if (t.payment == 0) continue;
                less.payment -= 1;
                less.net_payment -= 1;
                break;
            case GoalValue::count:
                if (t.num_payments == 1) continue;
                less.num_payments -= 1;
                break;
            case GoalValue::rate: {
                const int64_t steps = std::llround(t.annual_rate * GOAL_RATE_STEPS);
                if (steps == 0) continue;
                less.annual_rate = static_cast<double>(steps - 1) / GOAL_RATE_STEPS;
                less.periodic_rate = less.annual_rate / 1200;
                break;
            }
            }
            EXPECT_LT(future_value(less), target) << trial << " " << static_cast<int>(which);
        }
    }
}

}  // namespace
