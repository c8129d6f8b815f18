#include "calc/batch/batch_case.h"

#include <cstring>

#include "calc/print/plain_numbers.h"
#include "calc/shared/plan.h"
#include "loan/dates.h"
#include "loan/goal.h"
#include "loan/solve.h"
#include "textwin/input.h"
#include "textwin/numtext.h"

namespace {

// The mode's option, "--loan" or "--savings".
const char* mode_option(const LoanTerms& t) { return is_loan(t) ? "--loan" : "--savings"; }

// The option whose value the solver was to find.
const char* missing_option(const BatchRequest& r) {
    if (!r.has_amount) return "--amount";
    if (!r.has_payment) return "--payment";
    if (!r.has_payments) return "--payments";
    return "--rate";
}

std::string fault_message(SolveFault fault, const BatchRequest& r, const LoanTerms& t) {
    const std::string missing = missing_option(r);
    switch (fault) {
    case SolveFault::payment_too_small:
        if (t.net_payment <= 0) return "--payment: " + plain_amount(t.payment) + " less the escrow pays nothing toward the loan";
        return "--payment: " + plain_amount(t.payment) + " never repays the loan (it does not cover a period's interest)";
    case SolveFault::count_out_of_range:
        return "--payments: the number of payments worked out is " +
               std::string(t.num_payments < 1 ? "below 1" : "above " + std::to_string(PERIODS_MAX));
    case SolveFault::amount_too_large:
        return missing + ": the value worked out is above " + plain_amount(BATCH_AMOUNT_MAX) + ", the largest exact amount";
    case SolveFault::rate_not_found:
        return "--rate: no rate from 0 to 99.9 % gives these values";
    case SolveFault::fees_exceed_deposit:
        return "--fees: " + plain_amount(t.escrow) + " is more than the payment " + plain_amount(t.payment);
    case SolveFault::bad_data:
    case SolveFault::none: break;
    }
    return std::string(mode_option(t)) + ": the values admit no answer";
}

// This year, as the print dialog starts its year field.
int32_t this_year() {
    const char* date = date_text(today(), 2);
    constexpr std::size_t digits = 4;
    char year[digits + 1] = {};
    std::memcpy(year, date + std::strlen(date) - digits, digits);
    return decimal_integer(year);
}

// What the check walk found: a value beyond reach, or a year beyond 9999.
struct Check {
    bool overflow = false;
    bool late_year = false;
};

// The results the mode reports (a loan's present value, say, is no result).
bool results_overflow(const LoanTerms& t, const LoanResults& r) {
    const bool loan = is_loan(t);
    for (const int64_t v : {t.payment, r.range_interest, r.range_principal, r.range_balance,
                            loan ? r.last_payment : r.present_value, loan ? r.total_payments : r.future_value,
                            loan ? r.interest_saved : 0})
        if (money_overflowed(v)) return true;
    return false;
}

// A shaped loan whose number of payments was worked out: its rate changes
// within it. A payment kept through rate changes may run past the term, so
// the range asked for is cut only by the walk.
int check_shaped_case(const BatchRequest& r, LoanTerms& t, std::string& error) {
    if (const int32_t beyond = rate_change_beyond(t); beyond > 0) {
        error = "--rate-change: period " + std::to_string(beyond) + " is beyond the loan's " +
                std::to_string(t.num_payments) + " payments";
        return 1;
    }
    if (t.shape.keep_payment) {
        t.period_from = r.from;
        t.period_thru = r.thru;
    }
    return 0;
}

// Why a payment kept through rate changes cannot repay the loan, if so.
bool kept_payment_fails(const LoanTerms& t, const LoanResults& results, std::string& error) {
    if (results.uncovered_period > 0) {
        error = "--keep-payment: the payment " + plain_amount(t.payment) + " no longer repays the loan: period " +
                std::to_string(results.uncovered_period) + "'s interest takes all of it";
        return true;
    }
    if (results.runs_past_limit) {
        error = "--keep-payment: the payment " + plain_amount(t.payment) + " would run past " +
                std::to_string(PERIODS_MAX) + " payments";
        return true;
    }
    return false;
}

GoalValue goal_value(const BatchRequest& r) {
    if (!r.has_amount) return GoalValue::deposit;
    if (!r.has_payment) return GoalValue::payment;
    if (!r.has_payments) return GoalValue::count;
    return GoalValue::rate;
}

bool all_values_given(const BatchRequest& r) { return r.has_amount && r.has_payment && r.has_payments && r.has_rate; }

}  // namespace

LoanTerms batch_terms(const BatchRequest& r) {
    LoanTerms t;
    t.kind = r.mode == MODE_LOAN ? PlanKind::loan : PlanKind::savings;
    t.type = static_cast<PlanType>(r.type);
    t.reach = EXACT_REACH;
    t.principal = r.amount;
    t.payment = r.payment;
    t.escrow = r.escrow;
    t.net_payment = r.payment - r.escrow;
    t.num_payments = r.payments;
    t.annual_rate = r.rate;
    t.rate_given = r.has_rate;
    t.periods_per_year = r.per_year;
    t.period_from = r.from;
    t.period_thru = r.thru;
    t.first_year = r.year ? r.year : this_year();
    t.first_year_periods = r.first_year_periods ? r.first_year_periods : r.per_year;
    t.extras = r.extras;
    t.shape = r.shape;
    if (r.has_start) date_terms(t, r.start_day, r.has_funded ? &r.funded_day : nullptr, r.day_count);
    return t;
}

int prepare_batch_case(const BatchRequest& r, LoanTerms& t, std::string& error) {
    t = batch_terms(r);
    const SolveFault fault = solve_for_goal(t, r.has_goal && !all_values_given(r), goal_value(r), r.goal);
    if (fault != SolveFault::none) {
        error = fault_message(fault, r, t);
        return 1;
    }
    if (r.has_costs && r.costs >= t.principal) {
        error = "--costs: " + plain_amount(r.costs) + " is not less than the amount " + plain_amount(t.principal);
        return 1;
    }
    return check_shaped_case(r, t, error);
}

int check_batch_case(const BatchRequest& r, const LoanTerms& terms, LoanResults& results, std::string& error) {
    Check check;
    RowSink rows;
    if (r.schedule) {
        rows = [&check](const ScheduleRow& row, const LoanResults&) {
            for (const int64_t v : {row.payment, row.extra, row.interest, row.principal, row.balance})
                check.overflow = check.overflow || money_overflowed(v);
            check.late_year = check.late_year || row.year > BATCH_YEAR_MAX;
            return !check.overflow && !check.late_year;
        };
    }
    results = walk_schedule(terms, rows);
    if (kept_payment_fails(terms, results, error)) return 1;
    if (check.overflow || results_overflow(terms, results)) {
        error = std::string(mode_option(terms)) + ": a result is above " + plain_amount(BATCH_AMOUNT_MAX) +
                ", the largest exact amount";
        return 1;
    }
    if (terms.dated && results.payments_made > 0) {
        const PaymentDates dates(terms.first_payment_day, terms.periods_per_year);
        // A journal books the interest of deposits at the beginning of a
        // period at its end, a period after the last deposit.
        const int32_t last = results.payments_made + (is_journal(r.format) && terms.type == PlanType::begin ? 1 : 0);
        check.late_year = check.late_year || civil_date(dates.date_of(last)).year > BATCH_YEAR_MAX;
    }
    if (check.late_year) {
        error = std::string(terms.dated ? "--start" : "--year") + ": the schedule would run past the year " +
                std::to_string(BATCH_YEAR_MAX);
        return 1;
    }
    return 0;
}
