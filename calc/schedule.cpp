#include "calc/schedule.h"

#include <algorithm>
#include <cmath>

#include "calc/busy_text.h"
#include "calc/money.h"
#include "textwin/numtext.h"

ScheduleWork schedule_work;
ScheduleHooks schedule_hooks;

namespace {

int64_t interest_on(int64_t balance, double rate) {
    return money_overflowed(balance) ? MONEY_OVERFLOW : nearest_cent_wide(static_cast<double>(balance) * rate);
}

void busy(bool printing, const char* text) {
    if (!printing && calc_busy_text) calc_busy_text(text);
}

struct Walk {
    bool loan;
    char type;
    int64_t P, L;
    int32_t n;     // the periods of the plan; of a loan, those its payment takes
    int32_t last;  // the period that repays a loan: n, or sooner under Rule of 78's
    double i;
    const ExtraPayments* extras;  // set only for a standard-interest loan that has them
};

// What is owed in a period (the balance and its interest) is within the
// payment: the period pays exactly that and the loan ends.
bool repays(int64_t due, int64_t payment) { return !money_overflowed(due) && due <= payment; }

// The standard walk. A loan ends in the period whose balance and interest
// the payment covers, or in its last period, which pays whatever is left.
void first_pass(const Walk& w, CalcState& s, ScheduleWork& work) {
    int64_t pay = w.P;
    s.payments_made = w.n;
    for (int64_t k = 1; k <= w.n; ++k) {
        if (w.type == 'B') work.balance = money_add(work.balance, pay);
        work.period_interest = interest_on(work.balance, w.i);
        work.balance = money_add(work.balance, work.period_interest);
        const bool repaid = w.loan && (k == w.n || repays(work.balance, w.P));
        if (repaid) pay = work.balance;
        s.total_payments = money_add(s.total_payments, pay);
        work.total_interest = money_add(work.total_interest, work.period_interest);
        if (w.loan)
            work.balance = money_sub(work.balance, pay);
        else if (w.type == 'E')
            work.balance = money_add(work.balance, pay);
        work.period_number_sum += k;
        if (repaid) {
            s.payments_made = static_cast<int32_t>(k);
            break;
        }
    }
    s.future_value = work.balance;
}

// Rule of 78's spreads the standard interest over the loan's periods, more
// of it early on. A short last period can leave less owing before it than
// the interest still to come: what is owed is then paid sooner, in the
// period whose balance and share of interest the payment covers, and the
// interest not yet earned is not charged.
void rule78_payoff(Walk& w, CalcState& s, const ScheduleWork& work) {
    int64_t balance = w.L, paid = 0;
    for (int64_t k = 1; k < w.n; ++k) {
        const int64_t due =
            money_add(balance, rule78_interest(k, w.n, work.total_interest, work.period_number_sum));
        if (repays(due, w.P)) {
            w.last = s.payments_made = static_cast<int32_t>(k);
            s.total_payments = money_add(paid, due);
            return;
        }
        balance = money_sub(due, w.P);
        paid = money_add(paid, w.P);
    }
}

int64_t extra_in(const ExtraPayments& extras, int64_t k) {
    int64_t sum = 0;
    for (const ExtraPayment& e : extras)
        if (k >= e.from && k <= e.thru) sum = money_add(sum, e.amount);
    return sum;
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
ExtraStep extra_step(const Walk& w, int64_t k, int64_t balance) {
    ExtraStep st{interest_on(balance, w.i), w.P, 0, 0, true};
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
void extras_first_pass(const Walk& w, CalcState& s, ScheduleWork& work) {
    int64_t balance = w.L;
    s.total_payments = work.total_interest = 0;
    for (int64_t k = 1; k <= w.n; ++k) {
        const ExtraStep st = extra_step(w, k, balance);
        balance = st.balance;
        s.total_payments = money_add(s.total_payments, money_add(st.pay, st.extra));
        work.total_interest = money_add(work.total_interest, st.interest);
        s.payments_made = static_cast<int32_t>(k);
        if (st.last) break;
    }
    work.balance = s.future_value = balance;
}

int64_t present_value(const Walk& w) {
    int64_t pv = 0;
    if (w.i > 0 && w.P > 0) {
        const double x = w.P * (1 - std::pow(1 + w.i, -w.n)) / w.i;
        pv = std::fabs(x) < static_cast<double>(WIDE_LIMIT) ? static_cast<int64_t>(x) : MONEY_OVERFLOW;
        if (w.type == 'B' && !money_overflowed(pv)) pv = nearest_cent_wide(static_cast<double>(pv) * (1 + w.i));
    }
    return money_add(pv, w.L);
}

void add_to_range(CalcState& s, ScheduleWork& work) {
    s.range_interest = money_add(s.range_interest, work.period_interest);
    work.year_interest = money_add(work.year_interest, work.period_interest);
    s.range_principal = money_add(s.range_principal, work.period_principal);
    s.range_balance = work.balance;
}

bool in_range(const CalcState& s, int64_t k) { return k >= s.period_from && k <= s.period_thru; }

// One period of the second pass; returns false once printing has stopped.
bool range_period(const Walk& w, int64_t k, CalcState& s, ScheduleWork& work, const ScheduleHooks* print) {
    if (w.type == 'B') work.balance = money_add(work.balance, w.P);
    work.period_interest = w.type == '7'
        ? rule78_interest(k, w.n, work.total_interest, work.period_number_sum)
        : interest_on(work.balance, w.i);
    int64_t pay = w.P;
    if (w.loan) {
        work.period_principal = money_sub(pay, work.period_interest);
        work.balance = money_sub(work.balance, work.period_principal);
    } else {
        work.period_principal = pay;
        work.balance = money_add(work.balance, work.period_interest);
        if (w.type == 'E') work.balance = money_add(work.balance, pay);
    }
    bool going = true;
    if (in_range(s, k)) {
        add_to_range(s, work);
        if (w.loan && k == w.last) {
            s.range_principal = money_add(s.range_principal, work.balance);
            pay = money_add(pay, work.balance);
            s.range_balance = 0;
        }
        if (print) going = print->print_line(work, static_cast<int32_t>(k), s.range_balance, pay, work.period_interest);
    }
    if (k == w.last) s.last_payment = money_add(w.P, work.balance);
    ++work.period_in_year;
    return going;
}

// One period of the second pass of a loan with extra payments.
bool extras_range_period(const Walk& w, int64_t k, CalcState& s, ScheduleWork& work, const ScheduleHooks* print) {
    const ExtraStep st = extra_step(w, k, work.balance);
    work.balance = st.balance;
    work.period_interest = st.interest;
    work.period_extra = st.extra;
    work.period_principal = money_sub(money_add(st.pay, st.extra), st.interest);
    bool going = true;
    if (in_range(s, k)) {
        add_to_range(s, work);
        if (print) going = print->print_line(work, static_cast<int32_t>(k), st.balance, st.pay, st.interest);
    }
    if (k == s.payments_made) s.last_payment = money_add(st.pay, st.extra);
    ++work.period_in_year;
    return going;
}

void second_pass(const Walk& w, CalcState& s, ScheduleWork& work, const ScheduleHooks* print) {
    work.balance = w.L;
    const int64_t last = w.extras ? s.payments_made : std::max(w.last, s.period_thru);
    const auto period = w.extras ? extras_range_period : range_period;
    for (int64_t k = 1; k <= last; ++k)
        if (!period(w, k, s, work, print)) break;
}

// The range ends with the loan's last period.
void cut_range(CalcState& s) {
    s.period_from = std::min(s.period_from, s.payments_made);
    s.period_thru = std::min(s.period_thru, s.payments_made);
}

void clear_outputs(CalcState& s, ScheduleWork& work) {
    work.balance = s.principal;
    // A range with no period in it (no payments) leaves the starting balance.
    s.range_balance = s.principal;
    s.range_principal = s.range_interest = s.total_payments = 0;
    work.total_interest = work.year_interest = 0;
    s.last_payment = s.future_value = s.present_value = 0;
    s.payments_made = s.payments_without_extras = 0;
    s.interest_saved = work.period_extra = 0;
    const int32_t m = s.periods_per_year;
    if (work.first_year_periods < 1 || work.first_year_periods > m) work.first_year_periods = m;
    work.period_in_year = m - work.first_year_periods + 1;
}

}  // namespace

int64_t rule78_interest(int64_t period, int64_t num_payments, int64_t total_interest,
                        int64_t period_number_sum) {
    if (money_overflowed(total_interest) || period_number_sum == 0) return MONEY_OVERFLOW;
    const double remaining = static_cast<double>(num_payments - period + 1);
    return nearest_cent_wide(remaining * static_cast<double>(total_interest) /
                             static_cast<double>(period_number_sum));
}

int compute_totals(CalcState& s, ScheduleWork& work, bool print_amortization, const ScheduleHooks& hooks) {
    const bool printing = print_amortization && hooks.begin_print && hooks.print_line;
    if (printing) {
        if (!hooks.begin_print(s, work)) return 1;
        work.first_year_periods = decimal_integer(s.first_year_periods_text);
    }
    busy(printing, "Computing Total Interest...");
    clear_outputs(s, work);

    const bool extras = is_loan(s) && s.type_code[0] == 'S' && s.extras && !s.extras->empty();
    const int32_t n = std::max(s.num_payments, 0);
    Walk walk{is_loan(s), s.type_code[0], s.net_payment, s.principal, n, n, s.periodic_rate, nullptr};
    first_pass(walk, s, work);
    if (walk.loan) {
        // A payment that repays the loan sooner makes its term shorter.
        walk.n = walk.last = s.payments_made;
        if (walk.type == '7') rule78_payoff(walk, s, work);
    }
    s.payments_without_extras = s.payments_made;
    if (extras) {
        const int64_t interest_without = work.total_interest;
        walk.extras = s.extras;
        extras_first_pass(walk, s, work);
        s.interest_saved = money_sub(interest_without, work.total_interest);
    }
    if (walk.loan) cut_range(s);
    s.present_value = present_value(walk);

    busy(printing, "Computing Current Period...");
    second_pass(walk, s, work, printing ? &hooks : nullptr);
    if (printing && hooks.end_print) hooks.end_print(work);
    return 0;
}
