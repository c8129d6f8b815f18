#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "loan/schedule.h"
#include "loan/solve.h"
#include "loan/terms.h"

namespace {

struct Line {
    int32_t period;
    int64_t balance, payment, interest;
    int32_t period_in_year, year;
    int64_t principal;
};

// Records the rows the walk hands to its sink; stops after stop_after rows.
struct Recorder {
    static inline std::vector<Line> lines;
    static inline size_t stop_after = SIZE_MAX;

    static RowSink sink() {
        lines.clear();
        stop_after = SIZE_MAX;
        return [](const ScheduleRow& row, const LoanResults&) {
            lines.push_back(
                {row.period, row.balance, row.payment, row.interest, row.period_in_year, row.year, row.principal});
            return lines.size() < stop_after;
        };
    }
};

LoanTerms loan(char type, int32_t from, int32_t thru) {
    LoanTerms s;
    s.kind = PlanKind::loan;
    s.type = static_cast<PlanType>(type);
    s.principal = 1000000;
    s.net_payment = s.payment = 88849;
    s.num_payments = 12;
    s.annual_rate = 12.0;
    s.periodic_rate = 0.01;
    s.periods_per_year = 12;
    s.period_from = from;
    s.period_thru = thru;
    s.first_year_periods = 12;
    return s;
}

LoanTerms savings(char type, int32_t start, int32_t deposit, int32_t n) {
    LoanTerms s;
    s.kind = PlanKind::savings;
    s.type = static_cast<PlanType>(type);
    s.principal = start;
    s.net_payment = s.payment = deposit;
    s.num_payments = n;
    s.annual_rate = 6.0;
    s.periodic_rate = 0.005;
    s.periods_per_year = 12;
    s.period_from = n > 0 ? 1 : 0;
    s.period_thru = n;
    return s;
}

bool repaid_early(const LoanTerms& t, const LoanResults& r) { return r.payments_made < t.num_payments; }

TEST(Schedule, WalkScheduleStandardLoanPeriodByPeriod) {
    const int64_t interest[] = {10000, 9212, 8415, 7611, 6798, 5978, 5149, 4312, 3467, 2613, 1751, 880};
    const int64_t balance[] = {921151, 841514, 761080, 679842, 597791, 514920,
                               431220, 346683, 261301, 175065, 87967, 0};
    LoanTerms s = loan('S', 1, 12);
    const LoanResults r = walk_schedule(s, Recorder::sink());
    ASSERT_EQ(Recorder::lines.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(Recorder::lines[k].period, k + 1);
        EXPECT_EQ(Recorder::lines[k].interest, interest[k]);
        EXPECT_EQ(Recorder::lines[k].balance, balance[k]);
        EXPECT_EQ(Recorder::lines[k].payment, k < 11 ? 88849 : 88847);
    }
    EXPECT_EQ(r.total_interest, 66186);
    EXPECT_EQ(r.total_payments, 1066186);
    EXPECT_EQ(r.last_payment, 88847);
    EXPECT_EQ(r.range_principal, 1000000);
    EXPECT_EQ(r.range_interest, 66186);
    EXPECT_EQ(r.range_balance, 0);
    EXPECT_EQ(r.future_value, 0);
}

struct RangeCase {
    const char* name;
    char type;
    int32_t from, thru;
    int64_t range_interest, range_principal, range_balance, last_payment;
};

TEST(Schedule, WalkScheduleLoanRanges) {
    const RangeCase cases[] = {
        {"standard 4 to 6", 'S', 4, 6, 20387, 246160, 514920, 88847},
        {"standard 1 to 12", 'S', 1, 12, 66186, 1000000, 0, 88847},
        {"standard 12 to 12", 'S', 12, 12, 880, 87967, 0, 88847},
        {"rule of 78's 1 to 1", '7', 1, 1, 10182, 78667, 921333, 88847},
        {"rule of 78's 1 to 12", '7', 1, 12, 66186, 1000000, 0, 88847},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoanTerms s = loan(c.type, c.from, c.thru);
        const LoanResults r = walk_schedule(s);
        EXPECT_EQ(r.range_interest, c.range_interest);
        EXPECT_EQ(r.range_principal, c.range_principal);
        EXPECT_EQ(r.range_balance, c.range_balance);
        EXPECT_EQ(r.last_payment, c.last_payment);
        EXPECT_EQ(r.total_payments, 1066186);
    }
}

TEST(Schedule, WalkScheduleRuleOf78sSpreadsTheStandardTotal) {
    const int64_t interest[] = {10182, 9334, 8485, 7637, 6788, 5940, 5091, 4243, 3394, 2546, 1697, 849};
    LoanTerms s = loan('7', 1, 12);
    const LoanResults r = walk_schedule(s, Recorder::sink());
    ASSERT_EQ(Recorder::lines.size(), 12u);
    int64_t sum = 0;
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(Recorder::lines[k].interest, interest[k]);
        sum += Recorder::lines[k].interest;
    }
    EXPECT_EQ(sum, 66186);
    EXPECT_EQ(Recorder::lines[0].balance, 921333);
    EXPECT_EQ(r.period_number_sum, 78);
}

