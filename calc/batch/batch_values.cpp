/*
 * Turns a prepared case and its results into named plain-text values: one list for the summary,
 * and one set of cells for each schedule row. The plan's kind and options decide which entries
 * appear and what they are called, so a loan has escrow and principal where a savings plan has
 * fees and payments. Column names and row cells are built separately from the same conditions and
 * have to stay in step.
 */
#include "calc/batch/batch_values.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "calc/print/summary_lines.h"
#include "loan/dates.h"
#include "loan/rate_plan.h"

namespace {

// Loans only, unlike the column test below: the payments and interest saved are reported for a
// loan, while a savings plan's extra deposits still get their column.
bool has_extras(const LoanTerms& t) { return is_loan(t) && !t.extras.empty(); }
// A schedule's extra column: a loan's extra payments, a savings plan's extra deposits.
bool has_extra_column(const LoanTerms& t) { return !t.extras.empty(); }
bool has_rate_changes(const LoanTerms& t) { return is_loan(t) && !t.shape.rate_changes.empty(); }

const char* type_name(PlanType type) {
    switch (type) {
    case PlanType::rule78: return "rule78";
    case PlanType::begin: return "begin";
    case PlanType::end: return "end";
    // Leaves the switch for the return below, which also catches a value outside the enumeration.
    case PlanType::standard: break;
    }
    return "standard";
}

// The last field is false for numbers and true for words and dates, here and in the lists below.
SummaryValue amount(const char* name, int64_t cents) { return {name, plain_amount(cents), false}; }
SummaryValue count(const char* name, int64_t n) { return {name, std::to_string(n), false}; }

// The values the request's options add, after the others: the summary
// report's lines below the summary.
void add_requested(const LoanTerms& t, const LoanResults& r, const BatchRequest& q, std::vector<SummaryValue>& values) {
    // An option not given is passed as nullopt rather than 0, so a goal or cost of 0 that was
    // given stays distinct.
    const auto goal = q.has_goal ? std::optional<int64_t>(q.goal) : std::nullopt;
    const auto costs = q.has_costs ? std::optional<int64_t>(q.costs) : std::nullopt;
    for (SummaryLine& line : summary_lines(t, r, goal, costs))
        values.push_back({line.name, std::move(line.value), line.date});
}

}  // namespace

// With q null the request's own lines are left out and the rest is unchanged.
std::vector<SummaryValue> batch_summary(const LoanTerms& t, const LoanResults& r, const BatchRequest* q) {
    const bool loan = is_loan(t);
    std::vector<SummaryValue> values = {
        {"mode", loan ? "loan" : "savings", true},
        amount("amount", t.principal),
        amount("payment", t.payment),
        amount(loan ? "escrow" : "fees", t.escrow),
        count("payments", t.num_payments),
        {"rate", plain_rate(t.annual_rate), false},
        count("per_year", t.periods_per_year),
        {"type", type_name(t.type), true},
        count("from", r.period_from),
        count("thru", r.period_thru),
        amount("range_interest", r.range_interest),
        amount(loan ? "range_principal" : "range_payments", r.range_principal),
        amount("range_balance", r.range_balance),
        loan ? amount("last_payment", r.last_payment) : amount("present_value", r.present_value),
        loan ? amount("total_payments", r.total_payments) : amount("future_value", r.future_value),
    };
    // Early, or later with a payment kept through rate changes.
    const bool repaid_early = loan && r.payments_made != t.num_payments;
    // With extras the count is written even when it equals the planned number; without them only
    // when the two differ.
    if (has_extras(t) || repaid_early) values.push_back(count("payments_made", r.payments_made));
    if (has_extras(t)) {
        values.push_back(amount("interest_saved", r.interest_saved));
        // Widened before subtracting. A loan of 360 payments without extras that is repaid in 300
        // gives 60.
        values.push_back(count("payments_saved", int64_t{r.payments_without_extras} - r.payments_made));
    }
    if (loan && ends_in_balloon(t)) values.push_back(amount("balloon", r.balloon));
    if (q) add_requested(t, r, *q, values);
    return values;
}

// Fills names in output order and returns how many were used. An undated savings plan without
// extras has 6; a dated loan with extras and rate changes has 10, so the caller's array needs room
// for 10.
int row_columns(const LoanTerms& s, const char* names[]) {
    int n = 0;
    names[n++] = "period";
    if (s.dated) names[n++] = "date";
    for (const char* name : {"year", "period_in_year", "payment"}) names[n++] = name;
    if (has_extra_column(s)) names[n++] = "extra";
    names[n++] = "interest";
    if (is_loan(s)) names[n++] = "principal";
    names[n++] = "balance";
    if (has_rate_changes(s)) names[n++] = "rate";
    return n;
}

// Each condition here repeats one in row_columns, in the same order; a column added to one
// function but not the other would put later values under the wrong names.
int row_values(const LoanTerms& s, const ScheduleRow& row, char values[][PLAIN_AMOUNT_SIZE]) {
    int n = 0;
    plain_count(row.period, values[n++]);
    if (s.dated) iso_date_text(row.date, values[n++]);
    plain_count(row.year, values[n++]);
    plain_count(row.period_in_year, values[n++]);
    plain_amount(row.payment, values[n++]);
    if (has_extra_column(s)) plain_amount(row.extra, values[n++]);
    plain_amount(row.interest, values[n++]);
    if (is_loan(s)) plain_amount(row.principal, values[n++]);
    plain_amount(row.balance, values[n++]);
    // plain_rate returns a temporary string, so its text is copied into the cell, cut to the
    // cell's size if longer.
    if (has_rate_changes(s)) std::snprintf(values[n++], PLAIN_AMOUNT_SIZE, "%s", plain_rate(row.rate).c_str());
    return n;
}
