// The APR by the actuarial method against the published examples of
// Regulation Z, Appendix J, paragraph (c)(1) (single advance, regular
// payments, with or without an odd first period), and a mortgage with
// points and fees.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "loan/apr.h"
#include "loan/dates.h"
#include "loan/solve.h"

namespace {

int32_t day(int32_t y, int32_t m, int32_t d) { return day_number({y, m, d}); }

// Each example's amount, payment, count, unit periods a year, dates of the
// advance and first payment, and the APR Appendix J gives to two decimals.
TEST(Apr, AppendixJExamples) {
    const struct {
        const char* name;
        double amount;
        int64_t payment;
        int32_t count, per_year;
        int32_t advance, first;
        double fraction_days;  // days a unit period counts for its fraction
        double apr;
    } cases[] = {
        {"(i) monthly, regular first period", 5000, 23000, 24, 12, day(1978, 1, 10), day(1978, 2, 10), 30, 9.69},
        {"(ii) monthly, long first period", 6000, 20000, 36, 12, day(1978, 2, 10), day(1978, 4, 1), 30, 11.82},
        {"(v) weekly, long first period", 500, 1760, 30, 52, day(1978, 3, 20), day(1978, 4, 21), 7, 14.96},
    };
    for (const auto& c : cases) {
        const FirstPeriod f = first_period(PaymentDates(c.first, c.per_year), c.advance);
        const std::vector<int64_t> payments(static_cast<std::size_t>(c.count), c.payment);
        const double i = apr_unit_rate(c.amount * 100, payments, f.whole, f.odd_days / c.fraction_days);
        EXPECT_NEAR(i * c.per_year * 100, c.apr, 0.005) << c.name;
    }
    // (iii) semimonthly payments (24 a year, which no date step gives):
    // 5,000.00 advanced 1978-02-23, first of 24 payments of 219.17 on
    // 1978-03-01, 6 days of a 15-day unit period: 10.34 %.
    const std::vector<int64_t> semimonthly(24, 21917);
    EXPECT_NEAR(apr_unit_rate(500000, semimonthly, 0, 6 / 15.0) * 24 * 100, 10.34, 0.005);
}

// 200,000.00 at 6 % over 360 months with 4,000.00 of points and fees: the
// payment 1,199.10, the last 1,200.14. RATE(360, -1199.10, 196000) x 12 in a
// spreadsheet gives 6.1895 %; the larger last payment adds to it less than
// 0.0001 %. Effective: (1 + APR / 12)^12 - 1.
TEST(Apr, MortgageWithPointsAndFees) {
    LoanTerms t;
    t.reach = EXACT_REACH;
    t.principal = 20000000;
    t.num_payments = 360;
    t.annual_rate = 6;
    t.rate_given = true;
    ASSERT_EQ(solve_terms(t), SolveFault::none);
    ASSERT_EQ(t.payment, 119910);
    const AprFigures a = loan_apr(t, 400000);
    ASSERT_TRUE(a.found);
    EXPECT_NEAR(a.apr, 6.1895, 0.0001);
    EXPECT_NEAR(a.effective_rate, (std::pow(1 + a.apr / 1200, 12) - 1) * 100, 1e-9);
    // Without costs the APR is the note rate.
    EXPECT_NEAR(loan_apr(t, 0).apr, 6.0, 0.0001);
}

}  // namespace