TEST(Schedule, WalkScheduleRuleOf78sDivisorFor360Payments) {
    // 10,000.00 at 8.25 % over 360 months: PMT gives 75.13 (the 888.49 of
    // the 12-month loan would repay it in 12 periods, and so have 1 + ... + 12).
    LoanTerms s = loan('7', 1, 1);
    s.num_payments = 360;
    s.periodic_rate = 0.0825 / 12;
    s.net_payment = s.payment = 7513;
    const LoanResults r = walk_schedule(s);
    EXPECT_EQ(r.period_number_sum, 64980);
    EXPECT_EQ(rule78_interest(1, 360, 6000000, 64980), 33241);
    EXPECT_EQ(rule78_interest(360, 360, 6000000, 64980), 92);
}

struct SavingsCase {
    const char* name;
    char type;
    int64_t first_interest, first_balance, future_value, present_value, range_interest, range_deposits;
};

TEST(Schedule, WalkScheduleSavings) {
    const SavingsCase cases[] = {
        {"end of period", 'E', 500, 110500, 229523, 216189, 9523, 120000},
        {"beginning of period", 'B', 550, 110550, 230140, 216770, 10140, 120000},
    };
    for (const SavingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoanTerms s = savings(c.type, 100000, 10000, 12);
        const LoanResults r = walk_schedule(s, Recorder::sink());
        ASSERT_EQ(Recorder::lines.size(), 12u);
        EXPECT_EQ(Recorder::lines[0].interest, c.first_interest);
        EXPECT_EQ(Recorder::lines[0].balance, c.first_balance);
        // Each row's principal is the period's deposit, as the range's sum is.
        for (const auto& line : Recorder::lines) EXPECT_EQ(line.principal, 10000) << line.period;
        EXPECT_EQ(r.future_value, c.future_value);
        EXPECT_EQ(r.range_balance, c.future_value);
        EXPECT_EQ(r.present_value, c.present_value);
        EXPECT_EQ(r.range_interest, c.range_interest);
        EXPECT_EQ(r.range_principal, c.range_deposits);
    }
}

