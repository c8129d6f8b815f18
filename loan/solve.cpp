#include "loan/solve.h"

#include <cmath>

#include "loan/money.h"
#include "loan/rate_plan.h"

namespace {

using Fault = SolveFault;

bool within_reach(const LoanTerms& s, int64_t value) {
    return !money_overflowed(value) && value <= s.reach.amount_max && value >= -s.reach.amount_max - 1;
}

// A worked-out amount within the engine's reach, in *out.
bool solved_amount(const LoanTerms& s, double x, int64_t* out) {
    const int64_t value = nearest_cent_wide(x);
    if (!within_reach(s, value)) return false;
    *out = value;
    return true;
}

// interest_free: the rate was given as 0 (command-line mode only).
Fault solve_principal(LoanTerms& s, double i, bool interest_free) {
    if (interest_free) {
        const int64_t sum = money_mul(s.net_payment, s.num_payments);
        if (!within_reach(s, sum)) return Fault::amount_too_large;
        s.principal = sum;
        return Fault::none;
    }
    if (i == 0) return Fault::bad_data;
    const double x = s.net_payment * (1 - std::pow(1 + i, -s.num_payments)) / i;
    return solved_amount(s, x, &s.principal) ? Fault::none : Fault::amount_too_large;
}

Fault solve_payment(LoanTerms& s, double i, bool interest_free) {
    if (s.num_payments == 0 || (i == 0 && !interest_free)) return Fault::bad_data;
    if (interest_free) {
        // Exact in cents: the amount divided, to the nearest cent, a half up.
        const int64_t n = s.num_payments;
        s.net_payment = (2 * s.principal + n) / (2 * n);
    } else if (!solved_amount(s, s.principal * (i / (1 - std::pow(1 + i, -s.num_payments))), &s.net_payment)) {
        return Fault::amount_too_large;
    }
    const int64_t total = money_add(s.net_payment, s.escrow);
    if (!within_reach(s, total)) return Fault::amount_too_large;
    s.payment = total;
    return Fault::none;
}

Fault solve_count(LoanTerms& s, double i, bool interest_free) {
    if (i == 0 && !interest_free) return Fault::bad_data;
    if (s.net_payment == 0) return Fault::payment_too_small;
    double x;
    if (interest_free) {
        x = static_cast<double>(s.principal) / s.net_payment;
    } else {
        const double first_interest = s.principal * i;
        if (!(first_interest < s.net_payment)) return Fault::payment_too_small;
        x = -std::log(1 - first_interest / s.net_payment) / std::log(1 + i);
    }
    s.num_payments = nearest_cent(x);
    // More periods than a period number holds: no schedule can be walked.
    return s.num_payments < 1 || s.num_payments > PERIODS_MAX ? Fault::count_out_of_range : Fault::none;
}

// Newton's method on (1 - (1 + i)^-n) / i = L / P. Once an iterate passes
// 200 % a period the answer is far above any accepted rate, and a run that
// has not settled within the step limit never will.
bool iterate_rate(const LoanTerms& s, double& i) {
    const double ratio = static_cast<double>(s.principal) / s.net_payment;
    const int n = s.num_payments;
    for (int step = 0; step < RATE_MAX_STEPS; ++step) {
        const double a = 1 - std::pow(1 + i, -n);
        const double y = std::pow(1 + i, -n - 1);
        const double d = (ratio * i - a) / (a / i - n * y);
        i -= d;
        if (!std::isfinite(i) || i > 2.0) return false;
        if (std::fabs(d) < 1e-9) return true;
    }
    return false;
}

Fault solve_rate(LoanTerms& s) {
    if (s.principal == 0 || s.net_payment == 0 || s.num_payments == 0) return Fault::bad_data;
    // Payments that add up to the loan exactly: no interest at all.
    if (s.reach.zero_rate && money_mul(s.net_payment, s.num_payments) == s.principal) {
        s.annual_rate = s.periodic_rate = 0;
        return Fault::none;
    }
    const double n_squared = static_cast<double>(int64_t{s.num_payments} * s.num_payments);
    double i = static_cast<double>(s.net_payment) / s.principal -
               static_cast<double>(s.principal) / (s.net_payment * n_squared);
    if (!(i > 0) || !iterate_rate(s, i)) return Fault::rate_not_found;
    s.annual_rate = static_cast<double>(s.periods_per_year) * i * 100;
    s.periodic_rate = i;
    if (s.annual_rate > 99.9 || s.annual_rate < 0) return Fault::rate_not_found;
    return Fault::none;
}

Fault solve_loan(LoanTerms& s, double i) {
    const bool rate_missing = rate_left_out(s);
    const bool interest_free = !rate_missing && i == 0 && s.reach.zero_rate;
    // An amount, count or rate worked out from a payment that pays nothing
    // toward the loan would be negative or meaningless; a schedule walked
    // with it would pay less than nothing each period.
    const bool solves_from_payment = s.principal == 0 || s.num_payments == 0 || rate_missing;
    if ((solves_from_payment || s.payment != 0) && s.net_payment <= 0) return Fault::payment_too_small;

    Fault fault = Fault::none;
    if (s.principal == 0 && (fault = solve_principal(s, i, interest_free)) != Fault::none) return fault;
    if (s.payment == 0 && (fault = solve_payment(s, i, interest_free)) != Fault::none) return fault;
    if (s.num_payments == 0 && (fault = solve_count(s, i, interest_free)) != Fault::none) return fault;
    return rate_missing ? solve_rate(s) : Fault::none;
}

}  // namespace

SolveFault solve_missing_value(LoanTerms& s) {
    if (s.periods_per_year < 1) return Fault::bad_data;
    const double i = s.annual_rate / static_cast<double>(int64_t{s.periods_per_year} * 100);
    s.periodic_rate = i;

    if (s.principal < 0 || s.num_payments < 0 || s.annual_rate < 0) return Fault::bad_data;
    if (!std::isfinite(s.annual_rate)) return Fault::bad_data;
    if (!is_loan(s)) return Fault::none;
    if (s.payment < 0) return Fault::bad_data;
    return solve_loan(s, i);
}

bool fees_exceed_deposit(const LoanTerms& s) { return !is_loan(s) && s.net_payment < 0; }

void clamp_period_range(LoanTerms& s) {
    if (s.period_from > s.num_payments) s.period_from = s.num_payments;
    if (s.period_thru < s.period_from) s.period_thru = s.period_from;
    if (s.period_thru > s.num_payments) s.period_thru = s.num_payments;
}

SolveFault solve_terms(LoanTerms& s) {
    if (is_shaped(s)) return solve_shaped_terms(s);
    const SolveFault fault = solve_missing_value(s);
    if (fault != Fault::none) return fault;
    if (fees_exceed_deposit(s)) return Fault::fees_exceed_deposit;
    clamp_period_range(s);
    return Fault::none;
}
