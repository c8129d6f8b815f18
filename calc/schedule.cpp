#include "calc/schedule.h"

#include <algorithm>
#include <cmath>

#include "calc/solver.h"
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
    int32_t n;
    double i;
};

void first_pass(const Walk& w, CalcState& s, ScheduleWork& work) {
    int64_t pay = w.P;
    for (int64_t k = 1; k <= w.n; ++k) {
        if (w.type == 'B') work.balance = money_add(work.balance, pay);
        work.period_interest = interest_on(work.balance, w.i);
        work.balance = money_add(work.balance, work.period_interest);
        if (w.loan && k == w.n) pay = work.balance;
        s.total_payments = money_add(s.total_payments, pay);
        work.total_interest = money_add(work.total_interest, work.period_interest);
        if (w.loan)
            work.balance = money_sub(work.balance, pay);
        else if (w.type == 'E')
            work.balance = money_add(work.balance, pay);
        work.period_number_sum += k;
    }
    s.future_value = work.balance;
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
    if (k >= s.period_from && k <= s.period_thru) {
        s.range_interest = money_add(s.range_interest, work.period_interest);
        work.year_interest = money_add(work.year_interest, work.period_interest);
        s.range_principal = money_add(s.range_principal, work.period_principal);
        s.range_balance = work.balance;
        if (w.loan && k == w.n) {
            s.range_principal = money_add(s.range_principal, work.balance);
            pay = money_add(pay, work.balance);
            s.range_balance = 0;
        }
        if (print) going = print->print_line(work, static_cast<int32_t>(k), s.range_balance, pay, work.period_interest);
    }
    if (k == w.n) s.last_payment = money_add(w.P, work.balance);
    ++work.period_in_year;
    return going;
}

void second_pass(const Walk& w, CalcState& s, ScheduleWork& work, const ScheduleHooks* print) {
    work.balance = w.L;
    const int64_t last = std::max(w.n, s.period_thru);
    for (int64_t k = 1; k <= last; ++k)
        if (!range_period(w, k, s, work, print)) break;
}

void clear_outputs(CalcState& s, ScheduleWork& work) {
    work.balance = s.principal;
    // A range with no period in it (no payments) leaves the starting balance.
    s.range_balance = s.principal;
    s.range_principal = s.range_interest = s.total_payments = 0;
    work.total_interest = work.year_interest = 0;
    s.last_payment = s.future_value = s.present_value = 0;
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

    const Walk walk{is_loan(s), s.type_code[0], s.net_payment, s.principal, std::max(s.num_payments, 0),
                    s.periodic_rate};
    first_pass(walk, s, work);
    s.present_value = present_value(walk);

    busy(printing, "Computing Current Period...");
    second_pass(walk, s, work, printing ? &hooks : nullptr);
    if (printing && hooks.end_print) hooks.end_print(work);
    return 0;
}
