#include "textwin/numtext.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

char number_buffer[FORMAT_MAX_WIDTH + 1];
char date_buffer[13];

int clamp_width(int width) {
    if (width < 1) return 1;
    return width > FORMAT_MAX_WIDTH ? FORMAT_MAX_WIDTH : width;
}

int text_length(const char* text, int given) {
    return given > 0 ? given : static_cast<int>(std::strlen(text));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

uint64_t magnitude_of(int64_t value) {
    return value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// value x 10^decimals, rounded half away from zero.
double scaled_real(double value, int decimals) {
    for (int k = 0; k < decimals; ++k) value *= 10.0;
    return value + (value >= 0 ? 0.5 : -0.5);
}

// Whether value truncates toward zero to a 32-bit number.
bool truncates_to_int32(double value) {
    return value > static_cast<double>(INT32_MIN) - 1.0 && value < static_cast<double>(INT32_MAX) + 1.0;
}

unsigned real_flags(int decimals) { return (static_cast<unsigned>(decimals) & FMT_DECIMALS) | FMT_BLANK_ZEROS; }

char* format_digits(int64_t value, int width, unsigned flags) {
    width = clamp_width(width);
    const int decimals = static_cast<int>(flags & FMT_DECIMALS);
    char* buf = number_buffer;
    std::memset(buf, '0', width);
    buf[width] = '\0';

    uint64_t magnitude = magnitude_of(value);
    for (int pos = width - 1; pos >= 0 && magnitude != 0; --pos, magnitude /= 10)
        buf[pos] = static_cast<char>('0' + magnitude % 10);

    const int point = width - 1 - decimals;
    if (decimals > 0 && point >= 0) {
        std::memmove(buf, buf + 1, point);
        buf[point] = DECIMAL_CHAR;
    }
    if (value < 0) buf[0] = '-';
    if (flags & FMT_THOUSANDS) insert_thousands(buf, decimals > 0 ? point : width);
    if ((flags & FMT_BLANK_ZEROS) && width > 1) blank_leading_zeros(buf, width - 1);
    return buf;
}

char* fill_overflow(int width) {
    width = clamp_width(width);
    std::memset(number_buffer, OVERFLOW_CHAR, width);
    number_buffer[width] = '\0';
    return number_buffer;
}

}  // namespace

// Whether value formatted with flags needs no more than width characters:
// its whole digits (with separators), the point and the decimals, the sign.
bool number_fits(int64_t value, int width, unsigned flags) {
    const int decimals = static_cast<int>(flags & FMT_DECIMALS);
    uint64_t whole = magnitude_of(value);
    for (int k = 0; k < decimals; ++k) whole /= 10;
    int digits = 0;
    for (; whole != 0; whole /= 10) ++digits;
    int needed = digits + (decimals > 0 ? decimals + 1 : 0) + (value < 0 ? 1 : 0);
    if ((flags & FMT_THOUSANDS) && digits > 0) needed += (digits - 1) / 3;
    return needed <= width;
}

char* format_long(int32_t value, int width, unsigned flags) { return format_digits(value, width, flags); }

char* format_into(char* dest, int32_t value, int width, unsigned flags) {
    std::memcpy(dest, format_long(value, width, flags), clamp_width(width));
    return dest;
}

bool real_fits(double value, int width, int decimals) {
    const double scaled = scaled_real(value, decimals);
    if (!truncates_to_int32(scaled)) return false;
    return number_fits(static_cast<int32_t>(scaled), width, real_flags(decimals));
}

char* format_real(double value, int width, int decimals) {
    // Digits that do not fit would read as another number: show the overflow sign.
    if (!real_fits(value, width, decimals)) return fill_overflow(width);
    return format_long(static_cast<int32_t>(scaled_real(value, decimals)), width, real_flags(decimals));
}

char* format_wide(int64_t value, int width, unsigned flags) {
    if (!number_fits(value, clamp_width(width), flags)) return fill_overflow(width);
    return format_digits(value, width, flags);
}

char* format_wide_into(char* dest, int64_t value, int width, unsigned flags) {
    std::memcpy(dest, format_wide(value, width, flags), clamp_width(width));
    return dest;
}

int32_t parse_amount(const char* text, int length, int decimals, bool* overflow) {
    constexpr int64_t limit = int64_t{INT32_MAX} + 1;  // one past the largest magnitude
    length = text_length(text, length);
    int64_t value = 0;
    int fraction = -1;  // -1: no decimal character seen yet
    bool negative = false;
    for (int k = 0; k < length; ++k) {
        const char c = text[k];
        if (c == DECIMAL_CHAR) {
            if (fraction < 0) fraction = 0;
        } else if (is_digit(c)) {
            if (fraction >= 0 && ++fraction > decimals) continue;
            if (value <= limit) value = value * 10 + (c - '0');
        } else if (c == '-') {
            negative = true;
        }
    }
    if (fraction >= 0)
        for (int k = fraction; k < decimals && value <= limit; ++k) value *= 10;
    const int64_t largest = negative ? limit : limit - 1;
    const bool too_big = value > largest;
    if (overflow) *overflow = too_big;
    if (too_big) value = largest;
    return static_cast<int32_t>(negative ? -value : value);
}

bool number_reformats(const char* text, int width, unsigned type) {
    bool overflow = false;
    const int32_t value = parse_amount(text, width, static_cast<int>(type & FMT_DECIMALS), &overflow);
    return !overflow && number_fits(value, width, type);
}

void reformat_number(char* text, int width, unsigned type) {
    if (!number_reformats(text, width, type)) return;
    const int32_t value = parse_amount(text, width, static_cast<int>(type & FMT_DECIMALS));
    // A field wider than any formatted number gets it in its last columns.
    const int lead = width > FORMAT_MAX_WIDTH ? width - FORMAT_MAX_WIDTH : 0;
    std::memset(text, ' ', lead);
    format_into(text + lead, value, width - lead, type);
}

char* insert_thousands(char* text, int end) {
    end = text_length(text, end);
    const int first = text[0] == '-' ? 1 : 0;
    for (int p = end - 4; p > 0 && is_digit(text[p]); p -= 4) {
        std::memmove(text + first, text + first + 1, p - first);
        text[p] = THOUSANDS_CHAR;
    }
    return text;
}

char* blank_leading_zeros(char* text, int length) {
    length = text_length(text, length);
    bool minus = false;
    int pos = 0;
    for (; pos < length; ++pos) {
        const char c = text[pos];
        if (c != '0' && c != THOUSANDS_CHAR && c != ' ' && c != '-') break;
        if (c == '-') minus = true;
        text[pos] = ' ';
    }
    if (pos > 0) text[pos - 1] = minus ? '-' : ' ';
    return text;
}

char* justify_left(char* text, int width) {
    width = text_length(text, width);
    int lead = 0;
    while (lead < width && text[lead] == ' ') ++lead;
    if (lead == 0 || lead == width) return text;
    std::memmove(text, text + lead, width - lead);
    std::memset(text + width - lead, ' ', lead);
    return text;
}

char* justify_right(char* text, int width) {
    width = text_length(text, width);
    int trail = 0;
    while (trail < width && text[width - 1 - trail] == ' ') ++trail;
    if (trail == 0 || trail == width) return text;
    std::memmove(text + trail, text, width - trail);
    std::memset(text, ' ', trail);
    return text;
}

char* justify_center(char* text, int width) {
    width = text_length(text, width);
    justify_left(text, width);
    int trail = 0;
    while (trail < width - 1 && text[width - 1 - trail] == ' ') ++trail;
    const int shift = trail - trail / 2;
    if (shift == 0 || text[0] == ' ') return text;  // nothing to move, or only blanks
    std::memmove(text + shift, text, width - shift);
    std::memset(text, ' ', shift);
    return text;
}

char* justify_by_flags(char* text, int width, unsigned flags) {
    const bool left = flags & FMT_LEFT, right = flags & FMT_RIGHT;
    if (left && right) return justify_center(text, width);
    if (right) return justify_right(text, width);
    if (left) return justify_left(text, width);
    return text;
}

namespace {

void put_number(int at, int part) { std::memcpy(date_buffer + at, format_long(part, 2, 0), 2); }

void put_month_name(int at, int month) {
    static const char names[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (month >= 1 && month <= 12)
        std::memcpy(date_buffer + at, names + 3 * (month - 1), 3);
    else
        std::memset(date_buffer + at, '?', 3);
}

struct DateParts {
    int century, year, month, day;
};

void write_date(const DateParts& d, int style) {
    switch (style) {
    case 1: put_number(0, d.month); put_number(2, d.century); put_number(4, d.year); put_number(6, d.day); break;
    case 2: put_number(0, d.month); put_number(3, d.day); put_number(6, d.century); put_number(8, d.year); break;
    case 3: put_number(0, d.month); put_number(3, d.day); put_number(6, d.year); break;
    case 4: put_number(0, d.month); put_number(3, d.century); put_number(5, d.year); break;
    case 5: put_number(0, d.month); put_number(3, d.year); break;
    case 6: put_number(0, d.month); put_number(3, d.day); break;
    case 7: put_month_name(0, d.month); put_number(4, d.day); break;
    case 8: put_month_name(0, d.month); put_number(4, d.day); put_number(7, d.century); put_number(9, d.year); break;
    case 9:
        put_month_name(0, d.month); put_number(4, d.day); date_buffer[6] = ',';
        put_number(8, d.century); put_number(10, d.year);
        break;
    }
}

}  // namespace

const char* date_text(const void* date, int style) {
    static const int lengths[] = {0, 8, 10, 8, 7, 5, 5, 6, 11, 12};
    const auto* bytes = static_cast<const unsigned char*>(date);
    std::memset(date_buffer, 0, sizeof date_buffer);
    if (style < 1 || style > 9) {
        std::memcpy(date_buffer, bytes, 4);
        return date_buffer;
    }
    std::memset(date_buffer, style == 7 || style == 9 ? ' ' : '/', lengths[style]);
    write_date({bytes[0], bytes[1], bytes[2], bytes[3]}, style);
    return date_buffer;
}

namespace {

const char* skip_blanks(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    return text;
}

}  // namespace

int32_t decimal_integer(const char* text) {
    text = skip_blanks(text);
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Only the low 16 bits are kept, so accumulate modulo 2^16.
    uint16_t value = 0;
    for (; is_digit(*text); ++text) value = static_cast<uint16_t>(value * 10 + (*text - '0'));
    if (negative) value = static_cast<uint16_t>(0u - value);
    return static_cast<int16_t>(value);
}

double decimal_real(const char* text) {
    text = skip_blanks(text);
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    const char* end = text + std::strlen(text);
    double value = 0.0;
    const std::errc error = std::from_chars(text, end, value, std::chars_format::general).ec;
    // Out of range: more than any field can show, so it is refused as such.
    if (error == std::errc::result_out_of_range) value = HUGE_VAL;
    else if (error != std::errc()) value = 0.0;
    return negative ? -value : value;
}
