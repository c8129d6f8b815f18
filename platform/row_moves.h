// Rows of the screen that moved up or down as a whole (a window moved, a
// page scrolled): found by comparing what the terminal shows with what it
// is to show, so that the terminal's own scrolling moves them instead of
// every cell being sent again.
#pragma once
#include "platform/platform.h"

// The terminal's rows first to last (1-based, a scroll region) scrolled by
// rows: down when positive (rows first+by to last then show what first to
// last-by showed, rows first to first+by-1 come up blank), up when negative
// (rows first to last+by show what first-by to last showed, the last -by
// rows come up blank). by 0: nothing worth scrolling.
struct RowMove {
    int first = 0, last = 0, by = 0;
};

// What sending a cell costs (the bytes of its character, say).
using CellCost = int (*)(Cell);

// The one move that saves the most, with n rows of SCREEN_COLS cells shown
// now and wanted next: each cell sent costs what cell_cost says, the rows
// that come up blank are sent whole, a scroll costs cost; by 0 when no
// move saves anything.
RowMove best_row_move(const Cell* shown, const Cell* next, int n, int cost, CellCost cell_cost);

// What the rows show after the move: shown scrolled, the blank rows left
// as they were (they are drawn whole afterwards).
void apply_row_move(Cell* shown, int n, const RowMove& move);
