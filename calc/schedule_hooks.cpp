#include "calc/schedule_hooks.h"

#include "calc/busy_text.h"
#include "textwin/numtext.h"

ScheduleWork schedule_work;
ScheduleHooks schedule_hooks;

namespace {

void busy(const char* text) {
    if (calc_busy_text) calc_busy_text(text);
}

// The report's year counter before the first period: the periods of the
// first year that come before the schedule starts. The report's own year
// numbering (report_years.h) counts on from there.
void start_report_counters(const LoanTerms& t, ScheduleWork& work) {
    const int32_t m = t.periods_per_year;
    if (work.first_year_periods < 1 || work.first_year_periods > m) work.first_year_periods = m;
    work.period_in_year = m - work.first_year_periods;
    work.year_interest = work.period_extra = 0;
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

int compute_totals(CalcState& s, const LoanTerms& given, ScheduleWork& work, bool print_amortization,
                   const ScheduleHooks& hooks) {
    const bool printing = print_amortization && hooks.begin_print && hooks.print_line;
    if (printing) {
        if (!hooks.begin_print(s, work)) return 1;
        work.first_year_periods = decimal_integer(s.first_year_periods_text);
    } else {
        busy("Computing Total Interest...");
        busy("Computing Current Period...");
    }
    start_report_counters(given, work);
    LoanTerms terms = given;
    terms.first_year_periods = work.first_year_periods;
    RowSink sink;
    if (printing) {
        sink = [&s, &work, &hooks, printed = int32_t{0}](const ScheduleRow& row, const LoanResults& so_far) mutable {
            take_results(s, so_far);
            work.period_in_year += row.period - printed;
            printed = row.period;
            work.year_interest = money_add(work.year_interest, row.interest);
            work.period_extra = row.extra;
            return hooks.print_line(work, row.period, row.balance, row.payment, row.interest);
        };
    }
    const LoanResults results = walk_schedule(terms, sink);
    take_results(s, results);
    work.total_interest = results.total_interest;
    work.period_number_sum = results.period_number_sum;
    if (printing && hooks.end_print) hooks.end_print(work);
    return 0;
}
