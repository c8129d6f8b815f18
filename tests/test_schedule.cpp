#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc/busy_text.h"
#include "calc/schedule.h"
#include "calc/state.h"

namespace {

struct Line {
    int32_t period;
    int64_t balance, payment, interest;
    int32_t period_in_year;
};

// Records what the engine hands to the report; stops after stop_after lines.
struct Recorder {
    static inline std::vector<Line> lines;
    static inline size_t stop_after = SIZE_MAX;
    static inline bool accept = true;
    static inline int ended = 0;

    static ScheduleHooks hooks() {
        lines.clear();
        stop_after = SIZE_MAX;
        accept = true;
        ended = 0;
        ScheduleHooks h;
        h.begin_print = [](CalcState&, ScheduleWork&) { return accept; };
        h.print_line = [](ScheduleWork& w, int32_t k, int64_t balance, int64_t pay, int64_t interest) {
            lines.push_back({k, balance, pay, interest, w.period_in_year});
            return lines.size() < stop_after;
        };
        h.end_print = [](ScheduleWork&) { ++ended; };
        return h;
    }
};

CalcState loan(char type, int32_t from, int32_t thru) {
    CalcState s;
    calc_init(s, MODE_LOAN);
    s.type_code[0] = type;
    s.principal = 1000000;
    s.net_payment = s.payment = 88849;
    s.num_payments = 12;
    s.annual_rate = 12.0;
    s.periodic_rate = 0.01;
    s.periods_per_year = 12;
    s.period_from = from;
    s.period_thru = thru;
    std::memcpy(s.first_year_periods_text, " 12", 3);
    return s;
}

CalcState savings(char type, int32_t start, int32_t deposit, int32_t n) {
    CalcState s;
    calc_init(s, MODE_SAVINGS);
    s.type_code[0] = type;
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

TEST(ComputeTotals, StandardLoanPeriodByPeriod) {
    const int64_t interest[] = {10000, 9212, 8415, 7611, 6798, 5978, 5149, 4312, 3467, 2613, 1751, 880};
    const int64_t balance[] = {921151, 841514, 761080, 679842, 597791, 514920,
                               431220, 346683, 261301, 175065, 87967, 0};
    CalcState s = loan('S', 1, 12);
    ScheduleWork w;
    const ScheduleHooks hooks = Recorder::hooks();
    ASSERT_EQ(compute_totals(s, w, true, hooks), 0);
    ASSERT_EQ(Recorder::lines.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(Recorder::lines[k].period, k + 1);
        EXPECT_EQ(Recorder::lines[k].interest, interest[k]);
        EXPECT_EQ(Recorder::lines[k].balance, balance[k]);
        EXPECT_EQ(Recorder::lines[k].payment, k < 11 ? 88849 : 88847);
    }
    EXPECT_EQ(w.total_interest, 66186);
    EXPECT_EQ(s.total_payments, 1066186);
    EXPECT_EQ(s.last_payment, 88847);
    EXPECT_EQ(s.range_principal, 1000000);
    EXPECT_EQ(s.range_interest, 66186);
    EXPECT_EQ(s.range_balance, 0);
    EXPECT_EQ(s.future_value, 0);
    EXPECT_EQ(Recorder::ended, 1);
}

struct RangeCase {
    const char* name;
    char type;
    int32_t from, thru;
    int64_t range_interest, range_principal, range_balance, last_payment;
};

TEST(ComputeTotals, LoanRanges) {
    const RangeCase cases[] = {
        {"standard 4 to 6", 'S', 4, 6, 20387, 246160, 514920, 88847},
        {"standard 1 to 12", 'S', 1, 12, 66186, 1000000, 0, 88847},
        {"standard 12 to 12", 'S', 12, 12, 880, 87967, 0, 88847},
        {"rule of 78's 1 to 1", '7', 1, 1, 10182, 78667, 921333, 88847},
        {"rule of 78's 1 to 12", '7', 1, 12, 66186, 1000000, 0, 88847},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState s = loan(c.type, c.from, c.thru);
        ScheduleWork w;
        ASSERT_EQ(compute_totals(s, w, false), 0);
        EXPECT_EQ(s.range_interest, c.range_interest);
        EXPECT_EQ(s.range_principal, c.range_principal);
        EXPECT_EQ(s.range_balance, c.range_balance);
        EXPECT_EQ(s.last_payment, c.last_payment);
        EXPECT_EQ(s.total_payments, 1066186);
    }
}

TEST(ComputeTotals, RuleOf78sSpreadsTheStandardTotal) {
    const int64_t interest[] = {10182, 9334, 8485, 7637, 6788, 5940, 5091, 4243, 3394, 2546, 1697, 849};
    CalcState s = loan('7', 1, 12);
    ScheduleWork w;
    ASSERT_EQ(compute_totals(s, w, true, Recorder::hooks()), 0);
    ASSERT_EQ(Recorder::lines.size(), 12u);
    int64_t sum = 0;
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(Recorder::lines[k].interest, interest[k]);
        sum += Recorder::lines[k].interest;
    }
    EXPECT_EQ(sum, 66186);
    EXPECT_EQ(Recorder::lines[0].balance, 921333);
    EXPECT_EQ(w.period_number_sum, 78);
}

TEST(ComputeTotals, RuleOf78sDivisorFor360Payments) {
    // 10,000.00 at 8.25 % over 360 months: PMT gives 75.13 (the 888.49 of
    // the 12-month loan would repay it in 12 periods, and so have 1 + ... + 12).
    CalcState s = loan('7', 1, 1);
    s.num_payments = 360;
    s.periodic_rate = 0.0825 / 12;
    s.net_payment = s.payment = 7513;
    ScheduleWork w;
    compute_totals(s, w, false);
    EXPECT_EQ(w.period_number_sum, 64980);
    EXPECT_EQ(rule78_interest(1, 360, 6000000, 64980), 33241);
    EXPECT_EQ(rule78_interest(360, 360, 6000000, 64980), 92);
}

struct SavingsCase {
    const char* name;
    char type;
    int64_t first_interest, first_balance, future_value, present_value, range_interest, range_deposits;
};

TEST(ComputeTotals, Savings) {
    const SavingsCase cases[] = {
        {"end of period", 'E', 500, 110500, 229523, 216189, 9523, 120000},
        {"beginning of period", 'B', 550, 110550, 230140, 216770, 10140, 120000},
    };
    for (const SavingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState s = savings(c.type, 100000, 10000, 12);
        ScheduleWork w;
        ASSERT_EQ(compute_totals(s, w, true, Recorder::hooks()), 0);
        ASSERT_EQ(Recorder::lines.size(), 12u);
        EXPECT_EQ(Recorder::lines[0].interest, c.first_interest);
        EXPECT_EQ(Recorder::lines[0].balance, c.first_balance);
        EXPECT_EQ(s.future_value, c.future_value);
        EXPECT_EQ(s.range_balance, c.future_value);
        EXPECT_EQ(s.present_value, c.present_value);
        EXPECT_EQ(s.range_interest, c.range_interest);
        EXPECT_EQ(s.range_principal, c.range_deposits);
    }
}

TEST(ComputeTotals, SavingsWithoutDeposits) {
    CalcState s = savings('E', 100000, 10000, 0);
    s.range_balance = 4242;  // left by an earlier compute
    ScheduleWork w;
    compute_totals(s, w, false);
    EXPECT_EQ(s.range_balance, 100000);
    EXPECT_EQ(s.future_value, 100000);
    EXPECT_EQ(s.present_value, 100000);
    EXPECT_EQ(s.range_interest, 0);

    CalcState idle = savings('E', 100000, 0, 12);
    compute_totals(idle, w, false);
    EXPECT_EQ(idle.present_value, 100000);
}

TEST(ComputeTotals, FirstYearPeriodsSetThePeriodInYear) {
    const struct {
        const char* text;
        int32_t first;
    } cases[] = {{"  3", 10}, {" 12", 1}, {"  0", 1}, {" 13", 1}, {"___", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CalcState s = loan('S', 1, 12);
        std::memcpy(s.first_year_periods_text, c.text, 3);
        ScheduleWork w;
        compute_totals(s, w, true, Recorder::hooks());
        ASSERT_FALSE(Recorder::lines.empty());
        EXPECT_EQ(Recorder::lines[0].period_in_year, c.first);
    }
}

TEST(ComputeTotals, CancelledPrintChangesNothing) {
    CalcState s = loan('S', 1, 12);
    s.range_interest = s.total_payments = s.last_payment = 4242;
    ScheduleWork w;
    ScheduleHooks hooks = Recorder::hooks();
    Recorder::accept = false;
    EXPECT_EQ(compute_totals(s, w, true, hooks), 1);
    EXPECT_EQ(s.range_interest, 4242);
    EXPECT_EQ(s.total_payments, 4242);
    EXPECT_EQ(s.last_payment, 4242);
    EXPECT_TRUE(Recorder::lines.empty());
    EXPECT_EQ(Recorder::ended, 0);
}

TEST(ComputeTotals, PrintingStoppedEndsTheWalk) {
    CalcState s = loan('S', 1, 12);
    ScheduleWork w;
    ScheduleHooks hooks = Recorder::hooks();
    Recorder::stop_after = 3;
    compute_totals(s, w, true, hooks);
    EXPECT_EQ(Recorder::lines.size(), 3u);
    EXPECT_EQ(s.range_interest, 10000 + 9212 + 8415);
    EXPECT_EQ(s.range_balance, 761080);
    EXPECT_EQ(s.last_payment, 0);
    EXPECT_EQ(s.total_payments, 1066186);
    EXPECT_EQ(Recorder::ended, 1);
}

TEST(ComputeTotals, BusyTextsOnlyWhenNotPrinting) {
    static std::vector<std::string> shown;
    calc_busy_text = [](const char* text) { shown.push_back(text); };
    CalcState s = loan('S', 1, 12);
    ScheduleWork w;
    shown.clear();
    compute_totals(s, w, false);
    const std::vector<std::string> expected = {"Computing Total Interest...", "Computing Current Period..."};
    EXPECT_EQ(shown, expected);
    shown.clear();
    compute_totals(s, w, true, Recorder::hooks());
    EXPECT_TRUE(shown.empty());
    calc_busy_text = nullptr;
}

// Sums beyond 32 bits are carried wide and flagged once out of reach.
TEST(ComputeTotals, TotalsBeyondThirtyTwoBitsStayExact) {
    CalcState s = loan('S', 1, 360);
    s.principal = 2000000000;
    s.num_payments = 360;
    s.periodic_rate = 0.01;
    s.net_payment = 20572250;
    ScheduleWork w;
    compute_totals(s, w, false);
    EXPECT_GT(s.total_payments, int64_t{INT32_MAX});
    EXPECT_EQ(s.total_payments, s.principal + w.total_interest);
    EXPECT_EQ(s.range_principal, 2000000000);
    EXPECT_EQ(s.range_interest, w.total_interest);
}

TEST(ComputeTotals, RunawayBalanceBecomesOverflowWithoutWrapping) {
    CalcState s = savings('B', 2000000000, 2000000000, 999);
    s.periodic_rate = 99999.0 / 1200;
    ScheduleWork w;
    compute_totals(s, w, false);
    EXPECT_EQ(s.future_value, MONEY_OVERFLOW);
    EXPECT_EQ(s.range_interest, MONEY_OVERFLOW);
    EXPECT_EQ(s.range_balance, MONEY_OVERFLOW);
    EXPECT_EQ(s.range_principal, int64_t{2000000000} * 999);
}

TEST(Rule78Interest, OverflowIsSticky) {
    EXPECT_EQ(rule78_interest(1, 12, MONEY_OVERFLOW, 78), MONEY_OVERFLOW);
}

// 1,000.00 at 1 % a period in 6 payments of 172.55, with 200.00 more in
// periods 2 and 3: the loan ends in period 4 with what is left.
TEST(ComputeTotals, ExtraPaymentsEndTheLoanEarly) {
    const ExtraPayments extras = {{20000, 2, 3}};
    CalcState s = loan('S', 1, 6);
    s.principal = 100000;
    s.net_payment = s.payment = 17255;
    s.num_payments = 6;
    s.extras = &extras;
    ScheduleWork w;
    ASSERT_EQ(compute_totals(s, w, true, Recorder::hooks()), 0);
    const int64_t balance[] = {83745, 47327, 10545, 0};
    const int64_t payment[] = {17255, 17255, 17255, 10650};
    ASSERT_EQ(Recorder::lines.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(Recorder::lines[k].balance, balance[k]);
        EXPECT_EQ(Recorder::lines[k].payment, payment[k]);
    }
    EXPECT_EQ(s.payments_made, 4);
    EXPECT_EQ(s.period_thru, 4);
    EXPECT_EQ(s.range_interest, 2415);
    EXPECT_EQ(s.interest_saved, 3528 - 2415);
    EXPECT_EQ(s.range_principal, 100000);
    EXPECT_EQ(s.total_payments, 102415);
    EXPECT_EQ(s.last_payment, 10650);
}

// Extras that leave a balance after the last period: it is added to the
// last payment as without them; an extra never pays more than is owed.
TEST(ComputeTotals, ExtraPaymentsCutAndLastAdjusted) {
    const ExtraPayments small = {{100, 12, 12}};
    CalcState s = loan('S', 1, 12);
    s.net_payment = s.payment = 80000;  // short of the 888.49 the loan needs
    s.extras = &small;
    ScheduleWork w;
    compute_totals(s, w, false);
    EXPECT_EQ(s.payments_made, 12);
    EXPECT_GT(s.last_payment, 80000);
    EXPECT_EQ(s.range_principal, 1000000);

    const ExtraPayments huge = {{100000000, 1, 1}};
    CalcState t = loan('S', 1, 12);
    t.extras = &huge;
    compute_totals(t, w, false);
    EXPECT_EQ(t.payments_made, 1);
    EXPECT_EQ(t.last_payment, 1010000);  // the balance and its interest, no more
    EXPECT_EQ(t.total_payments, 1010000);
}

// Without extras the number of payments made is the loan's.
TEST(ComputeTotals, PaymentsMadeWithoutExtras) {
    CalcState s = loan('S', 1, 12);
    ScheduleWork w;
    compute_totals(s, w, false);
    EXPECT_EQ(s.payments_made, 12);
    EXPECT_EQ(s.interest_saved, 0);
}

}  // namespace
