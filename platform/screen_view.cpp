#include "platform/screen_view.h"

#include <bit>
#include <initializer_list>

namespace {

const Cell* row_cells(const Cell* cells, int row) { return cells + (row - 1) * SCREEN_COLS; }

bool uniform(const Cell* cells, int row) {
    const Cell* r = row_cells(cells, row);
    for (int c = 1; c < SCREEN_COLS; ++c)
        if (r[c].ch != r[0].ch || r[c].attr != r[0].attr) return false;
    return true;
}

// Blanks, shades, blocks and frame lines (code page 437 B0h to DFh).
bool decoration(const Cell* cells, int row) {
    const Cell* r = row_cells(cells, row);
    for (int c = 0; c < SCREEN_COLS; ++c) {
        uint8_t ch = r[c].ch;
        if (!(ch == ' ' || ch == 0 || ch == 0xFF || (ch >= 0xB0 && ch <= 0xDF))) return false;
    }
    return true;
}

// The next row to leave out of those not in hidden.
int next_hidden(const Cell* cells, ScreenRows hidden) {
    int first = 1, last = SCREEN_ROWS;
    while (first < SCREEN_ROWS && (hidden & row_bit(first))) ++first;
    while (last > first && (hidden & row_bit(last))) --last;
    for (bool (*empty)(const Cell*, int) : {uniform, decoration}) {
        if (empty(cells, last)) return last;
        if (empty(cells, first)) return first;
    }
    for (bool (*empty)(const Cell*, int) : {uniform, decoration})
        for (int row = last - 1; row > first; --row)
            if (!(hidden & row_bit(row)) && empty(cells, row)) return row;
    return first;
}

}  // namespace

ScreenRows hidden_rows(const Cell* cells, int count) {
    ScreenRows hidden = 0;
    for (int k = 0; k < count; ++k) hidden |= row_bit(next_hidden(cells, hidden));
    return hidden;
}

int screen_row_of(int view_row, ScreenRows hidden) {
    int row = view_row;
    for (int r = 1; r <= row && r <= SCREEN_ROWS; ++r)
        if (hidden & row_bit(r)) ++row;
    return row;
}

int view_row_of(int screen_row, ScreenRows hidden) {
    if (screen_row >= 1 && screen_row <= SCREEN_ROWS && (hidden & row_bit(screen_row))) return 0;
    const int below = screen_row > SCREEN_ROWS ? SCREEN_ROWS + 1 : screen_row;
    return screen_row - std::popcount(hidden & (row_bit(below) - 1));
}
