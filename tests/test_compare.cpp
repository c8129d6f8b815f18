// Two loans side by side and a loan refinanced by another, against a
// refinance worked by hand the way a spreadsheet works it.
#include <gtest/gtest.h>

#include "loan/compare.h"
#include "loan/dates.h"
#include "loan/solve.h"
#include "support/loan_terms.h"

namespace {

LoanTerms loan(int64_t amount, int32_t count, double rate) { return exact_loan_terms(amount, count, rate); }

LoanTerms solved(LoanTerms t) {
    EXPECT_EQ(solve_terms(t), SolveFault::none);
    return t;
}

// The first loan: 10,000.00 at 12 % over 12 months. PMT(1%, 12, -10000)
// = 888.49; each period's interest ROUND(balance * 1%, 2):
//   period  interest  balance       period  interest  balance
//     1      100.00   9,211.51        7       51.49   4,312.20
//     2       92.12   8,415.14        8       43.12   3,466.83
//     3       84.15   7,610.80        9       34.67   2,613.01
//     4       76.11   6,798.42       10       26.13   1,750.65
//     5       67.98   5,977.91       11       17.51     879.67
//     6       59.78   5,149.20       12        8.80   (888.47 pays it off)
// Refinanced after payment 6: the six payments left are 5 x 888.49 +
// 888.47 = 5,330.92.
const LoanTerms FIRST = solved(loan(1000000, 12, 12));

// The second loan at 6 % over the 6 months left, on 5,149.20:
// PMT(0.5%, 6, -5149.20) = 873.28; interest 25.75, 21.51, 17.25, 12.97,
// 8.67, 4.34; balances 4,301.67, 3,449.90, 2,593.87, 1,733.56, 868.95; the
// last payment 873.29; all six 5,239.69.
// Costs of 50.00 up front. P(k) = payments saved + A's balance - B's - 50:
//   k=1: 15.21 + 4,312.20 - 4,301.67 - 50 = -24.26
//   k=2: 30.42 + 3,466.83 - 3,449.90 - 50 =  -2.65
//   k=3: 45.63 + 2,613.01 - 2,593.87 - 50 =  14.77  -> breaks even at 3
// Lifetime: 5,330.92 - 5,239.69 - 50 = 41.23.
// Rolled in instead: 5,199.20 at 6 % over 6, PMT = 881.76, last 881.78;
// balances 4,343.44, 3,483.40, 2,619.06:
//   k=1: 6.73 + 4,312.20 - 4,343.44 = -24.51
//   k=2: 13.46 + 3,466.83 - 3,483.40 = -3.11
//   k=3: 20.19 + 2,613.01 - 2,619.06 = 14.14  -> breaks even at 3
// Lifetime: 5,330.92 - (5 x 881.76 + 881.78 = 5,290.58) = 40.34.
// Costs of 200.00 up front: P(6) = 91.23 - 200 = -108.77 and P only grows
// by the interest saved: never.
// Stretched to 24 months at 6 % on 5,149.20: PMT = 228.22, the last
// 228.11; P(3) = 1,980.81 + 2,613.01 - 4,538.74 - 50 = 5.08 breaks even,
// but after A's last payment B's interest goes on: lifetime 5,330.92 -
// (23 x 228.22 + 228.11 = 5,477.17) - 50 = -196.25.
TEST(Compare, RefinanceWorkedByHand) {
    EXPECT_EQ(FIRST.payment, 88849);
    EXPECT_EQ(balance_after(FIRST, 6), 514920);
    EXPECT_EQ(balance_after(FIRST, 0), 1000000);
    EXPECT_EQ(balance_after(FIRST, 12), 0);
    const struct {
        const char* name;
        int64_t costs;
        bool roll;
        int32_t count;
        int64_t amount, payment, new_payments;
        bool breaks_even;
        int32_t period;
        int64_t saving;
    } cases[] = {
        {"up front", 5000, false, 6, 514920, 87328, 523969, true, 3, 4123},
        {"rolled in", 5000, true, 6, 519920, 88176, 529058, true, 3, 4034},
        {"costs never repaid", 20000, false, 6, 514920, 87328, 523969, false, 0, -10877},
        {"term stretched", 5000, false, 24, 514920, 22822, 547717, true, 3, -19625},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Refinance f{6, c.costs, c.roll};
        ASSERT_TRUE(refinance_period_valid(FIRST, 6));
        EXPECT_EQ(refinance_amount(FIRST, f), c.amount);
        const LoanTerms second = solved(loan(refinance_amount(FIRST, f), c.count, 6));
        EXPECT_EQ(second.payment, c.payment);
        const RefinanceResult r = refinance_result(FIRST, second, f);
        EXPECT_EQ(r.balance, 514920);
        EXPECT_EQ(r.amount, c.amount);
        EXPECT_EQ(r.remaining_payments, 533092);
        EXPECT_EQ(r.new_payments, c.new_payments);
        EXPECT_EQ(r.breaks_even, c.breaks_even);
        EXPECT_EQ(r.break_even_period, c.period);
        EXPECT_EQ(r.lifetime_saving, c.saving);
    }
}

// Only a payment before the last can be refinanced, and only a loan.
TEST(Compare, RefinancePeriodsWithinTheLoan) {
    for (const auto& [period, valid] : {std::pair{0, false}, {1, true}, {11, true}, {12, false}, {13, false}})
        EXPECT_EQ(refinance_period_valid(FIRST, period), valid) << period;
    // A payment that repays the loan in 4 periods (1,000.00 at 12 %, 300.00
    // a month): 3 is the last that can be refinanced.
    LoanTerms early = loan(100000, 12, 12);
    early.payment = early.net_payment = 30000;
    early = solved(early);
    EXPECT_TRUE(refinance_period_valid(early, 3));
    EXPECT_FALSE(refinance_period_valid(early, 4));
    LoanTerms plan = FIRST;
    plan.kind = PlanKind::savings;
    plan.type = PlanType::end;
    EXPECT_FALSE(refinance_period_valid(plan, 6));
}

// 250,000.00 over 360 months at 6.5 % against 180 months at 5.9 %:
// PMT(6.5%/12, 360, -250000) = 1,580.17 and PMT(5.9%/12, 180, -250000) =
// 2,096.16. Dated from 2027-02-01, the last payments fall on 2057-01-01
// and 2042-01-01.
TEST(Compare, DifferencesAreSecondLessFirst) {
    LoanTerms a = loan(25000000, 360, 6.5), b = loan(25000000, 180, 5.9);
    a.dated = b.dated = true;
    a.first_payment_day = b.first_payment_day = day_number({2027, 2, 1});
    a.funded_day = b.funded_day = day_number({2027, 1, 1});
    a = solved(a);
    b = solved(b);
    EXPECT_EQ(a.payment, 158017);
    EXPECT_EQ(b.payment, 209616);
    const PlanFigures fa = plan_figures(a, walk_schedule(a), 0), fb = plan_figures(b, walk_schedule(b), 0);
    EXPECT_EQ(fa.payoff_day, day_number({2057, 1, 1}));
    EXPECT_EQ(fb.payoff_day, day_number({2042, 1, 1}));
    ASSERT_TRUE(fa.has_apr && fb.has_apr);
    EXPECT_NEAR(fa.apr, 6.5, 0.0001);  // no costs: the note rate
    const PlanComparison c = compare_plans(fa, fb);
    EXPECT_EQ(c.difference.payment, 209616 - 158017);
    EXPECT_EQ(c.difference.num_payments, -180);
    EXPECT_EQ(c.difference.payoff_period, -180);
    EXPECT_EQ(c.difference.total_interest, fb.total_interest - fa.total_interest);
    EXPECT_EQ(c.difference.total_payments, fb.total_payments - fa.total_payments);
    EXPECT_EQ(c.difference.payoff_day, day_number({2042, 1, 1}) - day_number({2057, 1, 1}));
    EXPECT_NEAR(c.difference.annual_rate, -0.6, 1e-9);
    EXPECT_EQ(c.difference.amount, 0);
    // Total interest is what the payments pay above the amount.
    EXPECT_EQ(fa.total_interest, fa.total_payments - 25000000);
    EXPECT_EQ(fb.total_interest, fb.total_payments - 25000000);
}

}  // namespace
