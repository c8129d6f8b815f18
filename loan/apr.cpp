#include "loan/apr.h"

#include <cmath>

#include "loan/dates.h"
#include "loan/schedule.h"

namespace {

// The payments discounted at unit-period rate i, less the amount financed:
// falls as i rises.
double discounted_excess(double amount, const std::vector<int64_t>& payments, int32_t t, double f, double i) {
    const double v = 1 / (1 + i);
    double factor = std::pow(v, t) / (1 + f * i);
    double sum = 0;
    for (const int64_t p : payments) {
        sum += static_cast<double>(p) * factor;
        factor *= v;
    }
    return sum - amount;
}

// The days a unit period counts for its fraction: months of 30 days.
int32_t unit_days(int32_t per_year) {
    switch (per_year) {
    case 26: return 14;
    case 52: return 7;
    case 365: return 1;
    default: return 360 / per_year;
    }
}

}  // namespace

double apr_unit_rate(double amount, const std::vector<int64_t>& payments, int32_t t, double f) {
    if (discounted_excess(amount, payments, t, f, 0) <= 0) return 0;
    double low = 0, high = 10;
    if (discounted_excess(amount, payments, t, f, high) > 0) return -1;
    // Halving the bracket to the last bit a double tells apart.
    for (int step = 0; step < 200 && high - low > 1e-15; ++step) {
        const double mid = (low + high) / 2;
        (discounted_excess(amount, payments, t, f, mid) > 0 ? low : high) = mid;
    }
    return (low + high) / 2;
}

AprFigures loan_apr(const LoanTerms& solved, int64_t costs) {
    LoanTerms whole = solved;
    whole.period_from = 1;
    whole.period_thru = whole.num_payments;
    std::vector<int64_t> payments;
    payments.reserve(static_cast<std::size_t>(whole.num_payments > 0 ? whole.num_payments : 0));
    walk_schedule(whole, [&payments](const ScheduleRow& row, const LoanResults&) {
        payments.push_back(money_add(row.payment, row.extra));
        return true;
    });
    int32_t t = 1;
    double f = 0;
    if (solved.dated) {
        const PaymentDates dates(solved.first_payment_day, solved.periods_per_year);
        const FirstPeriod first = first_period(dates, solved.funded_day);
        t = first.whole;
        f = static_cast<double>(first.odd_days) / unit_days(solved.periods_per_year);
    }
    AprFigures out;
    const double i = apr_unit_rate(static_cast<double>(solved.principal - costs), payments, t, f);
    if (i < 0) return out;
    out.found = true;
    out.apr = i * solved.periods_per_year * 100;
    out.effective_rate = (std::pow(1 + i, solved.periods_per_year) - 1) * 100;
    return out;
}
