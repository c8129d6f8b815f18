#include "loan/schedule.h"

#include <algorithm>
#include <cmath>

#include "loan/period_rates.h"
#include "loan/rate_plan.h"

namespace {

// The walk's working figures. Money in cents, kept wide.
struct Work {
    int64_t balance = 0;
    int64_t period_interest = 0;
    int64_t period_principal = 0;
};

int64_t interest_on(int64_t balance, double rate) {
    return money_overflowed(balance) ? MONEY_OVERFLOW : nearest_cent_wide(static_cast<double>(balance) * rate);
}

struct Walk {
    bool loan;
    PlanType type;
    int64_t P, L;
    int32_t n;     // the periods of the plan; of a loan, those its payment takes
    int32_t last;  // the period that repays a loan: n, or sooner under Rule of 78's
    double i;
    const ExtraPayments* extras;  // set only for a standard-interest loan that has them
    const ExtraPayments* added;   // a savings plan's extra deposits, when it has them
    const LoanTerms* terms;
};

int64_t extra_in(const ExtraPayments& extras, int64_t k) {
    int64_t sum = 0;
    for (const ExtraPayment& e : extras)
        if (k >= e.from && k <= e.thru) sum = money_add(sum, e.amount);
    return sum;
}

// A savings plan's extra deposits in period k: 0 for a loan or without them.
int64_t added_in(const Walk& w, int64_t k) { return w.added ? extra_in(*w.added, k) : 0; }

// What is owed in a period (the balance and its interest) is within the
// payment: the period pays exactly that and the loan ends.
bool repays(int64_t due, int64_t payment) { return !money_overflowed(due) && due <= payment; }

// The standard walk. A loan ends in the period whose balance and interest
// the payment covers, or in its last period, which pays whatever is left.
// A savings plan's extra deposits go in with the period's deposit.
void first_pass(const Walk& w, LoanResults& r, Work& work) {
    int64_t pay = w.P;
    r.payments_made = w.n;
    PeriodRates rates(*w.terms);
    for (int64_t k = 1; k <= w.n; ++k) {
        rates.next();
        const int64_t deposit = money_add(pay, added_in(w, k));
        if (w.type == PlanType::begin) work.balance = money_add(work.balance, deposit);
        work.period_interest = interest_on(work.balance, rates.rate());
        work.balance = money_add(work.balance, work.period_interest);
        const bool repaid = w.loan && (k == w.n || repays(work.balance, w.P));
        if (repaid) pay = work.balance;
        r.total_payments = money_add(r.total_payments, w.loan ? pay : deposit);
        r.total_interest = money_add(r.total_interest, work.period_interest);
        if (w.loan)
            work.balance = money_sub(work.balance, pay);
        else if (w.type == PlanType::end)
            work.balance = money_add(work.balance, deposit);
        r.period_number_sum += k;
        if (repaid) {
            r.payments_made = static_cast<int32_t>(k);
            break;
        }
    }
    r.future_value = work.balance;
}

// Rule of 78's spreads the standard interest over the loan's periods, more
// of it early on. A short last period can leave less owing before it than
// the interest still to come: what is owed is then paid sooner, in the
// period whose balance and share of interest the payment covers, and the
// interest not yet earned is not charged.
void rule78_payoff(Walk& w, LoanResults& r) {
    int64_t balance = w.L, paid = 0;
    for (int64_t k = 1; k < w.n; ++k) {
        const int64_t due = money_add(balance, rule78_interest(k, w.n, r.total_interest, r.period_number_sum));
        if (repays(due, w.P)) {
            w.last = r.payments_made = static_cast<int32_t>(k);
            r.total_payments = money_add(paid, due);
            return;
        }
        balance = money_sub(due, w.P);
        paid = money_add(paid, w.P);
    }
}

// One period of a loan with extra payments, from the balance before it.
struct ExtraStep {
    int64_t interest, pay, extra, balance;
    bool last;  // the loan is repaid with this period
};

// The interest on the balance; the regular payment; then the extra, cut to
// what is left. A balance and interest within the regular payment are paid
// off exactly; a balance left after the last period is added to its
// payment, as without extras.
ExtraStep extra_step(const Walk& w, int64_t k, int64_t balance, double i) {
    ExtraStep st{interest_on(balance, i), w.P, 0, 0, true};
    const int64_t due = money_add(balance, st.interest);
    if (!money_overflowed(due) && due <= w.P) {
        st.pay = due;
        return st;
    }
    st.balance = money_sub(due, w.P);
    const int64_t extra = extra_in(*w.extras, k);
    st.extra = money_overflowed(st.balance) ? extra : std::min(extra, st.balance);
    st.balance = money_sub(st.balance, st.extra);
    if (k == w.n) {
        st.pay = money_add(st.pay, st.balance);
        st.balance = 0;
    }
    st.last = st.balance == 0;
    return st;
}

// The whole loan with its extra payments: totals and the periods it takes.
void extras_first_pass(const Walk& w, LoanResults& r) {
    int64_t balance = w.L;
    r.total_payments = r.total_interest = 0;
    PeriodRates rates(*w.terms);
    for (int64_t k = 1; k <= w.n; ++k) {
        rates.next();
        const ExtraStep st = extra_step(w, k, balance, rates.rate());
        balance = st.balance;
        r.total_payments = money_add(r.total_payments, money_add(st.pay, st.extra));
        r.total_interest = money_add(r.total_interest, st.interest);
        r.payments_made = static_cast<int32_t>(k);
        if (st.last) break;
    }
    r.future_value = balance;
}

// A savings plan's extra deposits discounted as its deposits are: each by
// the periods before it is made (k for an end-of-period deposit, k - 1 for
// one at the beginning), the sum to the nearest cent.
int64_t present_value_of_added(const Walk& w) {
    if (!w.added) return 0;
    const int64_t lag = w.type == PlanType::begin ? 1 : 0;
    double x = 0;
    for (const ExtraPayment& e : *w.added) {
        const int64_t thru = std::min<int64_t>(e.thru, w.n);
        for (int64_t k = std::max<int64_t>(e.from, 1); k <= thru; ++k)
            x += static_cast<double>(e.amount) * std::pow(1 + w.i, static_cast<double>(lag - k));
    }
    return std::fabs(x) < static_cast<double>(WIDE_LIMIT) ? nearest_cent_wide(x) : MONEY_OVERFLOW;
}

int64_t present_value(const Walk& w) {
    int64_t pv = 0;
    if (w.i > 0 && w.P > 0) {
        const double x = w.P * (1 - std::pow(1 + w.i, -w.n)) / w.i;
        pv = std::fabs(x) < static_cast<double>(WIDE_LIMIT) ? static_cast<int64_t>(x) : MONEY_OVERFLOW;
        if (w.type == PlanType::begin && !money_overflowed(pv))
            pv = nearest_cent_wide(static_cast<double>(pv) * (1 + w.i));
    } else if (w.P > 0) {
        pv = money_mul(w.P, w.n);  // without interest the deposits are worth what they are
    }
    return money_add(money_add(pv, present_value_of_added(w)), w.L);
}

bool in_range(const LoanResults& r, int64_t k) { return k >= r.period_from && k <= r.period_thru; }

void add_to_range(LoanResults& r, const Work& work) {
    r.range_interest = money_add(r.range_interest, work.period_interest);
    r.range_principal = money_add(r.range_principal, work.period_principal);
    r.range_balance = work.balance;
}

// The row of period k: its place in the year numbering, its date and its figures.
ScheduleRow row_of(int64_t k, int64_t pay, int64_t extra, int64_t interest, int64_t balance,
                   const PeriodRates& rates) {
    return {static_cast<int32_t>(k), rates.year(), rates.in_year(), pay, extra, interest,
            money_sub(money_add(pay, extra), interest), balance, rates.day()};
}

// One period of the second pass; returns false once the sink stops.
bool range_period(const Walk& w, int64_t k, const PeriodRates& rates, LoanResults& r, Work& work,
                  const RowSink* sink) {
    const int64_t added = added_in(w, k);
    if (w.type == PlanType::begin) work.balance = money_add(work.balance, money_add(w.P, added));
    work.period_interest = w.type == PlanType::rule78
        ? rule78_interest(k, w.n, r.total_interest, r.period_number_sum)
        : interest_on(work.balance, rates.rate());
    int64_t pay = w.P;
    if (w.loan) {
        work.period_principal = money_sub(pay, work.period_interest);
        work.balance = money_sub(work.balance, work.period_principal);
    } else {
        work.period_principal = money_add(pay, added);
        work.balance = money_add(work.balance, work.period_interest);
        if (w.type == PlanType::end) work.balance = money_add(work.balance, work.period_principal);
    }
    bool going = true;
    if (in_range(r, k)) {
        add_to_range(r, work);
        if (w.loan && k == w.last) {
            r.range_principal = money_add(r.range_principal, work.balance);
            pay = money_add(pay, work.balance);
            r.range_balance = 0;
        }
        if (sink) {
            ScheduleRow row = row_of(k, pay, added, work.period_interest, r.range_balance, rates);
            if (!w.loan) row.principal = work.period_principal;  // a plan's deposits
            going = (*sink)(row, r);
        }
    }
    if (k == w.last) r.last_payment = money_add(w.P, work.balance);
    return going;
}

// One period of the second pass of a loan with extra payments.
bool extras_range_period(const Walk& w, int64_t k, const PeriodRates& rates, LoanResults& r, Work& work,
                         const RowSink* sink) {
    const ExtraStep st = extra_step(w, k, work.balance, rates.rate());
    work.balance = st.balance;
    work.period_interest = st.interest;
    work.period_principal = money_sub(money_add(st.pay, st.extra), st.interest);
    bool going = true;
    if (in_range(r, k)) {
        add_to_range(r, work);
        if (sink) going = (*sink)(row_of(k, st.pay, st.extra, st.interest, st.balance, rates), r);
    }
    if (k == r.payments_made) r.last_payment = money_add(st.pay, st.extra);
    return going;
}

void second_pass(const Walk& w, LoanResults& r, const RowSink* sink) {
    Work work;
    work.balance = w.L;
    const int64_t last = w.extras ? r.payments_made : std::max(w.last, r.period_thru);
    const auto period = w.extras ? extras_range_period : range_period;
    PeriodRates rates(*w.terms);
    for (int64_t k = 1; k <= last; ++k) {
        rates.next();
        if (!period(w, k, rates, r, work, sink)) break;
    }
}

// The range ends with the loan's last period.
void cut_range(LoanResults& r) {
    r.period_from = std::min(r.period_from, r.payments_made);
    r.period_thru = std::min(r.period_thru, r.payments_made);
}

Walk walk_of(const LoanTerms& t) {
    const int32_t n = std::max(t.num_payments, 0);
    const ExtraPayments* added = !is_loan(t) && !t.extras.empty() ? &t.extras : nullptr;
    return {is_loan(t), t.type, t.net_payment, t.principal, n, n, t.periodic_rate, nullptr, added, &t};
}

}  // namespace

