#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "loan/money.h"

namespace {

TEST(Money, NearestCentRoundingRule) {
    const struct {
        double x;
        int32_t expected;
    } cases[] = {
        {2.5, 3}, {2.49, 2}, {-2.3, -1}, {11.5, 12}, {11.49999, 11}, {0.0, 0}, {-0.6, 0},
        {2147483646.4, 2147483646}, {-2147483648.4, -2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(nearest_cent(c.x), c.expected);
    }
}

TEST(Money, NearestCentOutOfRangeSaturates) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(nearest_cent(1e12), INT32_MAX);
    EXPECT_EQ(nearest_cent(-1e12), INT32_MIN);
    EXPECT_EQ(nearest_cent(nan), 0);
    EXPECT_EQ(nearest_cent_wide(1e12), 1000000000000);
    EXPECT_EQ(nearest_cent_wide(1e17), MONEY_OVERFLOW);
    EXPECT_EQ(nearest_cent_wide(nan), MONEY_OVERFLOW);
}

TEST(Money, ArithmeticOverflowIsSticky) {
    const int64_t big = int64_t{1} << 52;
    EXPECT_EQ(money_add(big, big), MONEY_OVERFLOW);
    EXPECT_EQ(money_add(big, -big), 0);
    EXPECT_EQ(money_sub(MONEY_OVERFLOW, 1), MONEY_OVERFLOW);
    EXPECT_EQ(money_add(1, MONEY_OVERFLOW), MONEY_OVERFLOW);
    EXPECT_EQ(money_mul(2000000000, 999), 1998000000000);
    EXPECT_EQ(money_mul(big, 4), MONEY_OVERFLOW);
    EXPECT_EQ(money_mul(INT64_MAX / 2, 3), MONEY_OVERFLOW);
}

}  // namespace
