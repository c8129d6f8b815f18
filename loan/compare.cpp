#include "loan/compare.h"

#include <algorithm>
#include <vector>

#include "loan/apr.h"
#include "loan/dates.h"

namespace {

// What each period of a loan pays toward it and the balance after it,
// periods 1 on; index 0 is the amount.
struct Walked {
    std::vector<int64_t> paid{0};
    std::vector<int64_t> balance;
};

Walked walk_all(const LoanTerms& terms) {
    LoanTerms whole = terms;
    whole.period_from = 1;
    // A payment kept through rate changes may run past the term; the walk
    // cuts the range to the periods paid.
    whole.period_thru = whole.shape.keep_payment ? PERIODS_MAX : std::max(whole.num_payments, 1);
    Walked w;
    w.balance.push_back(terms.principal);
    walk_schedule(whole, [&w](const ScheduleRow& row, const LoanResults&) {
        w.paid.push_back(money_add(row.payment, row.extra));
        w.balance.push_back(row.balance);
        return true;
    });
    return w;
}

int64_t at(const std::vector<int64_t>& values, std::size_t k) { return k < values.size() ? values[k] : 0; }

}  // namespace

PlanFigures plan_figures(const LoanTerms& t, const LoanResults& r, int64_t costs) {
    PlanFigures f;
    f.kind = t.kind;
    f.amount = t.principal;
    f.payment = t.payment;
    f.num_payments = t.num_payments;
    f.payments_made = is_loan(t) ? r.payments_made : t.num_payments;
    f.annual_rate = t.annual_rate;
    if (is_loan(t)) {
        const AprFigures apr = loan_apr(t, costs);
        f.has_apr = apr.found;
        f.apr = apr.apr;
    }
    f.total_interest = r.total_interest;
    f.total_payments = r.total_payments;
    f.future_value = is_loan(t) ? 0 : r.future_value;
    f.payoff_period = f.payments_made;
    f.dated = t.dated && f.payoff_period > 0;
    if (f.dated) f.payoff_day = PaymentDates(t.first_payment_day, t.periods_per_year).date_of(f.payoff_period);
    return f;
}

PlanComparison compare_plans(const PlanFigures& a, const PlanFigures& b) {
    PlanFigures d;
    d.kind = a.kind;
    d.amount = money_sub(b.amount, a.amount);
    d.payment = money_sub(b.payment, a.payment);
    d.num_payments = b.num_payments - a.num_payments;
    d.payments_made = b.payments_made - a.payments_made;
    d.annual_rate = b.annual_rate - a.annual_rate;
    d.has_apr = a.has_apr && b.has_apr;
    d.apr = d.has_apr ? b.apr - a.apr : 0;
    d.total_interest = money_sub(b.total_interest, a.total_interest);
    d.total_payments = money_sub(b.total_payments, a.total_payments);
    d.future_value = money_sub(b.future_value, a.future_value);
    d.payoff_period = b.payoff_period - a.payoff_period;
    d.dated = a.dated && b.dated;
    d.payoff_day = d.dated ? b.payoff_day - a.payoff_day : 0;
    return {a, b, d};
}

int64_t balance_after(const LoanTerms& terms, int32_t period) {
    if (period <= 0) return terms.principal;
    return at(walk_all(terms).balance, static_cast<std::size_t>(period));
}

bool refinance_period_valid(const LoanTerms& first, int32_t at_period) {
    if (!is_loan(first) || at_period < 1) return false;
    return at_period < static_cast<int32_t>(walk_all(first).paid.size()) - 1;
}

int64_t refinance_amount(const LoanTerms& first, const Refinance& f) {
    const int64_t balance = balance_after(first, f.at_period);
    return f.roll_costs ? money_add(balance, f.costs) : balance;
}

RefinanceResult refinance_result(const LoanTerms& first, const LoanTerms& second, const Refinance& f) {
    const Walked a = walk_all(first), b = walk_all(second);
    const std::size_t k0 = static_cast<std::size_t>(std::max(f.at_period, 0));
    RefinanceResult r;
    r.balance = at(a.balance, k0);
    r.amount = second.principal;
    const std::size_t a_left = a.paid.size() > k0 + 1 ? a.paid.size() - 1 - k0 : 0;
    const std::size_t b_made = b.paid.size() - 1;
    const std::size_t last = std::max(a_left, b_made);
    const int64_t upfront = f.roll_costs ? 0 : f.costs;
    int64_t saved = 0;  // the payments saved through period k
    for (std::size_t k = 1; k <= last; ++k) {
        saved = money_add(saved, money_sub(at(a.paid, k0 + k), at(b.paid, k)));
        const int64_t owed = money_sub(at(a.balance, k0 + k), at(b.balance, k));
        const int64_t position = money_sub(money_add(saved, owed), upfront);
        if (!r.breaks_even && !money_overflowed(position) && position >= 0) {
            r.breaks_even = true;
            r.break_even_period = static_cast<int32_t>(k);
        }
    }
    for (std::size_t k = 1; k <= a_left; ++k) r.remaining_payments = money_add(r.remaining_payments, a.paid[k0 + k]);
    for (std::size_t k = 1; k <= b_made; ++k) r.new_payments = money_add(r.new_payments, b.paid[k]);
    r.lifetime_saving = money_sub(money_sub(r.remaining_payments, r.new_payments), upfront);
    return r;
}
