#include "loan/money.h"

#include <cmath>

namespace {

double rounded_sum(double x) { return x + 0.5000001; }

int64_t checked(int64_t v) { return v <= -WIDE_LIMIT || v >= WIDE_LIMIT ? MONEY_OVERFLOW : v; }

}  // namespace

int32_t nearest_cent(double x) {
    const double y = rounded_sum(x);
    if (std::isnan(y)) return 0;
    if (y <= BELOW_MONEY) return static_cast<int32_t>(MONEY_MIN);
    if (y >= ABOVE_MONEY) return static_cast<int32_t>(MONEY_MAX);
    return static_cast<int32_t>(y);
}

int64_t nearest_cent_wide(double x) {
    const double y = rounded_sum(x);
    if (!(std::fabs(y) < static_cast<double>(WIDE_LIMIT))) return MONEY_OVERFLOW;
    return static_cast<int64_t>(y);
}

int64_t money_add(int64_t a, int64_t b) {
    return money_overflowed(a) || money_overflowed(b) ? MONEY_OVERFLOW : checked(a + b);
}

int64_t money_sub(int64_t a, int64_t b) {
    return money_overflowed(a) || money_overflowed(b) ? MONEY_OVERFLOW : checked(a - b);
}

int64_t money_mul(int64_t a, int64_t count) {
    int64_t product = 0;
    if (money_overflowed(a) || money_overflowed(count) || __builtin_mul_overflow(a, count, &product)) return MONEY_OVERFLOW;
    return checked(product);
}