int64_t rule78_interest(int64_t period, int64_t num_payments, int64_t total_interest,
                        int64_t period_number_sum) {
    if (money_overflowed(total_interest) || period_number_sum == 0) return MONEY_OVERFLOW;
    const double remaining = static_cast<double>(num_payments - period + 1);
    return nearest_cent_wide(remaining * static_cast<double>(total_interest) /
                             static_cast<double>(period_number_sum));
}

LoanResults walk_schedule(const LoanTerms& t, const RowSink& sink) {
    if (is_shaped(t)) return walk_shaped_schedule(t, sink);
    LoanResults r;
    r.period_from = t.period_from;
    r.period_thru = t.period_thru;
    // A range with no period in it (no payments) leaves the starting balance.
    r.range_balance = t.principal;

    Walk walk = walk_of(t);
    Work work;
    work.balance = t.principal;
    first_pass(walk, r, work);
    if (walk.loan) {
        // A payment that repays the loan sooner makes its term shorter.
        walk.n = walk.last = r.payments_made;
        if (walk.type == PlanType::rule78) rule78_payoff(walk, r);
    }
    r.payments_without_extras = r.payments_made;
    if (walks_extras(t) && walk.loan) {
        const int64_t interest_without = r.total_interest;
        walk.extras = &t.extras;
        extras_first_pass(walk, r);
        r.interest_saved = money_sub(interest_without, r.total_interest);
    }
    if (walk.loan) cut_range(r);
    r.present_value = present_value(walk);
    second_pass(walk, r, sink ? &sink : nullptr);
    if (walk.loan) {
        r.last_payment = money_add(r.last_payment, t.escrow);
        r.total_payments = money_add(r.total_payments, money_mul(t.escrow, r.payments_made));
    }
    return r;
}
