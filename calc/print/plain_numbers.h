// Numbers as scripts and spreadsheets read them: amounts with exactly two
// decimals, a point and no thousands separators (10661.86, -0.05), the rate
// with four decimals, counts as plain integers.
#pragma once

#include <cstdint>
#include <string>

// Room for any amount and its terminator.
inline constexpr int PLAIN_AMOUNT_SIZE = 24;

// Writes cents as an amount into out with a terminator; returns its length.
int plain_amount(int64_t cents, char* out);
std::string plain_amount(int64_t cents);

// Writes a count into out with a terminator; returns its length.
int plain_count(int64_t count, char* out);

// The rate rounded to four decimals as the entry field shows it, with a 0
// before the point: 0.0000, 8.2500, 12.0005.
std::string plain_rate(double annual_rate);
