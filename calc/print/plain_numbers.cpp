#include "calc/print/plain_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/shared/state.h"
#include "textwin/numtext.h"

int plain_amount(int64_t cents, char* out) {
    char* p = out;
    uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    if (cents < 0) *p++ = '-';
    p = std::to_chars(p, out + PLAIN_AMOUNT_SIZE - 4, magnitude / 100).ptr;
    const unsigned hundredths = static_cast<unsigned>(magnitude % 100);
    *p++ = '.';
    *p++ = static_cast<char>('0' + hundredths / 10);
    *p++ = static_cast<char>('0' + hundredths % 10);
    *p = '\0';
    return static_cast<int>(p - out);
}

std::string plain_amount(int64_t cents) {
    char text[PLAIN_AMOUNT_SIZE];
    return std::string(text, plain_amount(cents, text));
}

int plain_count(int64_t count, char* out) {
    char* end = std::to_chars(out, out + PLAIN_AMOUNT_SIZE - 1, count).ptr;
    *end = '\0';
    return static_cast<int>(end - out);
}

std::string plain_rate(double annual_rate) {
    if (!real_fits(annual_rate, RATE_WIDTH, RATE_DECIMALS)) {
        // Wider than the rate field (an APR of heavy costs): the same four
        // decimals, rounded half away from zero, in as many digits as it
        // takes; a rate too large for them in exponent form, and one that
        // no number holds as null.
        if (!std::isfinite(annual_rate)) return "null";
        char text[48];
        const double size = annual_rate < 0 ? -annual_rate : annual_rate;
        if (size >= 1e14) {
            std::snprintf(text, sizeof text, "%.6e", annual_rate);
            return text;
        }
        const auto scaled = static_cast<long long>(size * 10000.0 + 0.5);
        std::snprintf(text, sizeof text, "%s%lld.%04lld", annual_rate < 0 ? "-" : "", scaled / 10000, scaled % 10000);
        return text;
    }
    const char* text = format_real(annual_rate, RATE_WIDTH, RATE_DECIMALS);
    while (*text == ' ') ++text;
    return std::string(*text == '.' ? "0" : "") + text;
}
