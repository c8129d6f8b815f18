#include "platform/screen_view.h"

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

}  // namespace

int hidden_row(const Cell* cells) {
    for (bool (*empty)(const Cell*, int) : {uniform, decoration}) {
        if (empty(cells, SCREEN_ROWS)) return SCREEN_ROWS;
        if (empty(cells, 1)) return 1;
    }
    for (int row = SCREEN_ROWS - 1; row > 1; --row)
        if (uniform(cells, row)) return row;
    return 1;
}
