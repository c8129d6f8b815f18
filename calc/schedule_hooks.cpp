#include "calc/schedule_hooks.h"

#include "calc/busy_text.h"
#include "textwin/numtext.h"

ScheduleHooks schedule_hooks;

namespace {

void busy(const char* text) {
    if (calc_busy_text) calc_busy_text(text);
}

}  // namespace

void take_results(CalcState& s, const LoanResults& r) {
    s.period_from = r.period_from;
    s.period_thru = r.period_thru;
    s.range_interest = r.range_interest;
    s.range_principal = r.range_principal;
    s.range_balance = r.range_balance;
    s.last_payment = r.last_payment;
    s.total_payments = r.total_payments;
    s.future_value = r.future_value;
    s.present_value = r.present_value;
    s.payments_made = r.payments_made;
    s.payments_without_extras = r.payments_without_extras;
    s.interest_saved = r.interest_saved;
}

int compute_totals(CalcState& s, const LoanTerms& given, LoanResults& results, bool print_amortization,
                   const ScheduleHooks& hooks) {
    const bool printing = print_amortization && hooks.begin_print && hooks.print_row;
    LoanTerms terms = given;
    RowSink sink;
    if (printing) {
        if (!hooks.begin_print(s)) return 1;
        terms.first_year = decimal_integer(s.first_year_text);
        terms.first_year_periods = decimal_integer(s.first_year_periods_text);
        sink = [&s, &hooks](const ScheduleRow& row, const LoanResults& so_far) {
            take_results(s, so_far);
            return hooks.print_row(row, so_far);
        };
    } else {
        busy("Computing Total Interest...");
        busy("Computing Current Period...");
    }
    results = walk_schedule(terms, sink);
    take_results(s, results);
    if (printing && hooks.end_print) hooks.end_print();
    return 0;
}
