// Day counts, and dated schedules walked under them against schedules
// worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "loan/dates.h"
#include "loan/day_count.h"
#include "loan/schedule.h"
#include "loan/solve.h"
#include "support/loan_terms.h"

namespace {

int32_t day(int32_t y, int32_t m, int32_t d) { return day_number({y, m, d}); }

// The US 30/360 rule by hand: D1 = 31 or the last of February -> 30; then
// D2 = 31 with D1 = 30 -> 30, and the last of February after the last of
// February -> 30.
TEST(DayCount, Thirty360ByTheUsRule) {
    const struct {
        int32_t from, to, days;
    } cases[] = {
        {day(2022, 12, 31), day(2023, 1, 31), 30}, {day(2023, 1, 31), day(2023, 2, 28), 28},
        {day(2023, 2, 28), day(2023, 3, 31), 30},  {day(2023, 3, 31), day(2023, 4, 30), 30},
        {day(2024, 1, 15), day(2024, 3, 31), 76},  {day(2024, 2, 29), day(2025, 2, 28), 360},
        {day(2024, 1, 30), day(2024, 2, 29), 29},  {day(2024, 5, 1), day(2024, 6, 1), 30},
    };
    for (const auto& c : cases) EXPECT_EQ(days_30_360(c.from, c.to), c.days) << c.from;
}

TEST(DayCount, YearFractions) {
    const int32_t a = day(2023, 12, 15), b = day(2024, 1, 15);
    EXPECT_DOUBLE_EQ(year_fraction(DayCount::actual_365, a, b), 31 / 365.0);
    EXPECT_DOUBLE_EQ(year_fraction(DayCount::actual_360, a, b), 31 / 360.0);
    // ISDA: 17 days of 2023, 14 of the leap year 2024.
    EXPECT_DOUBLE_EQ(year_fraction(DayCount::actual_actual, a, b), 17 / 365.0 + 14 / 366.0);
    EXPECT_DOUBLE_EQ(year_fraction(DayCount::actual_actual, day(2023, 1, 1), day(2025, 1, 1)), 2.0);
    EXPECT_DOUBLE_EQ(year_fraction(DayCount::thirty_360, day(2023, 1, 31), day(2023, 2, 28)), 28 / 360.0);
    EXPECT_DOUBLE_EQ(period_year_share(DayCount::periodic, 12, a, b), 1 / 12.0);
}

struct Row {
    const char* date;
    int64_t payment, interest, balance;
};

LoanTerms dated_loan(int64_t amount, double rate, int32_t n, int32_t first, int32_t funded, DayCount count,
                     int32_t per_year = 12) {
    LoanTerms t = exact_loan_terms(amount, n, rate);
    t.periods_per_year = per_year;
    t.dated = true;
    t.first_payment_day = first;
    t.funded_day = funded;
    t.day_count = count;
    EXPECT_EQ(solve_terms(t), SolveFault::none);
    return t;
}

void expect_rows(const LoanTerms& t, const std::vector<Row>& want) {
    std::vector<ScheduleRow> rows;
    walk_schedule(t, [&rows](const ScheduleRow& row, const LoanResults&) {
        rows.push_back(row);
        return true;
    });
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        char date[11];
        iso_date_text(rows[k].date, date);
        EXPECT_STREQ(date, want[k].date) << k + 1;
        EXPECT_EQ(rows[k].payment, want[k].payment) << k + 1;
        EXPECT_EQ(rows[k].interest, want[k].interest) << k + 1;
        EXPECT_EQ(rows[k].balance, want[k].balance) << k + 1;
    }
}

