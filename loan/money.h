// Money in whole cents: the ranges a value must keep, the one rounding rule
// for computed amounts and counts, and sums that cannot wrap.
#pragma once

#include <cstdint>

// What a money field and the 32-bit record hold: -21,474,836.48 to
// 21,474,836.47.
inline constexpr int64_t MONEY_MIN = INT32_MIN;
inline constexpr int64_t MONEY_MAX = INT32_MAX;

// Sums are carried in 64 bits but only while a double still holds them
// exactly, below 2^53 in magnitude; beyond that they become MONEY_OVERFLOW,
// which every later sum keeps and every text shows as asterisks.
inline constexpr int64_t WIDE_LIMIT = int64_t{1} << 53;
inline constexpr int64_t MONEY_OVERFLOW = INT64_MIN;
// The largest amount of cents a double holds exactly: the reach of the
// command-line mode.
inline constexpr int64_t EXACT_MONEY_MAX = WIDE_LIMIT - 1;

inline bool fits_money(int64_t value) { return value >= MONEY_MIN && value <= MONEY_MAX; }
inline bool money_overflowed(int64_t value) { return value == MONEY_OVERFLOW; }

// One past each end of the 32-bit range, as doubles: a double strictly
// between them truncates toward zero to a value the range holds.
inline constexpr double BELOW_MONEY = static_cast<double>(MONEY_MIN) - 1.0;
inline constexpr double ABOVE_MONEY = static_cast<double>(MONEY_MAX) + 1.0;

// Add 0.5000001 and truncate toward zero. nearest_cent saturates beyond the
// 32-bit range (NaN gives 0); nearest_cent_wide gives MONEY_OVERFLOW from
// 2^53 on and for NaN.
int32_t nearest_cent(double x);
int64_t nearest_cent_wide(double x);

// Wide sums and products that stay MONEY_OVERFLOW once out of range.
int64_t money_add(int64_t a, int64_t b);
int64_t money_sub(int64_t a, int64_t b);
int64_t money_mul(int64_t a, int64_t count);
