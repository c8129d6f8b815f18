#include "calc/batch_values.h"

namespace {

bool has_extras(const CalcState& s) { return is_loan(s) && s.extras; }

const char* type_name(char type) {
    switch (type) {
    case '7': return "rule78";
    case 'B': return "begin";
    case 'E': return "end";
    default: return "standard";
    }
}

SummaryValue amount(const char* name, int64_t cents) { return {name, plain_amount(cents), false}; }
SummaryValue count(const char* name, int64_t n) { return {name, std::to_string(n), false}; }

}  // namespace

std::vector<SummaryValue> batch_summary(const CalcState& s) {
    const bool loan = is_loan(s);
    std::vector<SummaryValue> values = {
        {"mode", loan ? "loan" : "savings", true},
        amount("amount", s.principal),
        amount("payment", s.payment),
        amount(loan ? "escrow" : "fees", s.escrow),
        count("payments", s.num_payments),
        {"rate", plain_rate(s.annual_rate), false},
        count("per_year", s.periods_per_year),
        {"type", type_name(s.type_code[0]), true},
        count("from", s.period_from),
        count("thru", s.period_thru),
        amount("range_interest", s.range_interest),
        amount(loan ? "range_principal" : "range_payments", s.range_principal),
        amount("range_balance", s.range_balance),
        loan ? amount("last_payment", s.last_payment) : amount("present_value", s.present_value),
        loan ? amount("total_payments", s.total_payments) : amount("future_value", s.future_value),
    };
    if (has_extras(s) || repaid_early(s)) values.push_back(count("payments_made", s.payments_made));
    if (has_extras(s)) {
        values.push_back(amount("interest_saved", s.interest_saved));
        values.push_back(count("payments_saved", int64_t{s.payments_without_extras} - s.payments_made));
    }
    return values;
}

int row_columns(const CalcState& s, const char* names[]) {
    int n = 0;
    for (const char* name : {"period", "year", "period_in_year", "payment"}) names[n++] = name;
    if (has_extras(s)) names[n++] = "extra";
    names[n++] = "interest";
    if (is_loan(s)) names[n++] = "principal";
    names[n++] = "balance";
    return n;
}

int row_values(const CalcState& s, const BatchRow& row, char values[][PLAIN_AMOUNT_SIZE]) {
    int n = 0;
    plain_count(row.period, values[n++]);
    plain_count(row.year, values[n++]);
    plain_count(row.period_in_year, values[n++]);
    plain_amount(row.payment, values[n++]);
    if (has_extras(s)) plain_amount(row.extra, values[n++]);
    plain_amount(row.interest, values[n++]);
    if (is_loan(s)) plain_amount(row.principal, values[n++]);
    plain_amount(row.balance, values[n++]);
    return n;
}
