// Rate changes, interest-only periods and balloons in the loan engine,
// against schedules worked by hand (half-up cents), the spreadsheet
// functions PMT and NPER, and properties over a table of random loans.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "loan/dates.h"
#include "loan/rate_plan.h"
#include "loan/schedule.h"
#include "loan/solve.h"
#include "loan/terms.h"

namespace {

// A monthly loan under the command-line mode's reach; 0 leaves a value out.
LoanTerms monthly(int64_t amount, int64_t payment, int32_t count, double rate) {
    LoanTerms t;
    t.reach = EXACT_REACH;
    t.principal = amount;
    t.payment = t.net_payment = payment;
    t.num_payments = count;
    t.annual_rate = rate;
    t.rate_given = true;
    t.period_from = 1;
    t.period_thru = PERIODS_MAX;
    t.first_year = 2020;
    t.first_year_periods = 12;
    return t;
}

struct Walked {
    std::vector<ScheduleRow> rows;
    LoanResults results;
};

Walked walk(const LoanTerms& t) {
    Walked w;
    w.results = walk_schedule(t, [&w](const ScheduleRow& row, const LoanResults&) {
        w.rows.push_back(row);
        return true;
    });
    return w;
}

Walked solve_and_walk(LoanTerms t) {
    EXPECT_EQ(solve_terms(t), SolveFault::none);
    return walk(t);
}

// An adjustable-rate loan worked by hand: 10,000.00 at 12 % for 12 months,
// 6 % from period 4, 9 % from 7 and 3 % from 10. Each new payment repays the
// balance before its period over the payments left:
//   PMT(1%, 12, 10000)            = 888.49
//   PMT(0.5%, 9, 7610.80)         = 866.93
//   PMT(0.75%, 6, 5111.71)        = 874.45
//   PMT(0.25%, 3, 2584.52)        = 865.82
// Interest is the balance times the month's rate, to the nearest cent
// (period 4: 7,610.80 x 0.005 = 38.054 -> 38.05); the last payment takes
// what is left.
TEST(RatePlan, AdjustableRateWithThreeChangesMatchesTheHandWorkedSchedule) {
    LoanTerms t = monthly(1000000, 0, 12, 12);
    t.shape.rate_changes = {{6, 4}, {9, 7}, {3, 10}};
    const struct {
        int64_t payment, interest, principal, balance;
        double rate;
    } hand[] = {
        {88849, 10000, 78849, 921151, 12}, {88849, 9212, 79637, 841514, 12}, {88849, 8415, 80434, 761080, 12},
        {86693, 3805, 82888, 678192, 6},   {86693, 3391, 83302, 594890, 6},  {86693, 2974, 83719, 511171, 6},
        {87445, 3834, 83611, 427560, 9},   {87445, 3207, 84238, 343322, 9},  {87445, 2575, 84870, 258452, 9},
        {86582, 646, 85936, 172516, 3},    {86582, 431, 86151, 86365, 3},    {86581, 216, 86365, 0, 3},
    };
    const Walked w = solve_and_walk(t);
    ASSERT_EQ(w.rows.size(), std::size(hand));
    for (std::size_t k = 0; k < w.rows.size(); ++k) {
        const ScheduleRow& row = w.rows[k];
        SCOPED_TRACE("period " + std::to_string(row.period));
        EXPECT_EQ(row.payment, hand[k].payment);
        EXPECT_EQ(row.interest, hand[k].interest);
        EXPECT_EQ(row.principal, hand[k].principal);
        EXPECT_EQ(row.balance, hand[k].balance);
        EXPECT_DOUBLE_EQ(row.rate, hand[k].rate);
        EXPECT_EQ(row.rate_changed, k == 3 || k == 6 || k == 9);
        if (row.rate_changed) {
            EXPECT_EQ(row.rate_payment, hand[k].payment);
        }
    }
    EXPECT_EQ(w.results.total_interest, 10000 + 9212 + 8415 + 3805 + 3391 + 2974 + 3834 + 3207 + 2575 + 646 + 431 + 216);
    EXPECT_EQ(w.results.last_payment, 86581);
    EXPECT_EQ(w.results.payments_made, 12);
}

// A rate change on a dated loan charged by actual days, worked in exact
// decimals and rounded half up to the cent: 10,000.00 at 5 %, 6 weekly
// payments from Monday 2024-12-16, the loan made on 2024-12-06 (a first
// period of 10 days), 7 % from period 4, interest actual/365.
//   payment  PMT(5%/52, 6, 10000)         = 1,672.2801... -> 1,672.28
//   period 1 10,000.00 x 0.05 x 10/365    = 13.6986...   -> 13.70
//   period 2  8,341.42 x 0.05 x 7/365     =  7.9986...   ->  8.00
//   period 3  6,677.14 x 0.05 x 7/365     =  6.4027...   ->  6.40
//   payment  PMT(7%/52, 3, 5011.26)       = 1,674.9193... -> 1,674.92
//   period 4  5,011.26 x 0.07 x 7/365     =  6.7274...   ->  6.73
//   period 5  3,343.07 x 0.07 x 7/365     =  4.4880...   ->  4.49
//   period 6  1,672.64 x 0.07 x 7/365     =  2.2455...   ->  2.25
// The last payment takes what is left: 1,672.64 + 2.25 = 1,674.89. The
// rows are the 51st to 53rd Mondays of 2024, then the 1st to 3rd of 2025.
TEST(RatePlan, ARateChangeOnADatedLoanChargesTheDaysAtTheRateInForce) {
    LoanTerms t = monthly(1000000, 0, 6, 5);
    t.periods_per_year = 52;
    t.dated = true;
    t.first_payment_day = day_number({2024, 12, 16});
    t.funded_day = day_number({2024, 12, 6});
    t.day_count = DayCount::actual_365;
    t.shape.rate_changes = {{7, 4}};
    const struct {
        CivilDate date;
        int32_t year, in_year;
        int64_t payment, interest, principal, balance;
        double rate;
    } hand[] = {
        {{2024, 12, 16}, 2024, 51, 167228, 1370, 165858, 834142, 5},
        {{2024, 12, 23}, 2024, 52, 167228, 800, 166428, 667714, 5},
        {{2024, 12, 30}, 2024, 53, 167228, 640, 166588, 501126, 5},
        {{2025, 1, 6}, 2025, 1, 167492, 673, 166819, 334307, 7},
        {{2025, 1, 13}, 2025, 2, 167492, 449, 167043, 167264, 7},
        {{2025, 1, 20}, 2025, 3, 167489, 225, 167264, 0, 7},
    };
    const Walked w = solve_and_walk(t);
    ASSERT_EQ(w.rows.size(), std::size(hand));
    for (std::size_t k = 0; k < w.rows.size(); ++k) {
        const ScheduleRow& row = w.rows[k];
        SCOPED_TRACE("period " + std::to_string(row.period));
        EXPECT_EQ(row.date, day_number(hand[k].date));
        EXPECT_EQ(row.year, hand[k].year);
        EXPECT_EQ(row.period_in_year, hand[k].in_year);
        EXPECT_EQ(row.payment, hand[k].payment);
        EXPECT_EQ(row.interest, hand[k].interest);
        EXPECT_EQ(row.principal, hand[k].principal);
        EXPECT_EQ(row.balance, hand[k].balance);
        EXPECT_DOUBLE_EQ(row.rate, hand[k].rate);
        EXPECT_EQ(row.rate_changed, k == 3);
    }
    EXPECT_EQ(w.rows[3].rate_payment, 167492);
    EXPECT_EQ(w.results.total_interest, 1370 + 800 + 640 + 673 + 449 + 225);
    EXPECT_EQ(w.results.last_payment, 167489);
    EXPECT_EQ(w.results.payments_made, 6);
}

// The first payment and the payment set at a change, by the spreadsheet's
// PMT(rate, nper, pv, fv), and what the last row pays (worked by hand as a
// schedule in half-up cents).
TEST(RatePlan, PaymentsAreTheSpreadsheetPayments) {
    const auto with = [](LoanTerms t, auto&& shape) {
        shape(t.shape);
        return t;
    };
    const struct Case {
        const char* name;
        LoanTerms terms;
        int32_t period;   // the row whose payment is checked
        int64_t payment;  // PMT, or the interest of an interest-only row
        int64_t last_payment, balloon;
    } cases[] = {
        // PMT(0.5%, 300, 100000) = 644.30 after 60 payments of 0.5% x 100,000.
        {"interest only, first", with(monthly(10000000, 0, 360, 6), [](LoanShape& s) { s.interest_only = 60; }), 60,
         50000, 64519, 0},
        {"interest only, then", with(monthly(10000000, 0, 360, 6), [](LoanShape& s) { s.interest_only = 60; }), 61,
         64430, 64519, 0},
        // PMT(6.5%/12, 360, 300000) = 1,896.20; after 84 payments 271,249.21 is left.
        {"amortized over 30 years, due in 7",
         with(monthly(30000000, 0, 84, 6.5), [](LoanShape& s) { s.amortize_over = 360; }), 1, 189620,
         189620 + 27124921, 27124921},
        // PMT(6.5%/12, 84, 300000, -250000) = 2,096.64, leaving 249,999.81.
        {"balloon given", with(monthly(30000000, 0, 84, 6.5), [](LoanShape& s) {
             s.has_balloon = true;
             s.balloon = 25000000;
         }), 1, 209664, 209664 + 24999981, 24999981},
        // PMT(7%/12, 300, 186108.80) = 1,315.38, the balance after 60 payments
        // of 1,199.10 (PMT(0.5%, 360, 200000)).
        {"rate change", with(monthly(20000000, 0, 360, 6), [](LoanShape& s) { s.rate_changes = {{7, 61}}; }), 61,
         131538, 131427, 0},
        // A change during the interest-only years: from period 13 the 8 %
        // payment, PMT(8%/12, 108, 100000) = 1,301.87.
        {"change while interest only",
         with(monthly(10000000, 0, 120, 6), [](LoanShape& s) {
             s.interest_only = 12;
             s.rate_changes = {{8, 3}};
         }),
         13, 130187, 130216, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Walked w = solve_and_walk(c.terms);
        ASSERT_GE(w.rows.size(), static_cast<std::size_t>(c.period));
        EXPECT_EQ(w.rows[c.period - 1].payment, c.payment);
        EXPECT_EQ(w.results.last_payment, c.last_payment);
        EXPECT_EQ(w.results.balloon, c.balloon);
        EXPECT_EQ(w.rows.back().balance, 0);
    }
}

// The value left out, solved with the first rate over the payments that
// amortize the loan: the spreadsheet's PV, NPER and RATE.
TEST(RatePlan, TheMissingValueIsSolvedOverTheAmortizingPayments) {
    // PV(6.5%/12, 84, -2096.64, -250000) = 300,000.1017.
    LoanTerms amount = monthly(0, 209664, 84, 6.5);
    amount.shape.has_balloon = true;
    amount.shape.balloon = 25000000;
    ASSERT_EQ(solve_terms(amount), SolveFault::none);
    EXPECT_EQ(amount.principal, 30000010);

    // RATE(84, -2096.64, 300000, -250000) = 0.54166...% a month, 6.5 % a year.
    LoanTerms rate = monthly(30000000, 209664, 84, 0);
    rate.rate_given = false;
    rate.shape.has_balloon = true;
    rate.shape.balloon = 25000000;
    ASSERT_EQ(solve_terms(rate), SolveFault::none);
    EXPECT_NEAR(rate.annual_rate, 6.5, 0.0001);

    // NPER(0.5%, -644.30, 100000) = 300.0: 60 interest-only payments and 300.
    LoanTerms count = monthly(10000000, 64430, 0, 6);
    count.shape.interest_only = 60;
    ASSERT_EQ(solve_terms(count), SolveFault::none);
    EXPECT_EQ(count.num_payments, 360);

    // The payment of a 30-year loan is solved at the first rate, whatever
    // changes follow: PMT(0.5%, 360, 200000) = 1,199.10.
    LoanTerms arm = monthly(20000000, 0, 360, 6);
    arm.shape.rate_changes = {{9, 13}, {3, 25}};
    ASSERT_EQ(solve_terms(arm), SolveFault::none);
    EXPECT_EQ(arm.net_payment, 119910);
}

// The payment kept through a rate change: the count follows, as the
// spreadsheet's NPER of the balance at the new rate says.
TEST(RatePlan, AKeptPaymentEndsWhenTheBalanceIsRepaid) {
    const struct {
        double new_rate;
        int32_t payments_made;  // 60 + NPER rounded up
        int64_t last_payment;
        int32_t uncovered;
    } cases[] = {
        // NPER(5%/12, -1199.10, 186108.80) = 250.22: 311 payments, the last 267.15.
        {5, 311, 26715, 0},
        // NPER(7%/12, -1199.10, 186108.80) = 405.38: 466 payments, past the 360.
        {7, 466, 45322, 0},
        // 186,108.80 x 9%/12 = 1,395.82 is more than the payment.
        {9, 60, 119910, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.new_rate);
        LoanTerms t = monthly(20000000, 0, 360, 6);
        t.shape.rate_changes = {{c.new_rate, 61}};
        t.shape.keep_payment = true;
        ASSERT_EQ(solve_terms(t), SolveFault::none);
        t.period_thru = PERIODS_MAX;  // the range may run past the term
        const Walked w = walk(t);
        EXPECT_EQ(w.results.uncovered_period, c.uncovered);
        EXPECT_FALSE(w.results.runs_past_limit);
        EXPECT_EQ(w.results.payments_made, c.payments_made);
        EXPECT_EQ(w.results.last_payment, c.last_payment);
        if (!c.uncovered) {
            EXPECT_EQ(w.rows.size(), static_cast<std::size_t>(c.payments_made));
            EXPECT_EQ(w.rows[c.payments_made - 2].payment, 119910);
        }
    }
}

// Extra payments after the regular one, worked by hand: 100,000.00 at 6 %
// for 120 months, the first 12 interest only (500.00), 1,000.00 more at
// period 6. From period 13 PMT(0.5%, 108, 100000) = 1,200.57 repays the
// 99,000.00 left in 119 payments, the last 690.71, saving 741.12 of the
// 35,662.25 interest. A balloon loan's extras make its balloon smaller:
// 100.00 a month takes the 7-year balloon of 271,673.84 down to 261,229.09
// (paid with the last regular payment and its extra).
TEST(RatePlan, ExtraPaymentsGoAfterTheRegularPayment) {
    LoanTerms io = monthly(10000000, 0, 120, 6);
    io.shape.interest_only = 12;
    io.extras = {{100000, 6, 6}};
    const Walked a = solve_and_walk(io);
    ASSERT_EQ(a.rows.size(), 119u);
    EXPECT_EQ(a.rows[5].payment, 50000);
    EXPECT_EQ(a.rows[5].extra, 100000);
    EXPECT_EQ(a.rows[5].balance, 9900000);
    EXPECT_EQ(a.rows[6].interest, 49500);  // interest only on what is left
    EXPECT_EQ(a.rows[12].payment, 120057);
    EXPECT_EQ(a.results.last_payment, 69071);
    EXPECT_EQ(a.results.payments_without_extras, 120);
    EXPECT_EQ(a.results.interest_saved, 3566225 - 3492113);

    LoanTerms balloon = monthly(30000000, 0, 84, 6.5);
    balloon.shape.amortize_over = 360;
    balloon.extras = {{10000, 1, PERIODS_MAX}};
    const Walked b = solve_and_walk(balloon);
    ASSERT_EQ(b.rows.size(), 84u);
    EXPECT_EQ(b.results.balloon, 26064788);
    EXPECT_EQ(b.rows.back().payment, 189620 + 26064788);
    EXPECT_EQ(b.rows.back().extra, 10000);
}

// Properties over random loans: the rows' principal adds up to the amount
// (the balloon paid in the last row); nothing is negative; a change at
// period 1 is that rate from the start; a change to the rate in force and
// no interest-only periods change nothing.
TEST(RatePlan, PropertiesOverRandomLoans) {
    std::mt19937 random(20270103);
    const auto pick = [&random](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(random);
    };
    int walked = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int64_t amount = pick(100000, 100000000);
        const int32_t n = static_cast<int32_t>(pick(2, 480));
        const double rate = static_cast<double>(pick(0, 200000)) / 10000;  // 0 to 20 %, four decimals
        LoanTerms plain = monthly(amount, 0, n, rate);
        if (pick(0, 2) == 0) plain.extras = {{pick(1, 50000), static_cast<int32_t>(pick(1, n)), PERIODS_MAX}};
        SCOPED_TRACE("trial " + std::to_string(trial));

        LoanTerms shaped = plain;
        const double other = static_cast<double>(pick(0, 200000)) / 10000;
        switch (trial % 4) {
        case 0: shaped.shape.rate_changes = {{other, static_cast<int32_t>(pick(2, n))}, {rate, n}}; break;
        case 1: shaped.shape.interest_only = static_cast<int32_t>(pick(0, n - 1)); break;
        case 2: shaped.shape.amortize_over = static_cast<int32_t>(pick(n + 1, PERIODS_MAX)); break;
        case 3:
            shaped.shape.has_balloon = true;
            shaped.shape.balloon = pick(0, amount / 2);
            break;
        }
        if (shaped.shape.has_balloon && rate == 0) continue;
        LoanTerms solved = shaped;
        if (solve_terms(solved) != SolveFault::none) continue;
        const Walked w = walk(solved);
        ++walked;
        int64_t principal = 0;
        for (const ScheduleRow& row : w.rows) {
            principal += row.principal;
            EXPECT_GE(row.payment, 0) << row.period;
            EXPECT_GE(row.interest, 0) << row.period;
            EXPECT_GE(row.principal, 0) << row.period;
            EXPECT_GE(row.balance, 0) << row.period;
            EXPECT_GE(row.extra, 0) << row.period;
        }
        EXPECT_EQ(principal, amount);
        EXPECT_EQ(w.rows.back().balance, 0);
        EXPECT_LE(w.results.balloon, w.rows.back().principal);
        if (shaped.shape.has_balloon && plain.extras.empty()) {
            // The payment's half cent and each interest's, carried on at
            // interest: at most a cent times FV(i, n, -1).
            const double i = rate / 1200;
            EXPECT_NEAR(static_cast<double>(w.results.balloon), static_cast<double>(shaped.shape.balloon),
                        (std::pow(1 + i, n) - 1) / i);
        }

        // The same loan through the standard walk, the rate given at period 1
        // or the changes back to the rate in force.
        LoanTerms at_one = monthly(amount, 0, n, other);
        at_one.extras = plain.extras;
        LoanTerms given_at_one = at_one;
        given_at_one.annual_rate = rate;  // replaced by the change at period 1
        given_at_one.shape.rate_changes = {{other, 1}};
        LoanTerms same_rate = plain;
        same_rate.shape.rate_changes = {{rate, static_cast<int32_t>(pick(1, n))}};
        LoanTerms no_interest_only = plain;
        no_interest_only.shape.interest_only = 0;
        no_interest_only.shape.rate_changes = {{rate, n}};
        const struct {
            const char* name;
            LoanTerms reference, shaped;
        } pairs[] = {{"a change at period 1", at_one, given_at_one},
                     {"a change to the same rate", plain, same_rate},
                     {"no interest-only periods", plain, no_interest_only}};
        for (const auto& p : pairs) {
            SCOPED_TRACE(p.name);
            const Walked a = solve_and_walk(p.reference), b = solve_and_walk(p.shaped);
            ASSERT_EQ(a.rows.size(), b.rows.size());
            for (std::size_t k = 0; k < a.rows.size(); ++k) {
                EXPECT_EQ(a.rows[k].payment, b.rows[k].payment) << k;
                EXPECT_EQ(a.rows[k].extra, b.rows[k].extra) << k;
                EXPECT_EQ(a.rows[k].interest, b.rows[k].interest) << k;
                EXPECT_EQ(a.rows[k].balance, b.rows[k].balance) << k;
                EXPECT_EQ(a.rows[k].year, b.rows[k].year) << k;
                EXPECT_FALSE(b.rows[k].rate_changed) << k;
            }
            EXPECT_EQ(a.results.total_payments, b.results.total_payments);
            EXPECT_EQ(a.results.interest_saved, b.results.interest_saved);
        }
    }
    EXPECT_GT(walked, 250);  // the table is not mostly loans the solver refuses
}

}  // namespace
