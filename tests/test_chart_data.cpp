#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_data.h"
#include "loan/schedule.h"
#include "loan/solve.h"

namespace {

// 1,200.00 at 12 % a year over 12 monthly payments, the payment left for
// the solver (106.62), the first payment in October 2026: three periods
// in 2026, nine in 2027.
LoanTerms plain_loan() {
    LoanTerms t;
    t.principal = 120000;
    t.annual_rate = 12.0;
    t.num_payments = 12;
    t.periods_per_year = 12;
    t.first_year = 2026;
    t.first_year_periods = 3;
    t.period_from = 4;  // any range: the chart walks the whole term
    t.period_thru = 5;
    EXPECT_EQ(solve_terms(t), SolveFault::none);
    return t;
}

// The balance after each period of plain_loan, worked by hand as a
// spreadsheet would: interest = ROUND(balance * 1 %, 2), principal =
// 106.62 - interest, the last period repaying what is left.
const std::vector<int64_t> PLAIN_BALANCE{120000, 110538, 100981, 91329, 81580, 71734, 61789,
                                         51745,  41600,  31354,  21006, 10554, 0};

TEST(ChartData, PlainLoanWalksEveryPeriodAndSumsEachYear) {
    const LoanTerms t = plain_loan();
    ASSERT_EQ(t.net_payment, 10662);
    const ChartData c = chart_data(t);
    EXPECT_EQ(c.kind, PlanKind::loan);
    EXPECT_EQ(c.balance, PLAIN_BALANCE);
    EXPECT_TRUE(c.baseline.empty());
    EXPECT_TRUE(c.rate_changes.empty());
    EXPECT_EQ(c.payoff_period, 12);
    EXPECT_EQ(c.baseline_payoff_period, 0);
    ASSERT_EQ(c.years.size(), 2u);
    // 2026: 12.00 + 11.05 + 10.10 interest; 2027: the other nine periods.
    const YearBar y0 = c.years[0], y1 = c.years[1];
    EXPECT_EQ(y0.year, 2026);
    EXPECT_EQ(y0.first_period, 1);
    EXPECT_EQ(y0.last_period, 3);
    EXPECT_EQ(y0.interest, 3315);
    EXPECT_EQ(y0.principal, 28671);
    EXPECT_EQ(y0.balance, 91329);
    EXPECT_EQ(y1.year, 2027);
    EXPECT_EQ(y1.first_period, 4);
    EXPECT_EQ(y1.last_period, 12);
    EXPECT_EQ(y1.interest, 4627);
    EXPECT_EQ(y1.principal, 91329);
    EXPECT_EQ(y1.balance, 0);
}

// 100.00 deposited at the end of each month at 6 % from 2026, six times.
LoanTerms half_year_savings() {
    LoanTerms t;
    t.kind = PlanKind::savings;
    t.type = PlanType::end;
    t.principal = 0;
    t.payment = t.net_payment = 10000;
    t.annual_rate = 6.0;
    t.num_payments = 6;
    t.first_year = 2026;
    return t;
}

TEST(ChartData, SavingsPlanCountsDepositsAsPrincipal) {
    // 100.00 deposited at the end of each month at 6 %: interest on the
    // balance at 0.5 %, rounded to the cent, then the deposit.
    LoanTerms t = half_year_savings();
    ASSERT_EQ(solve_terms(t), SolveFault::none);
    const ChartData c = chart_data(t);
    EXPECT_EQ(c.kind, PlanKind::savings);
    EXPECT_EQ(c.balance, (std::vector<int64_t>{0, 10000, 20050, 30150, 40301, 50503, 60756}));
    EXPECT_TRUE(c.baseline.empty());
    EXPECT_EQ(c.payoff_period, 6);
    ASSERT_EQ(c.years.size(), 1u);
    EXPECT_EQ(c.years[0].interest, 756);
    EXPECT_EQ(c.years[0].principal, 60000);
    EXPECT_EQ(c.years[0].balance, 60756);
}

TEST(ChartData, SavingsExtraDepositsCountWithTheDeposits) {
    // The same plan with 50.00 more in periods 2 and 3, in cents by hand:
    // 10,000; + 50 interest + 15,000 = 25,050; + 125 (125.25) + 15,000 =
    // 40,175; + 201 (200.875) + 10,000 = 50,376; + 252 (251.88) = 60,628;
    // + 303 (303.14) = 70,931. The year's deposits: 600.00 and the 100.00.
    LoanTerms t = half_year_savings();
    t.extras = {{5000, 2, 3}};
    ASSERT_EQ(solve_terms(t), SolveFault::none);
    const ChartData c = chart_data(t);
    EXPECT_EQ(c.balance, (std::vector<int64_t>{0, 10000, 25050, 40175, 50376, 60628, 70931}));
    EXPECT_TRUE(c.baseline.empty());
    ASSERT_EQ(c.years.size(), 1u);
    EXPECT_EQ(c.years[0].principal, 70000);
    EXPECT_EQ(c.years[0].interest, 931);
    EXPECT_EQ(c.years[0].balance, 70931);
}

TEST(ChartData, ExtraPaymentsWalkBesideThePlainLoan) {
    // 200.00 more in each of periods 1-3. By hand: period 1 owes
    // 1,200.00 + 12.00, pays 106.62 + 200.00, leaving 905.38; ... period 6
    // owes 99.14 + 0.99, within the payment, and ends the loan.
    LoanTerms t = plain_loan();
    t.extras = {{20000, 1, 3}};
    const ChartData c = chart_data(t);
    EXPECT_EQ(c.balance, (std::vector<int64_t>{120000, 90538, 60781, 30727, 20372, 9914, 0}));
    EXPECT_EQ(c.payoff_period, 6);
    EXPECT_EQ(c.baseline, PLAIN_BALANCE);
    EXPECT_EQ(c.baseline_payoff_period, 12);
    ASSERT_EQ(c.years.size(), 2u);
    // 2026 repays 94.62 + 200.00 in each of its three periods.
    EXPECT_EQ(c.years[0].principal, 120000 - 30727);
    EXPECT_EQ(c.years[0].interest, 1200 + 905 + 608);
    EXPECT_EQ(c.years[1].interest, 307 + 204 + 99);
}

TEST(ChartData, ShapedLoansHaveTheLevelLoanAsBaseline) {
    struct Case {
        const char* name;
        LoanShape shape;
        std::vector<int32_t> rate_changes;
    };
    LoanShape rate_up;
    rate_up.rate_changes = {{24.0, 7}};
    LoanShape balloon;
    balloon.has_balloon = true;
    balloon.balloon = 60000;
    LoanShape interest_only;
    interest_only.interest_only = 3;
    const Case cases[] = {{"rate change", rate_up, {7}}, {"balloon", balloon, {}}, {"interest only", interest_only, {}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LoanTerms t;
        t.principal = 120000;
        t.annual_rate = 12.0;
        t.num_payments = 12;
        t.first_year = 2026;
        t.first_year_periods = 3;
        t.shape = k.shape;
        ASSERT_EQ(solve_terms(t), SolveFault::none);
        const ChartData c = chart_data(t);
        EXPECT_EQ(c.baseline, PLAIN_BALANCE);
        EXPECT_EQ(c.baseline_payoff_period, 12);
        EXPECT_EQ(c.rate_changes, k.rate_changes);
        EXPECT_NE(c.balance, PLAIN_BALANCE);
        EXPECT_EQ(c.balance.front(), 120000);
    }
}

TEST(ChartData, RateChangeKeepsTheBalanceUpToIt) {
    LoanTerms t = plain_loan();
    t.shape.rate_changes = {{24.0, 7}};
    ASSERT_EQ(solve_terms(t), SolveFault::none);
    const ChartData c = chart_data(t);
    ASSERT_EQ(c.balance.size(), PLAIN_BALANCE.size());
    for (size_t k = 0; k <= 6; ++k) EXPECT_EQ(c.balance[k], PLAIN_BALANCE[k]) << k;
    // 617.89 owed after period 6, over six payments at 2 % a month:
    // PMT(2%, 6, -617.89) = 110.31, so period 7 charges 12.36 and repays 97.95.
    EXPECT_EQ(c.balance[7], 61789 + 1236 - 11031);
}

TEST(ChartData, UnsolvedTermsGiveTheOpeningBalanceOnly) {
    LoanTerms t;
    t.principal = 50000;
    const ChartData c = chart_data(t);
    EXPECT_EQ(c.balance, std::vector<int64_t>{50000});
    EXPECT_TRUE(c.years.empty());
    EXPECT_EQ(c.payoff_period, 0);
}

TEST(ChartData, RoundTicksReachTheTopInRoundSteps) {
    struct Case {
        int64_t top;
        int most;
        int64_t step;
        int64_t last;
    };
    // Worked by hand: the smallest of 1, 2, (2.5), 5 x 10^k units whose
    // steps up to top number at most most - 1.
    const Case cases[] = {
        {100000, 6, 20000, 100000},          // 1,000.00 in five steps of 200
        {120000, 6, 25000, 125000},          // 1,200.00: 200 takes six steps, 250 five
        {91329, 11, 10000, 100000},          // 913.29 in ten steps of 100
        {50, 5, 100, 100},                   // 0.50: one whole unit
        {0, 5, 100, 100},                    // nothing: one unit
        {25000000, 3, 20000000, 40000000},   // 250,000.00: 100,000 takes three steps
        {100000, 1, 100000, 100000},         // most below 2 counts as 2
        {350, 4, 200, 400},                  // 3.50: 2.5 is not whole, so 2
        {2000000000000, 11, 200000000000, 2000000000000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.top);
        const AxisTicks t = round_ticks(k.top, k.most);
        EXPECT_EQ(t.step, k.step);
        ASSERT_FALSE(t.values.empty());
        EXPECT_EQ(t.values.front(), 0);
        EXPECT_EQ(t.values.back(), k.last);
        EXPECT_LE(static_cast<int>(t.values.size()), std::max(k.most, 2));
        for (size_t i = 1; i < t.values.size(); ++i) EXPECT_EQ(t.values[i] - t.values[i - 1], k.step);
    }
}

TEST(ChartData, MoneyTexts) {
    struct Case {
        int64_t cents;
        const char* money;
        const char* axis;
    };
    const Case cases[] = {
        {0, "0.00", "0"},
        {-5, "-0.05", "-0.05"},
        {123456, "1,234.56", "1,234.56"},
        {25000, "250.00", "250"},
        {250000, "2,500.00", "2.5k"},
        {125000, "1,250.00", "1.25k"},
        {123400, "1,234.00", "1234"},            // not two decimals of a thousand
        {-25000000, "-250,000.00", "-250k"},
        {100000000, "1,000,000.00", "1M"},
        {2500000000, "25,000,000.00", "25M"},
        {MONEY_OVERFLOW, "***", "***"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(chart_money(k.cents), k.money) << k.cents;
        EXPECT_EQ(axis_money(k.cents), k.axis) << k.cents;
    }
}

TEST(ChartData, TitleNamesTheTermsInAscii) {
    const LoanTerms t = plain_loan();
    const LoanResults r = walk_schedule(t);
    EXPECT_EQ(chart_title(t, r), "Loan 1,200.00 at 12% | 12 payments, 12 a year | payment 106.62");
    LoanTerms s;
    s.kind = PlanKind::savings;
    s.type = PlanType::begin;
    s.principal = 100000;
    s.payment = s.net_payment = 5000;
    s.annual_rate = 4.25;
    s.num_payments = 24;
    s.periods_per_year = 4;
    ASSERT_EQ(solve_terms(s), SolveFault::none);
    EXPECT_EQ(chart_title(s, walk_schedule(s)), "Savings 1,000.00 at 4.25% | 24 deposits, 4 a year | deposit 50.00");
}

}  // namespace
