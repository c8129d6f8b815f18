// Finding a word in what the help book shows: every line of every topic,
// as its row shows it (escapes taken, no more than a row holds), in the
// order the topics come.
#pragma once
#include <vector>

#include "helpview/help_text.h"
#include "helpview/page.h"

struct BookLine {
    int topic;   // index into Book::topics
    int pos;     // start of the line
};

struct Book {
    std::vector<Topic> topics;
    std::vector<BookLine> lines;
};

// The topics of the text and their lines; plain text is one topic.
Book book_of(const HelpText& t, bool plain);

// The index of the line of topic at pos, or of the first line after it,
// from the end round to the start; -1 when the book has no lines.
int book_line_at(const Book& book, const Topic& topic, int pos);

struct Found {
    int line;    // index into Book::lines
    int col;     // 1-based cell of the row where the word starts
};

// The first place, from column col of book line `line` on, where a row
// shows word, capitals and small letters alike; on through the book, then
// from its start round to where the search began. False when the word
// shows nowhere. layout gives the text, the marker and the row's width.
bool find_in_book(const Book& book, const Page& layout, int line, int col, const char* word, Found* found);
