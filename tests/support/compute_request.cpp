#include "support/compute_request.h"

#include "calc/print_path.h"

namespace {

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
