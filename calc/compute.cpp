#include "calc/compute.h"

#include <cstring>
#include <limits>

#include "calc/busy_text.h"
#include "loan/solve.h"
#include "textwin/numtext.h"

// Every text shows an overflowed sum as asterisks: MONEY_OVERFLOW's digits
// and sign are wider than any number text.
static_assert(MONEY_OVERFLOW == std::numeric_limits<int64_t>::min() &&
              FORMAT_MAX_WIDTH < std::numeric_limits<int64_t>::digits10 + 2);

namespace {

int32_t read_amount(const char* text, bool& overflow) {
    bool this_overflow = false;
    const int32_t value = parse_amount(text, AMOUNT_WIDTH, 2, &this_overflow);
    overflow = overflow || this_overflow;
    return value;
}

void set_count_text(char* text, const char* value) { std::memcpy(text, value, COUNT_WIDTH); }

void apply_fallbacks(CalcState& s, LoanTerms& t) {
    if (t.periods_per_year < 1) {
        t.periods_per_year = 12;
        set_count_text(s.periods_per_year_text, " 12");
    }
    if (t.period_from < 1) {
        t.period_from = 1;
        set_count_text(s.from_text, "  1");
    }
    if (!is_loan(t) || t.num_payments < 1) return;
    if (t.period_from > t.num_payments) {
        t.period_from = t.num_payments;
        set_count_text(s.from_text, s.num_payments_text);
    }
    if (t.period_thru > t.num_payments) {
        t.period_thru = t.num_payments;
        set_count_text(s.thru_text, s.num_payments_text);
    }
}

}  // namespace

int read_entry_texts(CalcState& s, LoanTerms& t) {
    t = LoanTerms{};
    t.kind = is_loan(s) ? PlanKind::loan : PlanKind::savings;
    t.type = static_cast<PlanType>(s.type_code[0]);
    t.reach = FIELD_REACH;
    bool overflow = false;
    t.principal = read_amount(s.principal_text, overflow);
    t.payment = read_amount(s.payment_text, overflow);
    t.escrow = read_amount(s.escrow_text, overflow);
    const int64_t net = t.payment - t.escrow;
    overflow = overflow || !fits_money(net);
    t.net_payment = overflow ? 0 : net;
    t.annual_rate = decimal_real(s.rate_text);
    // A rate its field cannot show (100 % or more) is refused like an
    // oversized amount, rather than written back with digits lost.
    overflow = overflow || !real_fits(t.annual_rate, RATE_WIDTH, RATE_DECIMALS);
    t.periods_per_year = decimal_integer(s.periods_per_year_text);
    t.num_payments = decimal_integer(s.num_payments_text);
    t.period_from = decimal_integer(s.from_text);
    t.period_thru = decimal_integer(s.thru_text);
    apply_fallbacks(s, t);
    return overflow ? 1 : 0;
}

void write_back_entries(CalcState& s) {
    s.terms.payment = money_add(s.terms.net_payment, s.terms.escrow);
    format_wide_into(s.principal_text, s.terms.principal, AMOUNT_WIDTH, AMOUNT_FORMAT);
    format_wide_into(s.payment_text, s.terms.payment, AMOUNT_WIDTH, AMOUNT_FORMAT);
    std::memcpy(s.rate_text, format_real(s.terms.annual_rate, RATE_WIDTH, RATE_DECIMALS), RATE_WIDTH);
    format_wide_into(s.num_payments_text, s.terms.num_payments, COUNT_WIDTH, COUNT_FORMAT);
    format_wide_into(s.from_text, s.terms.period_from, COUNT_WIDTH, COUNT_FORMAT);
    format_wide_into(s.thru_text, s.terms.period_thru, COUNT_WIDTH, COUNT_FORMAT);
}

namespace {

void write_back_payments_made(CalcState& s, LoanTerms& t) {
    if (!repaid_early(s)) return;
    t.num_payments = s.results.payments_made;
    t.period_from = s.terms.period_from;
    t.period_thru = s.terms.period_thru;
    clamp_period_range(t);
    record_terms(s, t);
    format_wide_into(s.num_payments_text, s.terms.num_payments, COUNT_WIDTH, COUNT_FORMAT);
    format_wide_into(s.from_text, s.terms.period_from, COUNT_WIDTH, COUNT_FORMAT);
    format_wide_into(s.thru_text, s.terms.period_thru, COUNT_WIDTH, COUNT_FORMAT);
}

}  // namespace

void finish_results(CalcState& s) {
    const LoanResults& r = s.results;
    const bool loan = is_loan(s);
    format_wide_into(s.range_interest_text, r.range_interest, AMOUNT_WIDTH, AMOUNT_FORMAT);
    format_wide_into(s.range_principal_text, r.range_principal, AMOUNT_WIDTH, AMOUNT_FORMAT);
    format_wide_into(s.range_balance_text, r.range_balance, AMOUNT_WIDTH, AMOUNT_FORMAT);
    format_wide_into(s.last_payment_text, loan ? r.last_payment : r.present_value, AMOUNT_WIDTH, AMOUNT_FORMAT);
    format_wide_into(s.total_payments_text, loan ? r.total_payments : r.future_value, AMOUNT_WIDTH, AMOUNT_FORMAT);
}

void record_terms(CalcState& s, const LoanTerms& t) {
    s.mode = is_loan(t) ? MODE_LOAN : MODE_SAVINGS;
    s.type_code[0] = static_cast<char>(t.type);
    s.terms = t;
}

int prepare_compute(CalcState& s, LoanTerms& t) {
    s.results.last_payment = 0;
    const int unreadable = read_entry_texts(s, t);
    SolveFault fault = SolveFault::bad_data;
    if (unreadable == 0) {
        if (calc_busy_text) calc_busy_text("Computing Unknowns...");
        fault = solve_terms(t);
    }
    record_terms(s, t);
    if (fault != SolveFault::none) return 1;
    write_back_entries(s);
    return 0;
}

void run_schedule(CalcState& s, LoanTerms& t, LoanResults& results, bool print_amortization,
                  const ScheduleHooks& hooks) {
    if (compute_totals(s, t, results, print_amortization, hooks) != 0) compute_totals(s, t, results, false, hooks);
    write_back_payments_made(s, t);
}
