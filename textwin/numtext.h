// Number texts: money as whole cents with an implied decimal point, counts,
// rates and dates in fixed-width character fields. Pure text work: nothing
// here allocates or touches the screen.
#pragma once

#include <cstdint>

// Format flags. The same word is the field type of a form; only the bits
// marked as format bits matter to the routines here.
inline constexpr unsigned FMT_DECIMALS = 0x07;  // format bits: number of decimals
inline constexpr unsigned FMT_NUMERIC = 0x08;
inline constexpr unsigned FMT_UPPER = 0x10;     // format bit: blank leading zeros
inline constexpr unsigned FMT_LOWER = 0x20;     // format bit: thousands separators
inline constexpr unsigned FMT_LEFT = 0x40;
inline constexpr unsigned FMT_RIGHT = 0x80;
inline constexpr unsigned FMT_CHOICE = 0x200;
inline constexpr unsigned FMT_BLANK_ZEROS = FMT_UPPER;
inline constexpr unsigned FMT_THOUSANDS = FMT_LOWER;

inline constexpr char DECIMAL_CHAR = '.';
inline constexpr char THOUSANDS_CHAR = ',';
inline constexpr char OVERFLOW_CHAR = '*';

inline constexpr int FORMAT_MAX_WIDTH = 19;

// Whether value, formatted with flags, shows in width characters without
// losing a digit or its sign.
bool number_fits(int64_t value, int width, unsigned flags);

// Formats value into the shared result buffer: exactly width characters
// (1 to 19) and a terminator. Digits that do not fit are dropped on the left.
// The buffer is overwritten by the next call of format_long or format_real.
char* format_long(int32_t value, int width, unsigned flags);

// Copies the width characters of format_long into dest, without a terminator.
char* format_into(char* dest, int32_t value, int width, unsigned flags);

// Rounds value * 10^decimals half away from zero and formats it with leading
// zeros blanked. A value whose scaled form does not fit 32 bits, or whose
// digits do not all fit the width, gives a field of asterisks.
char* format_real(double value, int width, int decimals);
// Whether format_real shows value in full.
bool real_fits(double value, int width, int decimals);

// A wide amount: shown like format_long when all its digits fit the field,
// otherwise as width asterisks (always so for INT64_MIN, whose digits and
// sign are wider than any field).
char* format_wide(int64_t value, int width, unsigned flags);
char* format_wide_into(char* dest, int64_t value, int width, unsigned flags);

// Reads an amount in units of 10^-decimals; length 0 means strlen(text).
// A decimal character starts the fraction, extra fraction digits are dropped,
// a '-' anywhere makes it negative, every other character is skipped.
// When the amount does not fit 32 bits *overflow is set (if given) and the
// result is the nearest 32-bit value.
int32_t parse_amount(const char* text, int length, int decimals, bool* overflow = nullptr);

// Whether reformat_number rewrites the field: the width characters, read
// with parse_amount (the decimals of type), hold an amount within 32 bits
// whose digits fit the width.
bool number_reformats(const char* text, int width, unsigned type);
// Re-formats a numeric field as a form does when the field is left: rewrites
// it with format_into(width, type) when number_reformats, else leaves the
// text as typed, so that the program reading the field sees what was typed
// and refuses it.
void reformat_number(char* text, int width, unsigned type);

// Leading blanks, an optional sign, digits up to the first non-digit; the
// value is cut to 16 bits.
int32_t decimal_integer(const char* text);

// Leading blanks, an optional sign, digits with an optional fraction and
// exponent; read the same whatever the locale. 0 for a text with no number;
// a number too large for a double reads as infinite.
double decimal_real(const char* text);

// In-place edits; a length, end or width of 0 means strlen(text).
char* insert_thousands(char* text, int end);
char* blank_leading_zeros(char* text, int length);
char* justify_left(char* text, int width);
char* justify_right(char* text, int width);
char* justify_center(char* text, int width);
// By the FMT_LEFT and FMT_RIGHT bits of flags: left, right, both centred;
// neither leaves the text as it is.
char* justify_by_flags(char* text, int width, unsigned flags);

// date points to four bytes: century, year in the century, month (1-12), day.
// Styles 1 to 9 give the date as text in a shared 13-byte buffer; any other
// style copies the four bytes unchanged.
const char* date_text(const void* date, int style);