// 5,000.00 at 7.25 % in 6 monthly payments, made 2024-01-10, first paid
// 2024-03-01: 51 odd days in the first period. Worked by hand (python3 as a
// calculator): PMT(7.25%/12, 6, 5000) = 851.04; each interest balance x
// 0.0725 x days / 365 to the nearest cent; the last payment what is left.
TEST(DayCount, Actual365ScheduleWithAnOddFirstPeriod) {
    const LoanTerms t = dated_loan(500000, 7.25, 6, day(2024, 3, 1), day(2024, 1, 10), DayCount::actual_365);
    EXPECT_EQ(t.payment, 85104);
    expect_rows(t, {{"2024-03-01", 85104, 5065, 419961},
                    {"2024-04-01", 85104, 2586, 337443},
                    {"2024-05-01", 85104, 2011, 254350},
                    {"2024-06-01", 85104, 1566, 170812},
                    {"2024-07-01", 85104, 1018, 86726},
                    {"2024-08-01", 87260, 534, 0}});
}

// 3,000.00 at 9 % in 4 monthly payments from 2023-01-31 under 30/360:
// 30, 28, 30 and 30 days (see Thirty360ByTheUsRule); PMT(9%/12, 4, 3000) =
// 764.12; interest balance x 0.09 x days / 360, by hand.
TEST(DayCount, Thirty360ScheduleAcrossFebruary) {
    const LoanTerms t = dated_loan(300000, 9, 4, day(2023, 1, 31), day(2022, 12, 31), DayCount::thirty_360);
    expect_rows(t, {{"2023-01-31", 76412, 2250, 225838},
                    {"2023-02-28", 76412, 1581, 151007},
                    {"2023-03-31", 76412, 1133, 75728},
                    {"2023-04-30", 76296, 568, 0}});
}

// Dates alone change no figure: the periodic count with a regular first
// period walks as the undated loan does.
TEST(DayCount, PeriodicDatedLoanWalksAsTheUndated) {
    LoanTerms dated = dated_loan(1234567, 8.5, 48, day(2024, 1, 31), day(2023, 12, 31), DayCount::periodic);
    LoanTerms plain = dated;
    plain.dated = false;
    std::vector<ScheduleRow> a, b;
    walk_schedule(dated, [&a](const ScheduleRow& r, const LoanResults&) { return a.push_back(r), true; });
    walk_schedule(plain, [&b](const ScheduleRow& r, const LoanResults&) { return b.push_back(r), true; });
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].interest, b[k].interest);
        EXPECT_EQ(a[k].balance, b[k].balance);
    }
}

// Over random dated loans of up to 30 years, every day count, odd first
// periods long and short, extra payments or none: the principal of the rows
// adds up to the amount, and no payment, interest or balance is below 0.
// (Over very long terms a level payment near the interest alone falls
// behind a day count that charges more than the periodic share, and the
// balance grows without bound: the command line then reports a result
// beyond the exact range.)
TEST(DayCount, RandomDatedLoansRepayTheirAmount) {
    std::mt19937 random(4207);
    std::uniform_int_distribution<int64_t> amount(10000, 100000000), extra(0, 50000);
    std::uniform_int_distribution<int32_t> count(1, 400), hundredths(0, 2500), odd(-20, 60), kind(0, 4), steps(0, 8);
    const int32_t per_years[] = {1, 2, 3, 4, 6, 12, 26, 52, 365};
    for (int trial = 0; trial < 200; ++trial) {
        const int32_t per_year = per_years[steps(random)];
        const int32_t first = day(2020, 1, 1) + odd(random) + 100;
        const PaymentDates dates(first, per_year);
        const int32_t funded = std::min(dates.date_of(0) + odd(random), first - 1);
        const int32_t n = std::min(count(random), 30 * per_year);
        LoanTerms t = dated_loan(amount(random), hundredths(random) / 100.0, n, first, funded,
                                 static_cast<DayCount>(kind(random)), per_year);
        if (trial % 2) t.extras = {{extra(random), 1, PERIODS_MAX}};
        int64_t principal = 0;
        bool negative = false;
        walk_schedule(t, [&](const ScheduleRow& row, const LoanResults&) {
            principal += row.principal;
            negative = negative || row.payment < 0 || row.interest < 0 || row.balance < 0;
            return true;
        });
        EXPECT_EQ(principal, t.principal) << trial << " per year " << per_year << ", " << n << " payments";
        EXPECT_FALSE(negative) << trial;
    }
}

}  // namespace
