// Where the 80 x 25 screen goes in a terminal of a given size.
#pragma once
#include <string>
#include <vector>

struct NoticeLine {
    int col, row;          // 1-based terminal cell of the first character
    std::string text;
};

struct TermLayout {
    bool fits;             // the terminal holds the whole screen
    int col, row;          // terminal cell of screen cell (1, 1) when it fits
    std::vector<NoticeLine> notice;  // what to show instead when it does not
};

TermLayout terminal_layout(int cols, int rows);
