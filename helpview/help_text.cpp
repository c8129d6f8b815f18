#include "helpview/help_text.h"

#include <algorithm>
#include <cstring>

namespace {

// The line feed or form feed that ends the line holding pos, or limit.
int line_end(const HelpText& t, int pos, int limit) {
    while (pos < limit && !ends_line(t.bytes[pos])) ++pos;
    return pos;
}

constexpr uint8_t FORM_FEED = '\f';
constexpr uint8_t LINE_FEED = '\n';
constexpr int SEARCH_WORD_OFFSET = 6;  // "@+", the code, one separator

// Position of the '@' when the line starting at pos is a header line, else -1.
int header_at(const HelpText& t, int pos) {
    int p = skip_leading(t, pos, t.length);
    return p < t.length && t.bytes[p] == '@' ? p : -1;
}

bool is_search_line(const HelpText& t, int at) { return at + 1 < t.length && t.bytes[at + 1] == '+'; }

// Calls visit(line start, '@' position) for every header line after the
// title line, in order, until it returns true.
template <typename Visit>
void each_header(const HelpText& t, Visit visit) {
    for (int pos = next_line(t, 0, t.length); pos < t.length; pos = next_line(t, pos, t.length)) {
        int at = header_at(t, pos);
        if (at >= 0 && visit(pos, at)) return;
    }
}

// The start of the first header line at or after pos, or the end of the text.
int next_header_line(const HelpText& t, int pos) {
    for (; pos < t.length; pos = next_line(t, pos, t.length))
        if (header_at(t, pos) >= 0) return pos;
    return t.length;
}

Topic header_line(const HelpText& t, int at) {
    Topic topic{at, line_end(t, at, t.length), 0, 0};
    topic.start = next_line(t, at, t.length);
    topic.end = next_header_line(t, topic.start);
    return topic;
}

}  // namespace

bool same_code(const TopicCode& a, const TopicCode& b) { return std::memcmp(a.c, b.c, CODE_SIZE) == 0; }

TopicCode upper_code(TopicCode code) {
    for (uint8_t& b : code.c)
        if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - ('a' - 'A'));
    return code;
}

TopicCode code_of(const char* text) {
    TopicCode code{};
    for (int i = 0; i < CODE_SIZE && text[i]; ++i) code.c[i] = static_cast<uint8_t>(text[i]);
    return code;
}

int next_line(const HelpText& t, int pos, int limit) {
    pos = line_end(t, pos, limit);
    return pos < limit ? pos + 1 : limit;
}

int skip_leading(const HelpText& t, int pos, int limit) {
    while (pos < limit && is_control(t.bytes[pos]) && !ends_line(t.bytes[pos])) ++pos;
    return pos;
}

std::string title_line(const HelpText& t) {
    int p = skip_leading(t, 0, t.length), end = p;
    while (end < t.length && !is_control(t.bytes[end])) ++end;
    return std::string(reinterpret_cast<const char*>(t.bytes) + p, end - p);
}

TopicCode code_at(const HelpText& t, const Topic& header, int offset) {
    TopicCode code;
    for (int i = 0; i < CODE_SIZE; ++i) code.c[i] = header_byte(t, header, offset + i);
    return code;
}

uint8_t header_byte(const HelpText& t, const Topic& topic, int offset) {
    if (topic.header < 0) return 0;
    int p = topic.header + offset;
    return p < topic.header_end ? t.bytes[p] : 0;
}

TopicCode link_target(const HelpText& t, const Topic& topic, int k) { return code_at(t, topic, 4 * k + 2); }

bool header_holds_ret(const HelpText& t, const Topic& topic) {
    for (int p = topic.header; p + CODE_SIZE <= topic.header_end; ++p)
        if (std::memcmp(t.bytes + p, "RET", CODE_SIZE) == 0) return true;
    return false;
}

bool search_word(const HelpText& t, const char* word, TopicCode* code) {
    int n = static_cast<int>(std::strlen(word));
    bool found = false;
    each_header(t, [&](int, int at) {
        if (!is_search_line(t, at)) return true;
        Topic line = header_line(t, at);
        int w = at + SEARCH_WORD_OFFSET;
        if (w + n <= line.header_end && std::memcmp(t.bytes + w, word, n) == 0) {
            *code = code_at(t, line, 2);
            found = true;
        }
        return found;
    });
    return found;
}

namespace {

// Calls visit(topic) for the topics in order until it returns true; true
// when one did.
template <typename Visit>
bool each_topic(const HelpText& t, Visit visit) {
    bool leading = true, found = false;
    each_header(t, [&](int, int at) {
        if (leading && is_search_line(t, at)) return false;
        leading = false;
        found = visit(header_line(t, at));
        return found;
    });
    return found;
}

}  // namespace

bool find_topic(const HelpText& t, const TopicCode& code, Topic* topic) {
    return each_topic(t, [&](const Topic& header) {
        if (!same_code(code_at(t, header, 1), code)) return false;
        *topic = header;
        return true;
    });
}

bool first_topic(const HelpText& t, Topic* topic) {
    return each_topic(t, [&](const Topic& header) {
        *topic = header;
        return true;
    });
}

bool topic_after(const HelpText& t, const Topic& topic, Topic* next) {
    if (topic.header < 0 || topic.end >= t.length) return false;
    const int at = header_at(t, topic.end);
    if (at < 0) return false;
    *next = header_line(t, at);
    return true;
}

int walk_back(const HelpText& t, const Topic& topic, int from, int lines) {
    int p = from - 2, passed = 0;
    for (; p >= topic.start; --p) {
        uint8_t b = t.bytes[p];
        if (b == FORM_FEED) break;
        if (b == LINE_FEED && lines && ++passed == lines) break;
    }
    return std::max(p + 1, topic.start);
}

int after_form_feed(const HelpText& t, const Topic& topic, int from) {
    for (int q = std::max(from, topic.start); q < topic.end; ++q)
        if (t.bytes[q] == FORM_FEED) return q + 1;
    return -1;
}
