// The 80 x 25 screen on a terminal of 24 rows: every row but one is shown,
// the one left out chosen afresh from what the screen holds, so that what
// the user needs stays in view (the calculator's rows, a message or a
// prompt on the bottom row, a help page with its title).
#pragma once
#include "platform/platform.h"

// The row (1-25) left out of cells, a whole screen: the bottom or the top
// row where it holds nothing (one character in one attribute, such as the
// backdrop), else where it holds only frame lines, shades and blanks, else
// the lowest empty row between (the one above a prompt on the bottom row),
// else the top row.
int hidden_row(const Cell* cells);

// The screen row a view row shows (1-based; hidden 0 when no row is left
// out), and the view row of a screen row (0 when it is the one left out).
inline int screen_row_of(int view_row, int hidden) {
    return hidden && view_row >= hidden ? view_row + 1 : view_row;
}
inline int view_row_of(int screen_row, int hidden) {
    if (!hidden || screen_row < hidden) return screen_row;
    return screen_row == hidden ? 0 : screen_row - 1;
}
