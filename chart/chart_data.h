// The figures a chart of a loan or a savings plan draws: the balance over
// the whole term, the same for the plain terms beside it, each year's
// interest and principal, and round figures for an axis. Plain records
// and free functions over the loan engine; no screen, no texts beyond
// the title.
//
// The chart library's conventions, in every header of this folder:
// - Money in cents as the loan engine keeps it; MONEY_OVERFLOW (loan/money.h)
//   stays MONEY_OVERFLOW and is drawn as nothing, never as a wrapped figure.
// - Nothing here fails: terms the solver could not complete give a chart
//   with an opening balance and no periods.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loan/schedule.h"
#include "loan/terms.h"

// One year of the walk: the periods it holds and its sums.
struct YearBar {
    int32_t year;
    int32_t first_period, last_period;
    int64_t interest;
    int64_t principal;  // loan: what the year repaid, extras included; savings: the deposits
    int64_t balance;    // after the year's last period
};

struct ChartData {
    PlanKind kind = PlanKind::loan;
    // The opening balance, then the balance after each period walked.
    std::vector<int64_t> balance;
    // The same for the terms without extra payments, rate changes and
    // shape, when the terms have any of those; else empty.
    std::vector<int64_t> baseline;
    std::vector<YearBar> years;
    // The periods with which the rate changed, in order.
    std::vector<int32_t> rate_changes;
    // The last period walked (a loan's payoff), and the baseline's (0
    // without a baseline).
    int32_t payoff_period = 0;
    int32_t baseline_payoff_period = 0;
};

// Walks the whole term of terms as solve_terms completed them, whatever
// their range.
ChartData chart_data(const LoanTerms& terms);

// The terms the baseline walks: without extras and shape, at the first
// rate, the payment worked out again when the shape had set it. Whether
// there is a baseline at all: has_baseline.
bool has_baseline(const LoanTerms& terms);
LoanTerms baseline_terms(const LoanTerms& terms);

// Round figures for an axis from 0: a step of 1, 2, 2.5 or 5 times a power
// of ten whole currency units (2.5 only from 25 units up, so each figure
// is whole units), the smallest that reaches top in at most most - 1
// steps; values from 0 to the first at or above top. most below 2 counts
// as 2; a top of 0 or less as one unit.
struct AxisTicks {
    int64_t step;
    std::vector<int64_t> values;
};
AxisTicks round_ticks(int64_t top, int most);

// Cents as a figure with thousands separated by commas and two decimals
// ("1,234.56", "-0.05"); asterisks for MONEY_OVERFLOW.
std::string chart_money(int64_t cents);

// A round axis figure, short: whole units without decimals, thousands as
// k and millions as M with up to two decimals where those are exact
// ("250", "2.5k", "1.25k", "1M"; 1,234 stays "1234").
std::string axis_money(int64_t cents);

// A one-line title of the terms in plain ASCII, e.g.
// "Loan 1,200.00 at 12% | 12 payments, 12 a year | payment 106.62".
std::string chart_title(const LoanTerms& terms, const LoanResults& results);

// Two plans on one time line, for a comparison: A from its start, B from
// after A's period b_start on (a refinance of A after that period; 0 when
// both start together). Time runs in A's periods; one of B's periods takes
// b_period of them, by the two plans' periods a year.
struct PairChartData {
    ChartData a, b;
    int32_t b_start = 0;
    double b_period = 1;
};

// The two walks. B's years are numbered on from A's period b_start when
// B starts later, so that both count the same calendar.
PairChartData pair_chart_data(const LoanTerms& a, const LoanTerms& b, int32_t b_start);

// The time, in A's periods, at which the later of the two ends.
double pair_span(const PairChartData& data);

// A plan's line in a comparison's legend, plain ASCII, e.g.
// "Loan 1,200.00 at 12% | 12 payments of 106.62"; with_periods adds the
// periods a year ("| 12 a year") for plans that differ in them.
std::string plan_legend(const LoanTerms& terms, const LoanResults& results, bool with_periods);
