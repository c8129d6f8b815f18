#include "calc/shared/plan.h"

#include "calc/shared/state.h"
#include "loan/apr.h"
#include "loan/dates.h"
#include "loan/rate_plan.h"

bool plan_in_force(const LoanPlan& p, int16_t mode) {
    if (p.mode != mode) return false;
    if (p.dated || !plan_extras(p).empty()) return true;
    if (mode != MODE_LOAN) return p.has_goal;
    if (p.keep_payment || p.interest_only > 0 || p.amortize_over > 0 || p.has_balloon || p.costs > 0) return true;
    for (const RateChange& c : p.changes)
        if (c.from > 0) return true;
    return false;
}

ExtraPayments plan_extras(const LoanPlan& p) {
    ExtraPayments extras;
    if (p.every.amount > 0) extras.push_back(p.every);
    for (const ExtraPayment& e : p.once)
        if (e.amount > 0) extras.push_back(e);
    return extras;
}

LoanShape plan_shape(const LoanPlan& p) {
    LoanShape shape;
    for (const RateChange& c : p.changes)
        if (c.from > 0) shape.rate_changes.push_back(c);
    shape.keep_payment = p.keep_payment && !shape.rate_changes.empty();
    shape.interest_only = p.interest_only;
    shape.amortize_over = p.amortize_over;
    shape.has_balloon = p.has_balloon;
    shape.balloon = p.balloon;
    return shape;
}

void date_terms(LoanTerms& t, int32_t first_payment_day, const int32_t* funded_day, DayCount day_count) {
    const PaymentDates dates(first_payment_day, t.periods_per_year);
    t.dated = true;
    t.first_payment_day = first_payment_day;
    t.funded_day = funded_day ? *funded_day : dates.date_of(0);
    t.day_count = day_count;
    const int32_t year = civil_date(first_payment_day).year;
    int32_t in_first_year = 1;
    while (in_first_year < t.periods_per_year && civil_date(dates.date_of(in_first_year + 1)).year == year)
        ++in_first_year;
    t.first_year = year;
    t.first_year_periods = in_first_year;
}

void apply_plan(const LoanPlan& p, LoanTerms& t) {
    const int16_t mode = is_loan(t) ? MODE_LOAN : MODE_SAVINGS;
    if (!plan_in_force(p, mode)) return;
    t.extras = plan_extras(p);
    if (mode == MODE_LOAN) t.shape = plan_shape(p);
    if (p.dated) {
        const bool funded = mode == MODE_LOAN && p.has_funded;
        date_terms(t, p.first_payment_day, funded ? &p.funded_day : nullptr,
                   mode == MODE_LOAN ? p.day_count : DayCount::periodic);
    }
}

SolveFault solve_for_goal(LoanTerms& t, bool has_goal, GoalValue which, int64_t goal) {
    if (has_goal && !is_loan(t)) {
        if (const SolveFault fault = solve_goal(t, which, goal); fault != SolveFault::none) return fault;
    }
    return solve_terms(t);
}

int32_t rate_change_beyond(const LoanTerms& t) {
    for (const RateChange& c : t.shape.rate_changes)
        if (c.from > t.num_payments) return c.from;
    return 0;
}

PlanEffects plan_effects(const LoanTerms& t, const LoanResults& r, int64_t costs) {
    PlanEffects f;
    f.payments_made = r.payments_made;
    if (t.dated) {
        const PaymentDates dates(t.first_payment_day, t.periods_per_year);
        f.dated = true;
        f.first_day = t.first_payment_day;
        f.last_day = dates.date_of(r.payments_made > 0 ? r.payments_made : 1);
    }
    if (is_loan(t) && walks_extras(t)) {
        f.extras = true;
        f.interest_saved = r.interest_saved;
        f.payments_saved = r.payments_without_extras - r.payments_made;
    }
    if (!is_loan(t) && walks_extras(t)) {
        f.extra_deposits = true;
        f.extra_deposited = money_sub(r.total_payments, money_mul(t.net_payment, t.num_payments));
    }
    if (is_loan(t) && ends_in_balloon(t)) {
        f.balloon = true;
        f.balloon_amount = r.balloon;
    }
    if (is_loan(t) && costs > 0) {
        const AprFigures apr = loan_apr(t, costs);
        f.costs = true;
        f.apr_found = apr.found;
        f.apr = apr.apr;
        f.effective_rate = apr.effective_rate;
    }
    return f;
}
