// The expanded help text read as lines: the title line, header lines
// (search lines and topic headers), topics and the walks that page them.
// Every position is an index into the text; nothing is read outside it.
#pragma once
#include <cstdint>
#include <string>

struct HelpText {
    const uint8_t* bytes;
    int length;
};

inline constexpr int CODE_SIZE = 3;

// A three-byte topic code; bytes a header line does not hold read as 0.
struct TopicCode {
    uint8_t c[CODE_SIZE];
};

bool same_code(const TopicCode& a, const TopicCode& b);
TopicCode upper_code(TopicCode code);
// The first three bytes of a text (0 for those it lacks).
TopicCode code_of(const char* text);

// One topic: its header line and its text [start, end). Plain text has no
// header (header -1) and is one topic over the whole text.
struct Topic {
    int header;      // position of the header's '@'
    int header_end;  // the line end of the header
    int start, end;
};

// Bytes 0-31 and 128-255; a line ends at a line feed or a form feed.
inline bool is_control(uint8_t b) { return b < 32 || b >= 128; }
inline bool ends_line(uint8_t b) { return b == '\n' || b == '\f'; }

// Start of the line after the one holding pos, at most limit.
int next_line(const HelpText& t, int pos, int limit);
// The first byte of the line at pos that is not a skipped control
// character (any but a line feed or form feed), at most limit.
int skip_leading(const HelpText& t, int pos, int limit);

// The title: the visible part of the first line.
std::string title_line(const HelpText& t);

// Byte offset of a header line, 0 when the line ends before it.
uint8_t header_byte(const HelpText& t, const Topic& topic, int offset);
// The three bytes of a header from offset on, as a code (offset 1: the
// topic's own code).
TopicCode code_at(const HelpText& t, const Topic& header, int offset);
// The target of link k (1-based) of the topic's header.
TopicCode link_target(const HelpText& t, const Topic& topic, int k);
bool header_holds_ret(const HelpText& t, const Topic& topic);

// The code of the first search line whose word begins with the whole of
// word (case counts); false when none does.
bool search_word(const HelpText& t, const char* word, TopicCode* code);
// The topic whose header carries code; false when there is none.
bool find_topic(const HelpText& t, const TopicCode& code, Topic* topic);
// The topics in the order they come: the first (after the search lines),
// and the one after a topic; false when there is none.
bool first_topic(const HelpText& t, Topic* topic);
bool topic_after(const HelpText& t, const Topic& topic, Topic* next);

// Walks back from the second byte before from and returns the start of the
// page: after a form feed, after the lines-th line feed passed (0: count
// none), or the topic's start.
int walk_back(const HelpText& t, const Topic& topic, int from, int lines);
// Position after the first form feed at or after from, before the topic's
// end; -1 when there is none.
int after_form_feed(const HelpText& t, const Topic& topic, int from);
