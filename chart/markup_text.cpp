/*
 * Escapes text for markup and puts commas between the thousands of a plain number.
 */
#include "chart/markup_text.h"

void append_escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed, and
            // would be blanked.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') out += ' ';
            else out += c;
        }
    }
}

std::string markup_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text);
    return out;
}

std::string grouped(std::string_view plain) {
    std::size_t start = !plain.empty() && (plain[0] == '-' || plain[0] == '+') ? 1 : 0;
    std::size_t end = plain.find('.');
    if (end == std::string_view::npos) end = plain.size();
    std::string out(plain.substr(0, start));
    for (std::size_t k = start; k < end; ++k) {
        // Counts the digits left before the point: in "-1234567.89" commas go before the 2 and the
        // 5, giving "-1,234,567.89".
        if (k > start && (end - k) % 3 == 0) out += ',';
        out += plain[k];
    }
    out += plain.substr(end);
    return out;
}

