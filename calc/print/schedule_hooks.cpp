/*
 * Runs the schedule walk once, with or without printing, and puts its outcome into the calculator
 * state. compute_totals calls begin_print, the walk with print_row as its sink, take_results and
 * end_print in that order.
 */
#include "calc/print/schedule_hooks.h"

#include "calc/shared/busy_text.h"
#include "textwin/numtext.h"

ScheduleHooks schedule_hooks;

namespace {

void busy(const char* text) {
    if (calc_busy_text) calc_busy_text(text);
}

}  // namespace

void take_results(CalcState& s, const LoanResults& r) {
    s.terms.period_from = r.period_from;
    s.terms.period_thru = r.period_thru;
    s.results = r;
}

int compute_totals(CalcState& s, const LoanTerms& given, LoanResults& results, bool print_amortization,
                   const ScheduleHooks& hooks) {
    const bool printing = print_amortization && hooks.begin_print && hooks.print_row;
    LoanTerms terms = given;
    RowSink sink;
    if (printing) {
        // Comes before any change here, so a refusal leaves results untouched.
        if (!hooks.begin_print(s)) return 1;
        // Dated rows take their years from their dates.
        if (!terms.dated) {
            // Read after begin_print, which gets the state writable; only the local copy of the
            // terms is changed.
            terms.first_year = decimal_integer(s.first_year_text);
            terms.first_year_periods = decimal_integer(s.first_year_periods_text);
        }
        sink = hooks.print_row;
    } else {
        busy("Computing Total Interest...");
        busy("Computing Current Period...");
    }
    results = walk_schedule(terms, sink);
    take_results(s, results);
    if (printing && hooks.end_print) hooks.end_print();
    return 0;
}