// The worked example (1,000.00 to start, 100.00 a period at 6 % a year,
// 12 deposits) with 50.00 more in each of periods 1 to 3, walked by hand
// at 0.5 % a period, each interest to the nearest cent:
//   end:       1: 1,000.00 earns 5.00, + 150 = 1,155.00; 2: 5.78 (5.775),
//              1,310.78; 3: 6.55, 1,467.33; 4: 7.34, + 100 = 1,574.67 ...
//              12: 11.71, 2,452.91 (interest 102.91). A spreadsheet's
//              FV(0.5%,12,-100,-1000) + 50 x (1.005^11 + 1.005^10 + 1.005^9)
//              gives 2,452.91 as well; PV(0.5%,3,-50) = 148.51 is the
//              extras' part of the present value: 2,161.89 + 148.51.
//   beginning: 1: 1,150.00 earns 5.75, 1,155.75; 2: 1,305.75 earns 6.53,
//              1,312.28; 3: 7.31, 1,469.59; 4: 1,569.59 earns 7.85 ...
//              12: 12.24, 2,459.86 (interest 109.86); the extras' present
//              value PV(0.5%,3,-50,0,1) = 149.25: 2,167.70 + 149.25.
// The extras come as one record or as several; either way the same.
TEST(Schedule, WalkScheduleSavingsExtraDeposits) {
    const struct {
        const char* name;
        char type;
        ExtraPayments extras;
        int64_t balance[4], future_value, present_value, interest;
    } cases[] = {
        {"end, one record", 'E', {{5000, 1, 3}}, {115500, 131078, 146733, 157467}, 245291, 231040, 10291},
        {"end, three records", 'E', {{5000, 3, 3}, {5000, 1, 1}, {5000, 2, 2}},
         {115500, 131078, 146733, 157467}, 245291, 231040, 10291},
        {"beginning", 'B', {{5000, 1, 3}}, {115575, 131228, 146959, 157744}, 245986, 231695, 10986},
        {"beginning, two overlapping", 'B', {{2000, 1, 3}, {3000, 1, 3}},
         {115575, 131228, 146959, 157744}, 245986, 231695, 10986},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoanTerms s = savings(c.type, 100000, 10000, 12);
        s.extras = c.extras;
        std::vector<ScheduleRow> rows;
        const LoanResults r = walk_schedule(s, [&](const ScheduleRow& row, const LoanResults&) {
            rows.push_back(row);
            return true;
        });
        ASSERT_EQ(rows.size(), 12u);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(rows[k].balance, c.balance[k]) << "period " << k + 1;
        for (const ScheduleRow& row : rows) {
            const int64_t extra = row.period <= 3 ? 5000 : 0;
            EXPECT_EQ(row.payment, 10000) << row.period;
            EXPECT_EQ(row.extra, extra) << row.period;
            EXPECT_EQ(row.principal, 10000 + extra) << row.period;
        }
        EXPECT_EQ(r.future_value, c.future_value);
        EXPECT_EQ(r.range_balance, c.future_value);
        EXPECT_EQ(r.present_value, c.present_value);
        EXPECT_EQ(r.range_interest, c.interest);
        EXPECT_EQ(r.total_interest, c.interest);
        EXPECT_EQ(r.range_principal, 135000);
        EXPECT_EQ(r.total_payments, 135000);
    }
}

// The range's deposits take the extras of its own periods only; extras
// past the last deposit are not made.
TEST(Schedule, WalkScheduleSavingsExtraDepositsInTheRange) {
    LoanTerms s = savings('E', 100000, 10000, 12);
    s.extras = {{5000, 1, 3}, {70000, 13, 20}};
    s.period_from = 3;
    s.period_thru = 4;
    const LoanResults r = walk_schedule(s);
    EXPECT_EQ(r.range_principal, 25000);
    EXPECT_EQ(r.range_interest, 655 + 734);
    EXPECT_EQ(r.range_balance, 157467);
    EXPECT_EQ(r.future_value, 245291);
    EXPECT_EQ(r.present_value, 231040);
}

TEST(Schedule, WalkScheduleSavingsWithoutDeposits) {
    LoanTerms s = savings('E', 100000, 10000, 0);
    const LoanResults r = walk_schedule(s);
    EXPECT_EQ(r.range_balance, 100000);
    EXPECT_EQ(r.future_value, 100000);
    EXPECT_EQ(r.present_value, 100000);
    EXPECT_EQ(r.range_interest, 0);

    LoanTerms idle = savings('E', 100000, 0, 12);
    EXPECT_EQ(walk_schedule(idle).present_value, 100000);
}

// Without interest a plan's deposits are worth today what they are: 1,000.00
// and twelve deposits of 100.00 are 2,200.00 now and at the end, extra
// deposits (50.00 in periods 1 to 3) added as they are.
TEST(Schedule, WalkScheduleSavingsWithoutInterest) {
    for (const char type : {'E', 'B'}) {
        SCOPED_TRACE(type);
        LoanTerms s = savings(type, 100000, 10000, 12);
        s.reach = EXACT_REACH;
        s.rate_given = true;
        s.annual_rate = 0;
        s.periodic_rate = 0;
        LoanResults r = walk_schedule(s);
        EXPECT_EQ(r.present_value, 220000);
        EXPECT_EQ(r.future_value, 220000);
        s.extras = {{5000, 1, 3}};
        r = walk_schedule(s);
        EXPECT_EQ(r.present_value, 235000);
        EXPECT_EQ(r.future_value, 235000);
    }
}

