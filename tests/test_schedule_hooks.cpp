#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc/busy_text.h"
#include "calc/schedule_hooks.h"
#include "calc/state.h"

namespace {

struct Line {
    int32_t period;
    int64_t balance, payment, interest;
    int32_t period_in_year;
};

// Records what the walk hands to the report; stops after stop_after lines.
// Like the report, it sums each year's interest up to the year's last
// period.
struct Recorder {
    static inline std::vector<Line> lines;
    static inline size_t stop_after = SIZE_MAX;
    static inline bool accept = true;
    static inline int ended = 0;
    static inline std::vector<int64_t> year_interest;
    static inline int64_t interest_so_far = 0;

    static ScheduleHooks hooks() {
        lines.clear();
        year_interest.clear();
        interest_so_far = 0;
        stop_after = SIZE_MAX;
        accept = true;
        ended = 0;
        ScheduleHooks h;
        h.begin_print = [](CalcState&) { return accept; };
        h.print_row = [](const ScheduleRow& row, const LoanResults&) {
            lines.push_back({row.period, row.balance, row.payment, row.interest, row.period_in_year});
            interest_so_far += row.interest;
            if (row.period_in_year >= 12) {
                year_interest.push_back(interest_so_far);
                interest_so_far = 0;
            }
            return lines.size() < stop_after;
        };
        h.end_print = [] { ++ended; };
        return h;
    }
};

// 10,000.00 at 1 % a month over 12 months: 888.49 a payment.
LoanTerms loan(int32_t from, int32_t thru) {
    LoanTerms t;
    t.principal = 1000000;
    t.net_payment = t.payment = 88849;
    t.num_payments = 12;
    t.annual_rate = 12.0;
    t.periodic_rate = 0.01;
    t.periods_per_year = 12;
    t.period_from = from;
    t.period_thru = thru;
    return t;
}

// The record the report reads, as a compute leaves it.
CalcState record_of(const LoanTerms& t) {
    CalcState s;
    calc_init(s, MODE_LOAN);
    s.type_code[0] = 'S';
    s.terms.num_payments = t.num_payments;
    s.terms.periods_per_year = t.periods_per_year;
    s.terms.period_from = t.period_from;
    s.terms.period_thru = t.period_thru;
    std::memcpy(s.first_year_periods_text, " 12", 3);
    return s;
}

TEST(ComputeTotals, PrintsEachPeriodOfTheRangeThenEnds) {
    const LoanTerms t = loan(1, 12);
    CalcState s = record_of(t);
    LoanResults w;
    ASSERT_EQ(compute_totals(s, t, w, true, Recorder::hooks()), 0);
    ASSERT_EQ(Recorder::lines.size(), 12u);
    EXPECT_EQ(Recorder::lines[0].interest, 10000);
    EXPECT_EQ(Recorder::lines[0].balance, 921151);
    EXPECT_EQ(Recorder::lines[11].payment, 88847);
    EXPECT_EQ(w.total_interest, 66186);
    EXPECT_EQ(s.results.total_payments, 1066186);
    EXPECT_EQ(s.results.range_interest, 66186);
    EXPECT_EQ(Recorder::ended, 1);
}

TEST(ComputeTotals, FirstYearPeriodsSetThePeriodInYear) {
    const struct {
        const char* text;
        int32_t first;
    } cases[] = {{"  3", 10}, {" 12", 1}, {"  0", 1}, {" 13", 1}, {"___", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const LoanTerms t = loan(1, 12);
    CalcState s = record_of(t);
        std::memcpy(s.first_year_periods_text, c.text, 3);
        LoanResults w;
        compute_totals(s, t, w, true, Recorder::hooks());
        ASSERT_FALSE(Recorder::lines.empty());
        EXPECT_EQ(Recorder::lines[0].period_in_year, c.first);
    }
}

// The counter runs on from the year's start through periods not printed,
// for the report to carry into its year; each year's interest is that of
// its printed periods.
TEST(ComputeTotals, ReportCountersFollowTheRange) {
    const LoanTerms t = loan(4, 12);
    CalcState s = record_of(t);
    std::memcpy(s.first_year_periods_text, "  6", 3);
    LoanResults w;
    compute_totals(s, t, w, true, Recorder::hooks());
    ASSERT_EQ(Recorder::lines.size(), 9u);
    EXPECT_EQ(Recorder::lines[0].period_in_year, 10);  // 6 + 4: periods 1-6 in the first year
    EXPECT_EQ(Recorder::lines[2].period_in_year, 12);
    EXPECT_EQ(Recorder::lines[3].period_in_year, 1);
    // Periods 4-6 (interest 76.11, 67.98, 59.78) close the first year.
    ASSERT_FALSE(Recorder::year_interest.empty());
    EXPECT_EQ(Recorder::year_interest[0], 7611 + 6798 + 5978);
}

TEST(ComputeTotals, CancelledPrintChangesNothing) {
    const LoanTerms t = loan(1, 12);
    CalcState s = record_of(t);
    s.results.range_interest = s.results.total_payments = s.results.last_payment = 4242;
    LoanResults w;
    ScheduleHooks hooks = Recorder::hooks();
    Recorder::accept = false;
    EXPECT_EQ(compute_totals(s, t, w, true, hooks), 1);
    EXPECT_EQ(s.results.range_interest, 4242);
    EXPECT_EQ(s.results.total_payments, 4242);
    EXPECT_EQ(s.results.last_payment, 4242);
    EXPECT_TRUE(Recorder::lines.empty());
    EXPECT_EQ(Recorder::ended, 0);
}

TEST(ComputeTotals, PrintingStoppedEndsTheWalk) {
    const LoanTerms t = loan(1, 12);
    CalcState s = record_of(t);
    LoanResults w;
    ScheduleHooks hooks = Recorder::hooks();
    Recorder::stop_after = 3;
    compute_totals(s, t, w, true, hooks);
    EXPECT_EQ(Recorder::lines.size(), 3u);
    EXPECT_EQ(s.results.range_interest, 10000 + 9212 + 8415);
    EXPECT_EQ(s.results.range_balance, 761080);
    EXPECT_EQ(s.results.last_payment, 0);
    EXPECT_EQ(s.results.total_payments, 1066186);
    EXPECT_EQ(Recorder::ended, 1);
}

TEST(ComputeTotals, BusyTextsOnlyWhenNotPrinting) {
    static std::vector<std::string> shown;
    calc_busy_text = [](const char* text) { shown.push_back(text); };
    const LoanTerms t = loan(1, 12);
    CalcState s = record_of(t);
    LoanResults w;
    shown.clear();
    compute_totals(s, t, w, false);
    const std::vector<std::string> expected = {"Computing Total Interest...", "Computing Current Period..."};
    EXPECT_EQ(shown, expected);
    shown.clear();
    compute_totals(s, t, w, true, Recorder::hooks());
    EXPECT_TRUE(shown.empty());
    calc_busy_text = nullptr;
}

// The report reads the range as cut to the payments a larger payment makes.
TEST(ComputeTotals, PrintedRowsSeeTheCutRange) {
    LoanTerms t = loan(1, 12);
    t.net_payment = t.payment = 300000;
    CalcState s = record_of(t);
    static std::vector<int32_t> thru_seen;
    thru_seen.clear();
    ScheduleHooks hooks = Recorder::hooks();
    hooks.begin_print = [&s](CalcState&) {
        thru_seen.push_back(s.terms.period_thru);
        return true;
    };
    hooks.print_row = [](const ScheduleRow&, const LoanResults& so_far) {
        thru_seen.push_back(so_far.period_thru);
        return true;
    };
    LoanResults w;
    ASSERT_EQ(compute_totals(s, t, w, true, hooks), 0);
    // 10,000.00 at 1 % with 3,000.00 a period ends in period 4.
    const std::vector<int32_t> expected = {12, 4, 4, 4, 4};
    EXPECT_EQ(thru_seen, expected);
    EXPECT_EQ(s.results.payments_made, 4);
}

}  // namespace
