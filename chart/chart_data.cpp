/*
 * Walks a plan's schedule once to collect the balance after each row, the sums of each year and
 * the periods with a rate change, and for a loan with extras or a shape walks it a second time
 * without them as the baseline. A comparison does this for two plans, the second with its first
 * year moved to where it starts on the first one's time line. The remaining functions choose axis
 * steps and turn figures into short texts. No state is kept between calls.
 */
#include "chart/chart_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>

#include "chart/markup_text.h"
#include "loan/rate_plan.h"
#include "loan/solve.h"

namespace {

// The terms with their range opened to the whole term: a loan's walk cuts
// it to the periods the loan takes (a payment kept through rate changes
// may take more than num_payments), a savings plan's does not.
LoanTerms whole_term(LoanTerms t) {
    t.period_from = 1;
    t.period_thru = is_loan(t) ? PERIODS_MAX : std::max(t.num_payments, 1);
    return t;
}

struct Walked {
    std::vector<int64_t> balance;
    std::vector<YearBar> years;
    std::vector<int32_t> rate_changes;
    int32_t last = 0;
};

// Terms with no payments give the opening balance alone, with no years and last at 0. Otherwise
// balance has one entry more than the rows walked.
Walked walk_whole(const LoanTerms& terms) {
    Walked w;
    const bool loan = is_loan(terms);
    w.balance.push_back(terms.principal);
    if (terms.num_payments < 1) return w;
    walk_schedule(whole_term(terms), [&w, loan](const ScheduleRow& row, const LoanResults&) {
        w.balance.push_back(row.balance);
        if (row.rate_changed) w.rate_changes.push_back(row.period);
        // A bar opens whenever the year differs from the last bar's, so rows must come in year
        // order; a year's later rows only move last_period on and add to the sums.
        if (w.years.empty() || w.years.back().year != row.year)
            w.years.push_back({row.year, row.period, row.period, 0, 0, row.balance});
        YearBar& y = w.years.back();
        y.last_period = row.period;
        y.interest = money_add(y.interest, row.interest);
        // A savings row's deposits: its payment and any extra one.
        y.principal = money_add(y.principal, loan ? row.principal : money_add(row.payment, row.extra));
        y.balance = row.balance;
        w.last = row.period;
        return true;
    });
    return w;
}

// Whether the shape sets a payment other than the level one over the term.
bool shape_sets_payment(const LoanShape& s) {
    return s.interest_only > 0 || s.amortize_over > 0 || s.has_balloon;
}

}  // namespace

bool has_baseline(const LoanTerms& terms) {
    return is_loan(terms) && (walks_extras(terms) || is_shaped(terms));
}

LoanTerms baseline_terms(const LoanTerms& terms) {
    LoanTerms t = terms;
    t.extras.clear();
    // Without a shape only the extras go; the payment stays as it was and nothing is solved again.
    if (!is_shaped(terms)) return t;
    t.annual_rate = first_rate(terms);
    t.rate_given = true;
    t.shape = LoanShape{};
    if (shape_sets_payment(terms.shape)) {
        // Solved on a copy, with the payment at 0 to have it worked out, so that a failed attempt
        // leaves t with its own payment for the solve below.
        LoanTerms level = t;
        level.payment = level.net_payment = 0;
        if (solve_terms(level) == SolveFault::none) return level;
    }
    solve_terms(t);
    return t;
}

ChartData chart_data(const LoanTerms& terms) {
    ChartData c;
    c.kind = terms.kind;
    Walked w = walk_whole(terms);
    c.balance = std::move(w.balance);
    c.years = std::move(w.years);
    c.rate_changes = std::move(w.rate_changes);
    c.payoff_period = w.last;
    if (has_baseline(terms)) {
        Walked b = walk_whole(baseline_terms(terms));
        c.baseline = std::move(b.balance);
        c.baseline_payoff_period = b.last;
    }
    return c;
}

// Tries the steps in rising order and takes the first that needs at most most - 1 of them. For a
// top of 123456 and most 6, a step of 20000 needs 7 and 25000 needs 5, so the values run 0, 25000,
// up to 125000.
AxisTicks round_ticks(int64_t top, int most) {
    constexpr int64_t UNIT = 100;
    most = std::max(most, 2);
    top = std::max<int64_t>(top, UNIT);
    // Steps in tenths of a unit times a power of ten, so that 2.5 is exact.
    static constexpr int64_t MANTISSAS[] = {10, 20, 25, 50};
    AxisTicks t{UNIT, {}};
    for (int64_t power = UNIT; power > 0 && power <= INT64_MAX / 100; power *= 10) {
        bool found = false;
        for (int64_t m : MANTISSAS) {
            // At the lowest power this step would be 250 cents, which is not a whole unit; from
            // the next power on it is 2500 cents and more.
            if (m == 25 && power < UNIT * 10) continue;
            const int64_t step = power / 10 * m;
            const int64_t steps = (top + step - 1) / step;
            if (steps <= most - 1) {
                t.step = step;
                found = true;
                break;
            }
        }
        if (found) break;
    }
    // As top is at least one unit here, the list has 0 and at least one value above it, so the
    // drawing can divide by the last.
    for (int64_t v = 0;; v += t.step) {
        t.values.push_back(v);
        if (v >= top) break;
    }
    return t;
}