// The year numbering of the rows: the first year's periods given (out of
// range: a whole year), the first period numbered after those before it.
TEST(Schedule, WalkScheduleFirstYearPeriodsNumberTheRows) {
    const struct {
        int32_t first_year_periods, from;
        int32_t first_period_in_year, first_year;
    } cases[] = {{3, 1, 10, 2030}, {12, 1, 1, 2030}, {0, 1, 1, 2030}, {13, 1, 1, 2030},
                 {3, 4, 1, 2031}, {3, 12, 9, 2031}, {1, 2, 1, 2031}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first_year_periods) + " from " + std::to_string(c.from));
        LoanTerms s = loan('S', c.from, 12);
        s.first_year = 2030;
        s.first_year_periods = c.first_year_periods;
        walk_schedule(s, Recorder::sink());
        ASSERT_FALSE(Recorder::lines.empty());
        EXPECT_EQ(Recorder::lines[0].period_in_year, c.first_period_in_year);
        EXPECT_EQ(Recorder::lines[0].year, c.first_year);
    }
    // Three periods in 2030, then years of twelve: period 15 is the last of
    // 2031, period 16 the first of 2032.
    LoanTerms s = savings('E', 100000, 10000, 20);
    s.first_year = 2030;
    s.first_year_periods = 3;
    walk_schedule(s, Recorder::sink());
    ASSERT_GE(Recorder::lines.size(), 16u);
    EXPECT_EQ(Recorder::lines[2].year, 2030);
    EXPECT_EQ(Recorder::lines[3].year, 2031);
    EXPECT_EQ(Recorder::lines[3].period_in_year, 1);
    EXPECT_EQ(Recorder::lines[14].year, 2031);
    EXPECT_EQ(Recorder::lines[14].period_in_year, 12);
    EXPECT_EQ(Recorder::lines[15].year, 2032);
    EXPECT_EQ(Recorder::lines[15].period_in_year, 1);
}

// A sink that stops leaves the results where the walk stopped.
TEST(Schedule, WalkScheduleSinkThatStopsEndsTheWalk) {
    LoanTerms s = loan('S', 1, 12);
    const RowSink sink = Recorder::sink();
    Recorder::stop_after = 3;
    const LoanResults r = walk_schedule(s, sink);
    EXPECT_EQ(Recorder::lines.size(), 3u);
    EXPECT_EQ(r.range_interest, 10000 + 9212 + 8415);
    EXPECT_EQ(r.range_balance, 761080);
    EXPECT_EQ(r.last_payment, 0);
    EXPECT_EQ(r.total_payments, 1066186);
}

// The sink sees the whole term's totals from the first row, the range
// sums as far as the row it is given.
TEST(Schedule, WalkScheduleSinkSeesTheResultsSoFar) {
    LoanTerms s = loan('S', 4, 6);
    std::vector<int64_t> range_interest, total_payments;
    walk_schedule(s, [&](const ScheduleRow&, const LoanResults& so_far) {
        range_interest.push_back(so_far.range_interest);
        total_payments.push_back(so_far.total_payments);
        return true;
    });
    const std::vector<int64_t> sums = {7611, 7611 + 6798, 7611 + 6798 + 5978};
    EXPECT_EQ(range_interest, sums);
    EXPECT_EQ(total_payments, std::vector<int64_t>(3, 1066186));
}

// Sums beyond 32 bits are carried wide and flagged once out of reach.
TEST(Schedule, WalkScheduleTotalsBeyondThirtyTwoBitsStayExact) {
    LoanTerms s = loan('S', 1, 360);
    s.principal = 2000000000;
    s.num_payments = 360;
    s.periodic_rate = 0.01;
    s.net_payment = 20572250;
    const LoanResults r = walk_schedule(s);
    EXPECT_GT(r.total_payments, int64_t{INT32_MAX});
    EXPECT_EQ(r.total_payments, s.principal + r.total_interest);
    EXPECT_EQ(r.range_principal, 2000000000);
    EXPECT_EQ(r.range_interest, r.total_interest);
}

TEST(Schedule, WalkScheduleRunawayBalanceBecomesOverflowWithoutWrapping) {
    LoanTerms s = savings('B', 2000000000, 2000000000, 999);
    s.periodic_rate = 99999.0 / 1200;
    const LoanResults r = walk_schedule(s);
    EXPECT_EQ(r.future_value, MONEY_OVERFLOW);
    EXPECT_EQ(r.range_interest, MONEY_OVERFLOW);
    EXPECT_EQ(r.range_balance, MONEY_OVERFLOW);
    EXPECT_EQ(r.range_principal, int64_t{2000000000} * 999);
}

