#include "calc/state.h"

#include <cstring>

CalcState calc_state;

namespace {

template <int N>
void set_text(char (&text)[N], const char* value) {
    static_assert(N > 1);
    std::memset(text, 0, N);
    const std::size_t length = std::strlen(value);
    std::memcpy(text, value, length < N - 1 ? length : N - 1);
}

}  // namespace

bool is_loan(const CalcState& state) { return state.mode == MODE_LOAN; }

bool repaid_early(const CalcState& state) {
    return is_loan(state) && state.results.payments_made < state.terms.num_payments;
}

void calc_init(CalcState& state, int mode) {
    state = CalcState{};
    state.terms.periods_per_year = state.terms.period_from = state.terms.period_thru = 0;
    state.mode = mode == MODE_LOAN ? MODE_LOAN : MODE_SAVINGS;
}

void reset_entries(CalcState& state) {
    state.terms.periods_per_year = 12;
    state.terms.period_from = 1;
    state.terms.period_thru = 1;
    set_text(state.principal_text, "______________");
    set_text(state.payment_text, "______________");
    set_text(state.escrow_text, "           .00");
    set_text(state.num_payments_text, "___");
    set_text(state.rate_text, "_______");
    set_text(state.periods_per_year_text, " 12");
    set_text(state.from_text, "  1");
    set_text(state.thru_text, "999");
    set_text(state.type_code, is_loan(state) ? "S" : "E");
}
