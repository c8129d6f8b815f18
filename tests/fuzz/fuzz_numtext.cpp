// Number texts on any value, width and format: every result is exactly its
// width; a value that fits reads back as itself; one that does not shows as
// asterisks where the routine says so; a re-formatted field keeps its
// amount, and re-formatting it again changes nothing.
//
// Input: byte 0 the width (as a signed byte), byte 1 the format flags, then
// eight bytes of a value (an integer and a double) and the rest as a typed
// field's text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "textwin/numtext.h"

namespace {

int clamped(int width) { return width < 1 ? 1 : width > FORMAT_MAX_WIDTH ? FORMAT_MAX_WIDTH : width; }

void check(bool ok) {
    if (!ok) std::abort();
}

bool all_of(const char* text, int n, char c) {
    for (int k = 0; k < n; ++k)
        if (text[k] != c) return false;
    return true;
}

bool number_chars(const char* text, int n) {
    for (int k = 0; k < n; ++k) {
        const char c = text[k];
        if (!(c == ' ' || c == '-' || c == DECIMAL_CHAR || c == THOUSANDS_CHAR || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

void check_long(int32_t value, int width, unsigned flags) {
    const int n = clamped(width);
    const std::string text = format_long(value, width, flags);
    check(static_cast<int>(text.size()) == n);
    check(number_chars(text.data(), n));
    const bool fits = number_fits(value, n, flags);
    if (fits) check(parse_amount(text.data(), n, static_cast<int>(flags & FMT_DECIMALS)) == value);

    const std::string wide = format_wide(value, width, flags);
    check(static_cast<int>(wide.size()) == n);
    check(fits ? wide == text : all_of(wide.data(), n, OVERFLOW_CHAR));
}

void check_real(double value, int width, int decimals) {
    const int n = clamped(width);
    const std::string text = format_real(value, width, decimals);
    check(static_cast<int>(text.size()) == n);
    if (!real_fits(value, width, decimals)) {
        check(all_of(text.data(), n, OVERFLOW_CHAR));
        return;
    }
    check(number_chars(text.data(), n));
    const double shown = parse_amount(text.data(), n, decimals);
    // Rounded to the nearest unit of the last decimal.
    check(std::fabs(shown - value * std::pow(10.0, decimals)) <= 0.5 + 1e-6 * std::fabs(shown) + 1e-9);
}

void check_reformat(std::string field, unsigned type) {
    const int width = static_cast<int>(field.size());
    const std::string typed = field;
    const int decimals = static_cast<int>(type & FMT_DECIMALS);
    bool overflow = false;
    const int32_t amount = parse_amount(typed.data(), width, decimals, &overflow);
    const bool reformats = number_reformats(field.data(), width, type);
    reformat_number(field.data(), width, type);
    if (!reformats) {
        check(field == typed);
        return;
    }
    check(!overflow);
    check(static_cast<int>(field.size()) == width);
    check(parse_amount(field.data(), width, decimals) == amount);
    const std::string once = field;
    check(number_reformats(field.data(), width, type));
    reformat_number(field.data(), width, type);
    check(field == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 10) return 0;
    const int width = static_cast<int8_t>(data[0]);
    const unsigned flags = data[1];
    int32_t value;
    double real;
    std::memcpy(&value, data + 2, sizeof value);
    std::memcpy(&real, data + 2, sizeof real);
    const int decimals = static_cast<int>(flags & FMT_DECIMALS);

    check_long(value, width, flags);
    check_real(real, width, decimals);
    // Values near the edge of what the fields hold, from the same bytes.
    check_real(static_cast<double>(value) / 100.0, width, decimals);

    // The typed text of a field of the rest's length (at most a few lines).
    std::string field(reinterpret_cast<const char*>(data + 10), size - 10);
    if (field.empty() || field.size() > 80) return 0;
    check_reformat(field, flags | FMT_NUMERIC);
    return 0;
}