TEST(Schedule, Rule78InterestOverflowIsSticky) {
    EXPECT_EQ(rule78_interest(1, 12, MONEY_OVERFLOW, 78), MONEY_OVERFLOW);
}

// 1,000.00 at 1 % a period in 6 payments of 172.55, with 200.00 more in
// periods 2 and 3: the loan ends in period 4 with what is left.
TEST(Schedule, WalkScheduleExtraPaymentsEndTheLoanEarly) {
    const ExtraPayments extras = {{20000, 2, 3}};
    LoanTerms s = loan('S', 1, 6);
    s.principal = 100000;
    s.net_payment = s.payment = 17255;
    s.num_payments = 6;
    s.extras = extras;
    const LoanResults r = walk_schedule(s, Recorder::sink());
    const int64_t balance[] = {83745, 47327, 10545, 0};
    const int64_t payment[] = {17255, 17255, 17255, 10650};
    ASSERT_EQ(Recorder::lines.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(Recorder::lines[k].balance, balance[k]);
        EXPECT_EQ(Recorder::lines[k].payment, payment[k]);
    }
    EXPECT_EQ(r.payments_made, 4);
    EXPECT_EQ(r.period_thru, 4);
    EXPECT_EQ(r.range_interest, 2415);
    EXPECT_EQ(r.interest_saved, 3528 - 2415);
    EXPECT_EQ(r.range_principal, 100000);
    EXPECT_EQ(r.total_payments, 102415);
    EXPECT_EQ(r.last_payment, 10650);
}

// Extras that leave a balance after the last period: it is added to the
// last payment as without them; an extra never pays more than is owed.
TEST(Schedule, WalkScheduleExtraPaymentsCutAndLastAdjusted) {
    const ExtraPayments small = {{100, 12, 12}};
    LoanTerms s = loan('S', 1, 12);
    s.net_payment = s.payment = 80000;  // short of the 888.49 the loan needs
    s.extras = small;
    const LoanResults r = walk_schedule(s);
    EXPECT_EQ(r.payments_made, 12);
    EXPECT_GT(r.last_payment, 80000);
    EXPECT_EQ(r.range_principal, 1000000);

    const ExtraPayments huge = {{100000000, 1, 1}};
    LoanTerms t = loan('S', 1, 12);
    t.extras = huge;
    const LoanResults q = walk_schedule(t);
    EXPECT_EQ(q.payments_made, 1);
    EXPECT_EQ(q.last_payment, 1010000);  // the balance and its interest, no more
    EXPECT_EQ(q.total_payments, 1010000);
}

// The results come finished: a loan's escrow (15.00) added to its last
// payment and to its total once a payment; a savings plan's fees are no
// part of its values.
TEST(Schedule, WalkScheduleEscrowInTheLastPaymentAndTheTotal) {
    LoanTerms s = loan('S', 1, 12);
    s.escrow = 1500;
    s.payment = 88849 + 1500;
    const LoanResults r = walk_schedule(s);
    EXPECT_EQ(r.last_payment, 88847 + 1500);
    EXPECT_EQ(r.total_payments, 1066186 + 12 * 1500);
    EXPECT_EQ(r.range_interest, 66186);

    LoanTerms plan = savings('E', 100000, 10000, 12);
    plan.escrow = 500;
    plan.payment = 10500;
    const LoanResults q = walk_schedule(plan);
    EXPECT_EQ(q.future_value, 229523);
    EXPECT_EQ(q.present_value, 216189);
}

// Without extras the number of payments made is the loan's.
TEST(Schedule, WalkSchedulePaymentsMadeWithoutExtras) {
    LoanTerms s = loan('S', 1, 12);
    const LoanResults r = walk_schedule(s);
    EXPECT_EQ(r.payments_made, 12);
    EXPECT_EQ(r.interest_saved, 0);
}

