#include "calc/solver.h"

#include <cmath>

#include "calc/money.h"

void (*calc_busy_text)(const char* text) = nullptr;

namespace {

int fail() { return 1; }

int solve_principal(CalcState& s, double i) {
    if (i == 0) return fail();
    const double x = s.net_payment * (1 - std::pow(1 + i, -s.num_payments)) / i;
    if (!nearest_cent_fits(x)) return fail();
    s.principal = nearest_cent(x);
    return 0;
}

int solve_payment(CalcState& s, double i) {
    if (s.num_payments == 0 || i == 0) return fail();
    const double x = s.principal * (i / (1 - std::pow(1 + i, -s.num_payments)));
    if (!nearest_cent_fits(x)) return fail();
    s.net_payment = nearest_cent(x);
    const int64_t total = int64_t{s.net_payment} + s.escrow;
    if (!fits_money(total)) return fail();
    s.payment = static_cast<int32_t>(total);
    return 0;
}

int solve_count(CalcState& s, double i) {
    if (i == 0 || s.net_payment == 0) return fail();
    const double first_interest = s.principal * i;
    if (!(first_interest < s.net_payment)) return fail();
    s.num_payments = nearest_cent(-std::log(1 - first_interest / s.net_payment) / std::log(1 + i));
    // More periods than a period number holds: no schedule can be walked.
    return s.num_payments < 1 || s.num_payments > PERIODS_MAX ? fail() : 0;
}

// Newton's method on (1 - (1 + i)^-n) / i = L / P. Once an iterate passes
// 200 % a period the answer is far above any accepted rate, and a run that
// has not settled within the step limit never will.
int iterate_rate(const CalcState& s, double& i) {
    const double ratio = static_cast<double>(s.principal) / s.net_payment;
    const int n = s.num_payments;
    for (int step = 0; step < RATE_MAX_STEPS; ++step) {
        const double a = 1 - std::pow(1 + i, -n);
        const double y = std::pow(1 + i, -n - 1);
        const double d = (ratio * i - a) / (a / i - n * y);
        i -= d;
        if (!std::isfinite(i) || i > 2.0) return fail();
        if (std::fabs(d) < 1e-9) return 0;
    }
    return fail();
}

int solve_rate(CalcState& s) {
    if (s.principal == 0 || s.net_payment == 0 || s.num_payments == 0) return fail();
    const double n_squared = static_cast<double>(int64_t{s.num_payments} * s.num_payments);
    double i = static_cast<double>(s.net_payment) / s.principal -
               static_cast<double>(s.principal) / (s.net_payment * n_squared);
    if (!(i > 0)) return fail();
    if (iterate_rate(s, i) != 0) return fail();
    s.annual_rate = static_cast<double>(s.periods_per_year) * i * 100;
    s.periodic_rate = i;
    if (s.annual_rate > 99.9 || s.annual_rate < 0) return fail();
    return 0;
}

}  // namespace

int solve_missing(CalcState& s) {
    if (calc_busy_text) calc_busy_text("Computing Unknowns...");
    if (s.periods_per_year < 1) return fail();
    const double i = s.annual_rate / static_cast<double>(int64_t{s.periods_per_year} * 100);
    s.periodic_rate = i;

    const bool loan = is_loan(s);
    if (s.principal < 0 || s.num_payments < 0 || s.annual_rate < 0) return fail();
    if (!std::isfinite(s.annual_rate)) return fail();
    if (loan && s.payment < 0) return fail();
    if (!loan) return 0;
    // An amount, count or rate worked out from a payment that pays nothing
    // toward the loan would be negative or meaningless.
    const bool solves_from_payment = s.principal == 0 || s.num_payments == 0 || s.annual_rate == 0;
    if (solves_from_payment && s.net_payment <= 0) return fail();

    if (s.principal == 0 && solve_principal(s, i) != 0) return fail();
    if (s.payment == 0 && solve_payment(s, i) != 0) return fail();
    if (s.num_payments == 0 && solve_count(s, i) != 0) return fail();
    if (s.annual_rate != 0) return 0;
    return solve_rate(s);
}
