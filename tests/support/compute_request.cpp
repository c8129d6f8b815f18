#include "support/compute_request.h"

#include <regex>

#include "calc/print/print_path.h"

namespace {

std::string shown(const char* text) {
    std::string s = std::regex_replace(text, std::regex("[ ,]"), "");
    if (s.empty() || s[0] == '.') s = "0" + s;
    return s;
}

LoanTerms last_terms;
LoanResults last_results;

}  // namespace

int compute_request(CalcState& state, bool print_amortization, const ScheduleHooks& hooks, LoanResults* results) {
    LoanTerms terms;
    const int prepared = prepare_compute(state, terms);
    if (prepared != 0) return prepared;
    LoanResults walked;
    run_schedule(state, terms, walked, print_amortization, hooks);
    finish_results(state);
    last_terms = terms;
    last_results = walked;
    if (results) *results = walked;
    return 0;
}

void print_request_summary(CalcState& state) { print_summary(state, last_terms, last_results); }

std::vector<std::pair<std::string, std::string>> screen_figures(const CalcState& s) {
    const bool loan = is_loan(s);
    return {
        {"amount", shown(s.principal_text)},
        {"payment", shown(s.payment_text)},
        {"payments", shown(s.num_payments_text)},
        {"rate", shown(s.rate_text)},
        {"range_interest", shown(s.range_interest_text)},
        {loan ? "range_principal" : "range_payments", shown(s.range_principal_text)},
        {"range_balance", shown(s.range_balance_text)},
        {loan ? "last_payment" : "present_value", shown(s.last_payment_text)},
        {loan ? "total_payments" : "future_value", shown(s.total_payments_text)},
    };
}
