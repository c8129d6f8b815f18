#include "settings/text.h"

#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

enum class Kind { Number, Letter, Word, Text };

struct Field {
    const char* name;
    std::size_t offset;
    Kind kind;
    int low = 0, high = 0;          // Number: the accepted range
    const char* letters = "";       // Letter: the accepted letters
    const char* choices = "";       // Letter: the letters and what they mean; Word: the words
    const char* const* words = nullptr;  // Word: the word of each letter, in the order of letters
};

// The colour schemes by the words the programs know them by.
const char* const SCHEME_WORDS[] = {"normal", "high"};

const Field FIELDS[] = {
    {"video_choice", offsetof(InstalledSettings, video_choice), Kind::Number, 0, 5},
    {"cursor_size", offsetof(InstalledSettings, cursor_size), Kind::Letter, 0, 0, "BS", "B (block) or S (small)"},
    {"default_mode", offsetof(InstalledSettings, default_mode), Kind::Letter, 0, 0, "LS", "L (loan) or S (savings)"},
    {"clear_screen", offsetof(InstalledSettings, clear_screen), Kind::Letter, 0, 0, "YN", "Y (yes) or N (no)"},
    {"window_column", offsetof(InstalledSettings, window_column), Kind::Number, 1, LAST_WINDOW_COLUMN},
    {"lines_per_page", offsetof(InstalledSettings, lines_per_page), Kind::Number, FEWEST_PAGE_LINES, MOST_PAGE_LINES},
    {"print_destination", offsetof(InstalledSettings, print_destination), Kind::Text},
    {"colours", offsetof(InstalledSettings, colours), Kind::Word, 0, 0, "NH", "normal or high", SCHEME_WORDS},
};

unsigned char* bytes_of(InstalledSettings& record) { return reinterpret_cast<unsigned char*>(&record); }
const unsigned char* bytes_of(const InstalledSettings& record) {
    return reinterpret_cast<const unsigned char*>(&record);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

const Field* field_named(std::string_view name) {
    for (const Field& field : FIELDS) {
        if (name == field.name) return &field;
    }
    return nullptr;
}

std::string shown_byte(unsigned char byte, bool blank_is_text) {
    if ((byte > ' ' || (blank_is_text && byte == ' ')) && byte < 0x7F) return std::string(1, static_cast<char>(byte));
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    return escaped;
}

// The length of the UTF-8 character at the start of text from U+00A0 on,
// encoded in the fewest bytes; 0 when there is none.
std::size_t printable_character(std::string_view text) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || text.size() < length) return 0;
    unsigned code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(k) & 0x3F);
    }
    const unsigned least[] = {0, 0, 0xA0, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// A value of the user's in a message: shown printable, and cut short when
// long, so that a wrong line of a damaged file stays a line on the screen.
constexpr std::size_t LONGEST_QUOTED = 40;

std::string quoted(std::string_view value) {
    const bool cut = value.size() > LONGEST_QUOTED;
    return "'" + printable_text(value.substr(0, LONGEST_QUOTED)) + (cut ? "'..." : "'");
}

std::string shown_value(const InstalledSettings& record, const Field& field) {
    const unsigned char* at = bytes_of(record) + field.offset;
    switch (field.kind) {
    case Kind::Number: return std::to_string(*at);
    case Kind::Letter: return shown_byte(*at, false);
    case Kind::Word: {
        const char* letter = *at ? std::strchr(field.letters, *at) : nullptr;
        return letter ? field.words[letter - field.letters] : shown_byte(*at, false);
    }
    case Kind::Text: break;
    }
    std::size_t length = 0;
    while (length < DESTINATION_WIDTH && at[length] != '\0') ++length;
    while (length > 0 && at[length - 1] == ' ') --length;
    std::string text;
    for (std::size_t k = 0; k < length; ++k) text += shown_byte(at[k], true);
    return text;
}

std::string field_line(const InstalledSettings& record, const Field& field) {
    return std::string(field.name) + "=" + shown_value(record, field) + "\n";
}

std::string field_names() {
    std::string names;
    for (const Field& field : FIELDS) names += (names.empty() ? "" : ", ") + std::string(field.name);
    return names;
}

// The field's value from the text: 0, or 1 with why it is refused.
int set_number(unsigned char* at, const Field& field, std::string_view value, std::string& why) {
    int number = -1;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    if (value.empty() || value.front() == '-' || value.front() == '+' || error != std::errc() || stop != end ||
        number < field.low || number > field.high) {
        why = std::string(field.name) + " must be a whole number from " + std::to_string(field.low) + " to " +
              std::to_string(field.high) + ", not " + quoted(value);
        return 1;
    }
    *at = static_cast<unsigned char>(number);
    return 0;
}

int set_letter(unsigned char* at, const Field& field, std::string_view value, std::string& why) {
    char letter = value.size() == 1 ? value[0] : '\0';
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter == '\0' || std::string_view(field.letters).find(letter) == std::string_view::npos) {
        why = std::string(field.name) + " must be " + field.choices + ", not " + quoted(value);
        return 1;
    }
    *at = static_cast<unsigned char>(letter);
    return 0;
}