// A payment larger than the loan needs, 1,000.00 at 1 % a period with 12
// payments given, worked by hand (each interest 1 % of the balance, to the
// cent; the loan ends in the period whose balance and interest are within
// the payment, which pays exactly that):
//   300.00    10.00 -> 710.00; 7.10 -> 417.10; 4.17 -> 121.27; then 121.27 +
//             1.21 = 122.48 is paid. Interest 22.48, payments 1,022.48.
//   Rule 78   the same 22.48 over those 4 periods, 4/10 3/10 2/10 1/10 of it:
//             8.99 -> 708.99; 6.74 -> 415.73; 4.50 -> 120.23; 120.23 + 2.25.
//   1,009.99  10.00 -> 0.01; then 0.01 and no interest on it is paid.
//   Rule 78   the 10.00 over 2 periods, 2/3 and 1/3: 1,000.00 + 6.67 owed in
//             period 1 is within the payment, which pays it; the 3.33 not
//             yet earned is not charged.
//   2,000.00  1,000.00 + 10.00 paid in period 1.
//   0 %       300.00 -> 700.00, 400.00, 100.00; then 100.00 is paid.
TEST(Schedule, WalkSchedulePaymentThatRepaysSoonerEndsTheLoan) {
    const struct {
        const char* name;
        char type;
        int64_t payment;
        double rate;  // a period
        std::vector<int64_t> interest, paid, balance;
    } cases[] = {
        {"standard", 'S', 30000, 0.01, {1000, 710, 417, 121}, {30000, 30000, 30000, 12248}, {71000, 41710, 12127, 0}},
        {"Rule of 78's", '7', 30000, 0.01, {899, 674, 450, 225}, {30000, 30000, 30000, 12248},
         {70899, 41573, 12023, 0}},
        {"a cent left, standard", 'S', 100999, 0.01, {1000, 0}, {100999, 1}, {1, 0}},
        {"a cent left, Rule of 78's", '7', 100999, 0.01, {667}, {100667}, {0}},
        {"in one period", 'S', 200000, 0.01, {1000}, {101000}, {0}},
        {"in one period, Rule of 78's", '7', 200000, 0.01, {1000}, {101000}, {0}},
        {"no interest", 'S', 30000, 0.0, {0, 0, 0, 0}, {30000, 30000, 30000, 10000}, {70000, 40000, 10000, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoanTerms s = loan(c.type, 1, 12);
        s.principal = 100000;
        s.net_payment = s.payment = c.payment;
        s.periodic_rate = c.rate;
        const LoanResults r = walk_schedule(s, Recorder::sink());
        const std::size_t n = c.interest.size();
        ASSERT_EQ(Recorder::lines.size(), n);
        for (std::size_t k = 0; k < n; ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_EQ(Recorder::lines[k].interest, c.interest[k]);
            EXPECT_EQ(Recorder::lines[k].payment, c.paid[k]);
            EXPECT_EQ(Recorder::lines[k].balance, c.balance[k]);
        }
        const int64_t paid = std::accumulate(c.paid.begin(), c.paid.end(), int64_t{0});
        EXPECT_EQ(r.payments_made, static_cast<int32_t>(n));
        EXPECT_EQ(r.period_thru, static_cast<int32_t>(n));
        EXPECT_EQ(s.num_payments, 12);  // as given; the entry screen writes the payments made back
        EXPECT_EQ(r.range_interest, std::accumulate(c.interest.begin(), c.interest.end(), int64_t{0}));
        EXPECT_EQ(r.range_principal, 100000);
        EXPECT_EQ(r.range_balance, 0);
        EXPECT_EQ(r.last_payment, c.paid.back());
        EXPECT_EQ(r.total_payments, paid);
        EXPECT_TRUE(repaid_early(s, r));
    }
}

// The loan above at 300.00 with 100.00 more in period 1: 10.00 -> 610.00;
// 6.10 -> 316.10; 3.16 -> 19.26; then 19.26 + 0.19 = 19.45 is paid, in the
// same 4 periods as without the extra, and 22.48 - 19.45 = 3.03 saved.
TEST(Schedule, WalkScheduleExtraPaymentsSaveAgainstTheLoanTheyShorten) {
    const ExtraPayments extras = {{10000, 1, 1}};
    LoanTerms s = loan('S', 1, 12);
    s.principal = 100000;
    s.net_payment = s.payment = 30000;
    s.extras = extras;
    const LoanResults r = walk_schedule(s);
    EXPECT_EQ(r.payments_made, 4);
    EXPECT_EQ(r.payments_without_extras, 4);
    EXPECT_EQ(r.interest_saved, 303);
    EXPECT_EQ(r.last_payment, 1945);
    EXPECT_EQ(r.total_payments, 101945);
}

// Any four values, in either mode, type of payment or interest, and reach:
// no balance, interest, payment or total comes out below zero, and a loan
// ends with nothing owed, all its principal repaid. Values the solver or
// the fee check refuses are skipped; enough are walked.
TEST(Schedule, WalkScheduleNoFigureBelowZeroWhateverIsGiven) {
    std::mt19937_64 random(20270103);
    const auto uniform = [&random](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(random);
    };
    // Spread over the orders of magnitude from 1 to 10^digits.
    const auto amount = [&](int digits) {
        return static_cast<int64_t>(std::pow(10.0, std::uniform_real_distribution<double>(0, digits)(random)));
    };
    const int32_t per_year[] = {1, 4, 12, 26, 52, 365};
    const char types[] = {'S', '7', 'B', 'E'};
    int walked = 0, sooner = 0, refused = 0;
    for (int t = 0; t < 20000; ++t) {
        const char type = types[uniform(0, 3)];
        const bool loan_mode = type == 'S' || type == '7';
        const bool wide = uniform(0, 1) == 1;  // the command line's reach, else the screen's
        LoanTerms s;
        s.kind = loan_mode ? PlanKind::loan : PlanKind::savings;
        s.type = static_cast<PlanType>(type);
        if (wide) s.reach = EXACT_REACH;
        s.rate_given = true;
        s.principal = amount(9);
        s.payment = amount(9);
        s.escrow = uniform(0, 3) == 0 ? amount(6) : 0;
        s.net_payment = s.payment - s.escrow;
        s.num_payments = static_cast<int32_t>(uniform(1, 480));
        s.annual_rate = (wide && uniform(0, 9) == 0) ? 0.0 : static_cast<double>(uniform(1, 999999)) / 10000;
        s.periods_per_year = per_year[uniform(0, 5)];
        s.period_from = 1;
        s.period_thru = PERIODS_MAX;
        const std::string trace = std::string(1, type) + " " + std::to_string(s.principal) + " " +
                                  std::to_string(s.payment) + " " + std::to_string(s.escrow) + " " +
                                  std::to_string(s.num_payments) + " " + std::to_string(s.annual_rate) + " /" +
                                  std::to_string(s.periods_per_year) + (wide ? " wide" : "");
        SCOPED_TRACE(trace);
        if (solve_terms(s) != SolveFault::none) {
            ++refused;
            continue;
        }
        const LoanResults r = walk_schedule(s, Recorder::sink());
        const auto sound = [](int64_t v) { return v >= 0 || money_overflowed(v); };
        bool overflowed = false;
        int64_t paid = 0;
        for (const Line& line : Recorder::lines) {
            ASSERT_TRUE(sound(line.payment) && sound(line.interest) && sound(line.balance)) << "period " << line.period;
            overflowed = overflowed || money_overflowed(line.balance) || money_overflowed(line.payment);
            paid = money_add(paid, line.payment);
        }
        for (const int64_t v : {r.range_interest, r.range_balance, r.last_payment, r.total_payments}) {
            ASSERT_TRUE(sound(v)) << v;
            overflowed = overflowed || money_overflowed(v);
        }
        ++walked;
        if (!loan_mode) {
            ASSERT_TRUE(sound(r.range_principal));  // the deposits
            continue;
        }
        ASSERT_GE(r.payments_made, 1);
        ASSERT_LE(r.payments_made, s.num_payments);
        ASSERT_EQ(Recorder::lines.size(), static_cast<std::size_t>(r.payments_made));
        if (overflowed) continue;
        EXPECT_EQ(Recorder::lines.back().balance, 0);
        EXPECT_EQ(r.range_principal, s.principal);
        if (r.payments_made < s.num_payments) {
            ++sooner;
            EXPECT_LE(Recorder::lines.back().payment, s.net_payment);
        }
        // Rule of 78's keeps the standard total, which its rounded shares of
        // the interest may miss by a few cents.
        if (type == 'S') {
            EXPECT_EQ(money_add(paid, money_mul(s.escrow, r.payments_made)), r.total_payments);
        }
    }
    EXPECT_GT(walked, 15000);
    EXPECT_GT(sooner, 4000);
    EXPECT_GT(refused, 1000);
}

}  // namespace
