#include "support/compute_request.h"

int compute_request(CalcState& state, ScheduleWork& work, bool print_amortization, const ScheduleHooks& hooks) {
    LoanTerms terms;
    const int prepared = prepare_compute(state, terms);
    if (prepared != 0) return prepared;
    run_schedule(state, terms, work, print_amortization, hooks);
    finish_results(state);
    return 0;
}
