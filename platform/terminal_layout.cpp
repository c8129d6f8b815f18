/*
 * Works out where the screen goes in a terminal of a given size or, when the terminal is too
 * small, a centred two-line notice giving the size needed and the size found.
 */
#include "platform/terminal_layout.h"

#include "platform/platform.h"

namespace {

std::string size_text(int cols, int rows) {
    return std::to_string(cols) + " x " + std::to_string(rows);
}

// The notice, centred, each line cut to the terminal's width.
std::vector<NoticeLine> size_notice(int cols, int rows) {
    std::vector<std::string> lines = {
        "This program needs a terminal of " + size_text(SCREEN_COLS, LEAST_ROWS) + ".",
        "This one is " + size_text(cols, rows) + ": please make it larger.",
    };
    std::vector<NoticeLine> out;
    // Centres the two lines: 10 rows give top = 5, so they land on rows 5 and 6. On a single row
    // the loop's row test drops the second line.
    int top = rows > 2 ? (rows - 2) / 2 + 1 : 1;
    for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) <= rows; ++i) {
        std::string& text = lines[i];
        if (cols <= 0) break;
        if (static_cast<int>(text.size()) > cols) text.resize(cols);
        int col = (cols - static_cast<int>(text.size())) / 2 + 1;
        out.push_back({col, top + static_cast<int>(i), text});
    }
    return out;
}

}  // namespace

TermLayout terminal_layout(int cols, int rows) {
    if (cols < SCREEN_COLS || rows < LEAST_ROWS) return {false, 0, 0, SCREEN_ROWS, size_notice(cols, rows)};
    const int shown = rows < SCREEN_ROWS ? rows : SCREEN_ROWS;
    // A 100 x 30 terminal gets the screen's first cell at column 11, row 3.
    return {true, (cols - SCREEN_COLS) / 2 + 1, (rows - shown) / 2 + 1, shown, {}};
}
