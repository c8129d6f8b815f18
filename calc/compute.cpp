#include "calc/compute.h"

#include <cstring>
#include <limits>

#include "calc/solver.h"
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

void apply_fallbacks(CalcState& s) {
    if (s.periods_per_year < 1) {
        s.periods_per_year = 12;
        set_count_text(s.periods_per_year_text, " 12");
    }
    if (s.period_from < 1) {
        s.period_from = 1;
        set_count_text(s.from_text, "  1");
    }
    if (!is_loan(s) || s.num_payments < 1) return;
    if (s.period_from > s.num_payments) {
        s.period_from = s.num_payments;
        set_count_text(s.from_text, s.num_payments_text);
    }
    if (s.period_thru > s.num_payments) {
        s.period_thru = s.num_payments;
        set_count_text(s.thru_text, s.num_payments_text);
    }
}

}  // namespace

void clear_for_compute(CalcState& s, ScheduleWork& work) {
    s.annual_rate = 0.0;
    work.period_number_sum = 0;
    s.num_payments = 0;
    s.last_payment = 0;
    s.escrow = s.net_payment = s.payment = s.principal = 0;
}

int read_entry_texts(CalcState& s) {
    bool overflow = false;
    s.principal = read_amount(s.principal_text, overflow);
    s.payment = read_amount(s.payment_text, overflow);
    s.escrow = read_amount(s.escrow_text, overflow);
    const int64_t net = int64_t{s.payment} - s.escrow;
    overflow = overflow || !fits_money(net);
    s.net_payment = overflow ? 0 : net;
    s.annual_rate = decimal_real(s.rate_text);
    // A rate its field cannot show (100 % or more) is refused like an
    // oversized amount, rather than written back with digits lost.
    overflow = overflow || !real_fits(s.annual_rate, RATE_WIDTH, RATE_DECIMALS);
    s.periods_per_year = decimal_integer(s.periods_per_year_text);
    s.num_payments = decimal_integer(s.num_payments_text);
    s.period_from = decimal_integer(s.from_text);
    s.period_thru = decimal_integer(s.thru_text);
    apply_fallbacks(s);
    return overflow ? 1 : 0;
}

void clamp_period_range(CalcState& s) {
    if (s.period_from > s.num_payments) s.period_from = s.num_payments;
    if (s.period_thru < s.period_from) s.period_thru = s.period_from;
    if (s.period_thru > s.num_payments) s.period_thru = s.num_payments;
}

void write_back_entries(CalcState& s) {
    s.payment = money_add(s.net_payment, s.escrow);
    format_wide_into(s.principal_text, s.principal, AMOUNT_WIDTH, AMOUNT_FORMAT);
    format_wide_into(s.payment_text, s.payment, AMOUNT_WIDTH, AMOUNT_FORMAT);
    std::memcpy(s.rate_text, format_real(s.annual_rate, RATE_WIDTH, RATE_DECIMALS), RATE_WIDTH);
    format_wide_into(s.num_payments_text, s.num_payments, COUNT_WIDTH, COUNT_FORMAT);
    format_wide_into(s.from_text, s.period_from, COUNT_WIDTH, COUNT_FORMAT);
    format_wide_into(s.thru_text, s.period_thru, COUNT_WIDTH, COUNT_FORMAT);
}

bool fees_exceed_deposit(const CalcState& s) { return !is_loan(s) && s.net_payment < 0; }

namespace {

void write_back_payments_made(CalcState& s) {
    if (!repaid_early(s)) return;
    s.num_payments = s.payments_made;
    clamp_period_range(s);
    format_wide_into(s.num_payments_text, s.num_payments, COUNT_WIDTH, COUNT_FORMAT);
    format_wide_into(s.from_text, s.period_from, COUNT_WIDTH, COUNT_FORMAT);
    format_wide_into(s.thru_text, s.period_thru, COUNT_WIDTH, COUNT_FORMAT);
}

}  // namespace

void finish_results(CalcState& s) {
    if (is_loan(s)) {
        s.last_payment = money_add(s.last_payment, s.escrow);
        s.total_payments = money_add(s.total_payments, money_mul(s.escrow, s.payments_made));
    } else {
        s.last_payment = s.present_value;
        s.total_payments = s.future_value;
    }
    format_wide_into(s.range_interest_text, s.range_interest, AMOUNT_WIDTH, AMOUNT_FORMAT);
    format_wide_into(s.range_principal_text, s.range_principal, AMOUNT_WIDTH, AMOUNT_FORMAT);
    format_wide_into(s.range_balance_text, s.range_balance, AMOUNT_WIDTH, AMOUNT_FORMAT);
    format_wide_into(s.last_payment_text, s.last_payment, AMOUNT_WIDTH, AMOUNT_FORMAT);
    format_wide_into(s.total_payments_text, s.total_payments, AMOUNT_WIDTH, AMOUNT_FORMAT);
}

int prepare_compute(CalcState& s, ScheduleWork& work) {
    clear_for_compute(s, work);
    const int unreadable = read_entry_texts(s);
    if (unreadable != 0 || solve_missing(s) != 0 || fees_exceed_deposit(s)) return 1;
    clamp_period_range(s);
    write_back_entries(s);
    return 0;
}

void run_schedule(CalcState& s, ScheduleWork& work, bool print_amortization, const ScheduleHooks& hooks) {
    if (compute_totals(s, work, print_amortization, hooks) != 0) compute_totals(s, work, false, hooks);
    write_back_payments_made(s);
}
