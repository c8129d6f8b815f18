#include "helpview/search.h"

#include <cstring>

#include "textwin/word_search.h"

Book book_of(const HelpText& t, bool plain) {
    Book book;
    Topic topic{-1, -1, 0, t.length};
    bool more = plain || first_topic(t, &topic);
    while (more) {
        const int index = static_cast<int>(book.topics.size());
        book.topics.push_back(topic);
        for (int pos = topic.start; pos < topic.end; pos = next_line(t, pos, topic.end))
            book.lines.push_back({index, pos});
        more = !plain && topic_after(t, topic, &topic);
    }
    return book;
}

int book_line_at(const Book& book, const Topic& topic, int pos) {
    const int count = static_cast<int>(book.lines.size());
    for (int i = 0; i < count; ++i) {
        const Topic& mine = book.topics[book.lines[i].topic];
        if (mine.start > topic.start || (mine.header == topic.header && book.lines[i].pos >= pos)) return i;
    }
    return count ? 0 : -1;
}

bool find_in_book(const Book& book, const Page& layout, int line, int col, const char* word, Found* found) {
    const int count = static_cast<int>(book.lines.size()), length = static_cast<int>(std::strlen(word));
    if (count == 0 || length == 0 || line < 0 || line >= count) return false;
    uint8_t row[ROW_CELLS];
    for (int k = 0; k <= count; ++k) {
        const int at = (line + k) % count;
        const BookLine& l = book.lines[at];
        const int cells = shown_line(layout, book.topics[l.topic], l.pos, row);
        // The line the search began on is looked at again last, before its start column.
        const int from = k == 0 ? col : 1, to = k == count ? col - 1 : cells;
        if (int hit = find_word(row, cells, from, to, word)) {
            *found = {at, hit};
            return true;
        }
    }
    return false;
}
