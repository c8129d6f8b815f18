#include "calc/batch_case.h"

#include "calc/compute.h"
#include "calc/plain_numbers.h"
#include "calc/print_job.h"
#include "calc/print_setup.h"
#include "calc/report_years.h"
#include "calc/solver.h"
#include "textwin/numtext.h"

namespace {

// The mode's option, "--loan" or "--savings".
const char* mode_option(const CalcState& s) { return is_loan(s) ? "--loan" : "--savings"; }

// The option whose value the solver was to find.
const char* missing_option(const BatchRequest& r) {
    if (!r.has_amount) return "--amount";
    if (!r.has_payment) return "--payment";
    if (!r.has_payments) return "--payments";
    return "--rate";
}

std::string fault_message(SolveFault fault, const BatchRequest& r, const CalcState& s) {
    const std::string missing = missing_option(r);
    switch (fault) {
    case SolveFault::payment_too_small:
        if (s.net_payment <= 0) return "--payment: " + plain_amount(s.payment) + " less the escrow pays nothing toward the loan";
        return "--payment: " + plain_amount(s.payment) + " never repays the loan (it does not cover a period's interest)";
    case SolveFault::count_out_of_range:
        return "--payments: the number of payments worked out is " +
               std::string(s.num_payments < 1 ? "below 1" : "above " + std::to_string(PERIODS_MAX));
    case SolveFault::amount_too_large:
        return missing + ": the value worked out is above " + plain_amount(BATCH_AMOUNT_MAX) + ", the largest exact amount";
    case SolveFault::rate_not_found:
        return "--rate: no rate from 0 to 99.9 % gives these values";
    case SolveFault::bad_data:
    case SolveFault::none: break;
    }
    return std::string(mode_option(s)) + ": the values admit no answer";
}

void set_texts(const BatchRequest& r, CalcState& s) {
    format_into(s.periods_per_year_text, s.periods_per_year, COUNT_WIDTH, COUNT_FORMAT);
    format_wide_into(s.escrow_text, s.escrow, AMOUNT_WIDTH, AMOUNT_FORMAT);
    write_back_entries(s);
    fill_print_texts(s, r.schedule ? REPORT_AMORTIZATION : REPORT_SUMMARY);
    if (r.year) format_into(s.first_year_text, r.year, YEAR_WIDTH, FMT_BLANK_ZEROS);
    if (r.first_year_periods)
        format_into(s.first_year_periods_text, r.first_year_periods, COUNT_WIDTH, FMT_BLANK_ZEROS);
}

// What the check walk found: a value beyond reach, or a year beyond 9999.
struct Check {
    bool overflow = false;
    bool late_year = false;
};

// The results the mode reports (a loan's present value, say, is no result).
bool results_overflow(const CalcState& s) {
    const bool loan = is_loan(s);
    for (const int64_t v : {s.payment, s.range_interest, s.range_principal, s.range_balance,
                            loan ? s.last_payment : s.present_value, loan ? s.total_payments : s.future_value,
                            loan ? s.interest_saved : 0})
        if (money_overflowed(v)) return true;
    return false;
}

}  // namespace

int prepare_batch_case(const BatchRequest& r, CalcState& s, std::string& error) {
    calc_init(s, r.mode);
    reset_entries(s);
    s.reach = EngineReach{BATCH_AMOUNT_MAX, true};
    s.extras = r.extras.empty() ? nullptr : &r.extras;
    s.type_code[0] = r.type;
    s.principal = r.amount;
    s.payment = r.payment;
    s.escrow = r.escrow;
    s.net_payment = r.payment - r.escrow;
    s.num_payments = r.payments;
    s.annual_rate = r.rate;
    s.rate_given = r.has_rate;
    s.periods_per_year = r.per_year;
    s.period_from = r.from;
    s.period_thru = r.thru;
    const SolveFault fault = solve_case(s);
    if (fault != SolveFault::none) {
        error = fault_message(fault, r, s);
        return 1;
    }
    if (fees_exceed_deposit(s)) {
        error = "--fees: " + plain_amount(s.escrow) + " is more than the payment " + plain_amount(s.payment);
        return 1;
    }
    clamp_period_range(s);
    set_texts(r, s);
    return 0;
}

void walk_batch_case(const BatchRequest& r, CalcState& s, const ScheduleHooks& hooks) {
    ScheduleWork work;
    compute_totals(s, work, r.schedule, hooks);
    finish_results(s);
}

void walk_batch_rows(const BatchRequest& r, CalcState& s, const RowSink& sink) {
    int32_t year = 0;
    ScheduleHooks hooks;
    hooks.begin_print = [&year](CalcState& state, ScheduleWork&) {
        year = decimal_integer(state.first_year_text);
        return true;
    };
    hooks.print_line = [&](ScheduleWork& work, int32_t period, int64_t balance, int64_t payment, int64_t interest) {
        carry_years(work, s.periods_per_year, year);
        const BatchRow row{period,   year, work.period_in_year, payment, work.period_extra, interest,
                           money_sub(money_add(payment, work.period_extra), interest), balance};
        if (ends_year(work, s.periods_per_year, period == s.period_thru)) next_report_year(work, year);
        return sink(row);
    };
    walk_batch_case(r, s, hooks);
}

int check_batch_case(const BatchRequest& r, const CalcState& state, CalcState& results, std::string& error) {
    results = state;
    Check check;
    walk_batch_rows(r, results, [&check](const BatchRow& row) {
        for (const int64_t v : {row.payment, row.extra, row.interest, row.principal, row.balance})
            check.overflow = check.overflow || money_overflowed(v);
        check.late_year = check.late_year || row.year > BATCH_YEAR_MAX;
        return !check.overflow && !check.late_year;
    });
    if (check.overflow || results_overflow(results)) {
        error = std::string(mode_option(state)) + ": a result is above " + plain_amount(BATCH_AMOUNT_MAX) +
                ", the largest exact amount";
        return 1;
    }
    if (check.late_year) {
        error = "--year: the schedule would run past the year " + std::to_string(BATCH_YEAR_MAX);
        return 1;
    }
    return 0;
}
