// Where the 80 x 25 screen goes in a terminal of a given size.
#pragma once
#include <string>
#include <vector>

struct NoticeLine {
    int col, row;          // 1-based terminal cell of the first character
    std::string text;
};

// The fewest rows that show the screen: on 24 one of its rows is left out,
// on 23 two (screen_view.h).
constexpr int LEAST_ROWS = 23;

struct TermLayout {
    bool fits;             // the terminal shows the screen
    int col, row;          // terminal cell of the first row's column 1 when it fits
    int rows_shown;        // 25, or 24 or 23 when the terminal has only those
    std::vector<NoticeLine> notice;  // what to show instead when it does not
};

TermLayout terminal_layout(int cols, int rows);