std::string chart_money(int64_t cents) {
    if (money_overflowed(cents)) return "***";
    const bool negative = cents < 0;
    // Negated as unsigned, since the magnitude of the smallest int64_t does not fit the signed
    // type. The sign is written apart, or -5 cents would lose it: 5 / 100 is 0.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    char plain[32];
    std::snprintf(plain, sizeof plain, "%s%llu.%02u", negative ? "-" : "", static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned>(magnitude % 100));
    return grouped(plain);
}

std::string axis_money(int64_t cents) {
    if (money_overflowed(cents)) return "***";
    const int64_t units = cents / 100;
    if (cents % 100 != 0) return chart_money(cents);
    struct Scale {
        int64_t size;
        const char* suffix;
    };
    static constexpr Scale SCALES[] = {{1000000000, "G"}, {1000000, "M"}, {1000, "k"}};
    // Largest scale first. 1250 units are 125 hundredths of a thousand and give "1.25k"; 1234 is
    // no multiple of 10, fits no scale and is written out.
    for (const Scale& s : SCALES) {
        // Up to two decimals of the scale, as long as they are exact.
        if (std::llabs(units) < s.size || units % (s.size / 100) != 0) continue;
        const int64_t hundredths = std::llabs(units) / (s.size / 100);
        std::string text = (units < 0 ? "-" : "") + std::to_string(hundredths / 100);
        if (hundredths % 100 != 0) {
            char decimals[8];
            std::snprintf(decimals, sizeof decimals, ".%02d", static_cast<int>(hundredths % 100));
            text += decimals;
            if (text.back() == '0') text.pop_back();
        }
        return text + s.suffix;
    }
    return std::to_string(units);
}

namespace {

std::string rate_text(double rate) {
    char text[32];
    // Three decimals guarantee a point, at which the removal of zeros stops: "10.000" becomes
    // "10." and then "10", not "1".
    std::snprintf(text, sizeof text, "%.3f", rate);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The payments a loan took (those planned before a walk), a savings plan's
// deposits.
int32_t payments_of(const LoanTerms& t, const LoanResults& r) {
    return is_loan(t) && r.payments_made > 0 ? r.payments_made : t.num_payments;
}

// "Loan 1,200.00 at 12%", "Savings 1,000.00 at 4.25%".
std::string plan_head(const LoanTerms& t) {
    return (is_loan(t) ? "Loan " : "Savings ") + chart_money(t.principal) + " at " + rate_text(t.annual_rate) + "%";
}

}  // namespace

std::string chart_title(const LoanTerms& t, const LoanResults& r) {
    const bool loan = is_loan(t);
    std::string s = plan_head(t);
    s += " | " + std::to_string(payments_of(t, r)) + (loan ? " payments, " : " deposits, ");
    s += std::to_string(t.periods_per_year) + " a year";
    s += loan ? " | payment " : " | deposit ";
    s += chart_money(t.payment);
    return s;
}

PairChartData pair_chart_data(const LoanTerms& a, const LoanTerms& b, int32_t b_start) {
    PairChartData d;
    d.a = chart_data(a);
    d.b_start = std::max(b_start, 0);
    d.b_period = b.periods_per_year > 0 && a.periods_per_year > 0
                     ? static_cast<double>(a.periods_per_year) / b.periods_per_year
                     : 1.0;
    LoanTerms later = b;
    if (d.b_start > 0 && a.first_year != 0) {
        // B's first period follows A's period b_start: the year of A's next
        // period, and what is left of it in B's periods.
        for (const YearBar& y : d.a.years) {
            // Looks for the year holding A's period b_start + 1. When B starts after A's last
            // period no year does, and B keeps its own first year.
            if (d.b_start + 1 < y.first_period || d.b_start + 1 > y.last_period) continue;
            later.first_year = y.year;
            // With A monthly, a year ending at period 24 and b_start 18, 6 periods are left; for a
            // quarterly B b_period is 3, so 2 of its periods fall in that year. The clamp keeps at
            // least one.
            const double left = (y.last_period - d.b_start) / d.b_period;
            later.first_year_periods =
                std::clamp(static_cast<int32_t>(left + 0.5), 1, std::max(b.periods_per_year, 1));
            break;
        }
    }
    d.b = chart_data(later);
    return d;
}

double pair_span(const PairChartData& d) {
    const double b_end = d.b_start + d.b.payoff_period * d.b_period;
    // At least 1, so that a span with no periods can still be divided by.
    return std::max({static_cast<double>(d.a.payoff_period), b_end, 1.0});
}

std::string plan_legend(const LoanTerms& t, const LoanResults& r, bool with_periods) {
    const bool loan = is_loan(t);
    std::string s = plan_head(t);
    s += " | " + std::to_string(payments_of(t, r)) + (loan ? " payments of " : " deposits of ") + chart_money(t.payment);
    if (with_periods) s += " | " + std::to_string(t.periods_per_year) + " a year";
    return s;
}