// A word of the field's, in any case, keeps its letter.
int set_word(unsigned char* at, const Field& field, std::string_view value, std::string& why) {
    for (std::size_t k = 0; field.letters[k]; ++k) {
        const std::string_view word = field.words[k];
        bool same = value.size() == word.size();
        for (std::size_t i = 0; same && i < word.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(value[i])) == word[i];
        if (same) {
            *at = static_cast<unsigned char>(field.letters[k]);
            return 0;
        }
    }
    why = std::string(field.name) + " must be " + field.choices + ", not " + quoted(value);
    return 1;
}

int set_destination(unsigned char* at, const Field& field, std::string_view value, std::string& why) {
    const std::string name = field.name;
    if (value.size() > std::size_t{DESTINATION_FIELD}) {
        why = name + " must be at most " + std::to_string(DESTINATION_FIELD) + " characters long, not " +
              std::to_string(value.size());
        return 1;
    }
    for (const char c : value) {
        if (c < ' ' || c > '~') {
            why = name + " must be printable characters (letters, digits, signs, blanks)";
            return 1;
        }
    }
    for (std::size_t k = 0; k < DESTINATION_WIDTH; ++k)
        at[k] = k < value.size() ? static_cast<unsigned char>(value[k]) : ' ';
    at[DESTINATION_WIDTH] = '\0';
    return 0;
}

int set_field(InstalledSettings& record, const Field& field, std::string_view value, std::string& why) {
    unsigned char* at = bytes_of(record) + field.offset;
    switch (field.kind) {
    case Kind::Number: return set_number(at, field, value, why);
    case Kind::Letter: return set_letter(at, field, value, why);
    case Kind::Word: return set_word(at, field, value, why);
    case Kind::Text: break;
    }
    return set_destination(at, field, value, why);
}

}  // namespace

std::string describe_settings(const InstalledSettings& record) {
    std::string lines;
    for (const Field& field : FIELDS) lines += field_line(record, field);
    return lines;
}

std::string describe_setting(const InstalledSettings& record, std::string_view name) {
    const Field* field = field_named(name);
    return field ? field_line(record, *field) : "";
}

std::string_view setting_name(std::string_view assignment) { return trimmed(assignment.substr(0, assignment.find('='))); }

int assign_setting(InstalledSettings& record, std::string_view assignment, std::string& why) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) {
        why = quoted(assignment) + " is not name=value";
        return 1;
    }
    const std::string_view name = setting_name(assignment);
    const Field* field = field_named(name);
    if (!field) {
        why = "unknown field " + quoted(name) + "; the fields are " + field_names();
        return 1;
    }
    return set_field(record, *field, trimmed(assignment.substr(equals + 1)), why);
}

// A field is sound when its value, shown as text and set again from that
// text as assign_setting sets it, gives back the same bytes.
int check_settings(const InstalledSettings& record, std::string& why) {
    for (const Field& field : FIELDS) {
        InstalledSettings again = record;
        const std::string value = shown_value(record, field);
        std::string refused;
        if (set_field(again, field, trimmed(value), refused) != 0 ||
            std::memcmp(bytes_of(again), bytes_of(record), sizeof record) != 0) {
            why = std::string(field.name) + "=" + value;
            return 1;
        }
    }
    return 0;
}

std::string printable_text(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        const unsigned char byte = static_cast<unsigned char>(text.front());
        std::size_t length = 1;
        if (byte >= ' ' && byte < 0x7F) shown += text.front();
        else if ((length = printable_character(text)) > 0) shown.append(text.substr(0, length));
        else {
            length = 1;
            shown += shown_byte(byte, false);
        }
        text.remove_prefix(length);
    }
    return shown;
}

std::vector<SettingsLine> settings_lines(std::string_view file_text) {
    std::vector<SettingsLine> lines;
    int number = 0;
    while (!file_text.empty()) {
        const std::size_t end = file_text.find('\n');
        const std::string_view line = trimmed(file_text.substr(0, end));
        ++number;
        if (!line.empty() && line.front() != '#') lines.push_back({number, line});
        file_text.remove_prefix(end == std::string_view::npos ? file_text.size() : end + 1);
    }
    return lines;
}
