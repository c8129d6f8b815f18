#include "calc/screen/compute.h"

#include <cstring>
#include <limits>

#include "calc/shared/busy_text.h"
#include "calc/shared/plan.h"
#include "loan/dates.h"
#include "loan/rate_plan.h"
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

// The number of payments and the range of periods as the terms hold them.
void write_back_counts(CalcState& s) {
    format_wide_into(s.num_payments_text, s.terms.num_payments, COUNT_WIDTH, COUNT_FORMAT);
    format_wide_into(s.from_text, s.terms.period_from, COUNT_WIDTH, COUNT_FORMAT);
    format_wide_into(s.thru_text, s.terms.period_thru, COUNT_WIDTH, COUNT_FORMAT);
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
    write_back_counts(s);
}

namespace {

void write_back_payments_made(CalcState& s, LoanTerms& t) {
    // A plan's loan keeps the term it was given: what the plan saves is
    // measured against it.
    if (!repaid_early(s) || plan_in_force(s.plan, s.mode)) return;
    t.num_payments = s.results.payments_made;
    t.period_from = s.terms.period_from;
    t.period_thru = s.terms.period_thru;
    clamp_period_range(t);
    record_terms(s, t);
    write_back_counts(s);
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

namespace {

const char* refusal = "";

// The largest count the entry fields show.
constexpr int32_t FIELD_COUNT_MAX = 999;

// What the plan asks of the terms read from the fields, before they are
// solved: null when it fits them.
const char* plan_misfit(const CalcState& s, const LoanTerms& t) {
    const LoanPlan& p = s.plan;
    if (p.dated && !steps_by_date(t.periods_per_year)) return "NO DATES AT THESE PERIODS/YEAR";
    if (!is_loan(t)) return nullptr;
    const bool shaped = !t.extras.empty() || is_shaped(t) || p.has_funded || p.day_count != DayCount::periodic;
    if (t.type != PlanType::standard && shaped) return "PLAN NEEDS STANDARD INTEREST";
    if (!t.shape.rate_changes.empty() && rate_left_out(t)) return "RATE CHANGES NEED THE RATE";
    if ((t.shape.amortize_over > 0 || t.shape.has_balloon) && t.num_payments == 0) return "BALLOON NEEDS NUMBER PAYMENTS";
    if (t.num_payments > 0 && t.shape.interest_only >= t.num_payments) return "INTEREST-ONLY NOT BELOW TERM";
    if (t.shape.amortize_over > 0 && t.num_payments > 0 && t.shape.amortize_over <= t.num_payments)
        return "AMORTIZE OVER NOT ABOVE TERM";
    return nullptr;
}

// What the solved terms leave for the plan to refuse: null when nothing.
const char* solved_misfit(const CalcState& s, const LoanTerms& t) {
    if (!plan_in_force(s.plan, s.mode)) return nullptr;
    if (t.num_payments > FIELD_COUNT_MAX) return "DATA IN ERROR";  // a goal's count the field cannot show
    if (is_loan(t) && rate_change_beyond(t) > 0) return "RATE CHANGE PAST LOAN'S END";
    if (is_loan(t) && s.plan.costs > 0 && s.plan.costs >= t.principal) return "COSTS NOT BELOW LOAN AMOUNT";
    if (!t.shape.keep_payment && !t.dated) return nullptr;
    // A payment kept through rate changes, and dates, are checked on a walk.
    const LoanResults r = walk_schedule(t);
    if (r.uncovered_period > 0 || r.runs_past_limit) return "KEPT PAYMENT NEVER REPAYS";
    if (t.dated) {
        const PaymentDates dates(t.first_payment_day, t.periods_per_year);
        if (civil_date(dates.date_of(r.payments_made > 0 ? r.payments_made : 1)).year > 9999)
            return "DATES RUN PAST THE YEAR 9999";
    }
    return nullptr;
}

}  // namespace

const char* compute_refusal() { return refusal; }

int prepare_compute(CalcState& s, LoanTerms& t) {
    s.results.last_payment = 0;
    refusal = "DATA IN ERROR";
    const int32_t from_typed = decimal_integer(s.from_text), thru_typed = decimal_integer(s.thru_text);
    const int unreadable = read_entry_texts(s, t);
    SolveFault fault = SolveFault::bad_data;
    const LoanPlan& plan = s.plan;
    const bool planned = plan_in_force(plan, s.mode);
    if (planned) apply_plan(plan, t);
    const char* misfit = planned && unreadable == 0 ? plan_misfit(s, t) : nullptr;
    if (unreadable == 0 && !misfit) {
        if (calc_busy_text) calc_busy_text("Computing Unknowns...");
        fault = solve_for_goal(t, planned && plan.has_goal, plan.solves, plan.goal);
    }
    // A payment kept through rate changes may run past the term: the range
    // typed is cut only by the walk.
    if (fault == SolveFault::none && t.shape.keep_payment) {
        t.period_from = from_typed < 1 ? 1 : from_typed;
        t.period_thru = thru_typed < t.period_from ? t.period_from : thru_typed;
    }
    if (fault == SolveFault::none) misfit = solved_misfit(s, t);
    record_terms(s, t);
    if (misfit) refusal = misfit;
    if (fault != SolveFault::none || misfit) return 1;
    write_back_entries(s);
    return 0;
}

void run_schedule(CalcState& s, LoanTerms& t, LoanResults& results, bool print_amortization,
                  const ScheduleHooks& hooks) {
    if (compute_totals(s, t, results, print_amortization, hooks) != 0) compute_totals(s, t, results, false, hooks);
    write_back_payments_made(s, t);
}
