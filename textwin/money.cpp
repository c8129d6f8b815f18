#include "textwin/money.h"

#include <cmath>

namespace {

double rounded_sum(double x) { return x + 0.5000001; }

bool over(int64_t v) { return v == MONEY_OVERFLOW; }

int64_t checked(int64_t v) { return v <= -WIDE_LIMIT || v >= WIDE_LIMIT ? MONEY_OVERFLOW : v; }

// One past each end of the 32-bit range, as doubles.
constexpr double BELOW_MONEY = static_cast<double>(MONEY_MIN) - 1.0;
constexpr double ABOVE_MONEY = static_cast<double>(MONEY_MAX) + 1.0;

}  // namespace

bool nearest_cent_fits(double x) {
    const double y = rounded_sum(x);
    return y > BELOW_MONEY && y < ABOVE_MONEY;
}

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

int64_t money_add(int64_t a, int64_t b) { return over(a) || over(b) ? MONEY_OVERFLOW : checked(a + b); }

int64_t money_sub(int64_t a, int64_t b) { return over(a) || over(b) ? MONEY_OVERFLOW : checked(a - b); }

int64_t money_mul(int64_t a, int64_t count) {
    int64_t product = 0;
    if (over(a) || over(count) || __builtin_mul_overflow(a, count, &product)) return MONEY_OVERFLOW;
    return checked(product);
}
