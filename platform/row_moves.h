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

// What sending a cell costs (the bytes of its character, say), and what a
// move does (NO_MOVE for one the terminal cannot make).
using CellCost = int (*)(Cell);
using MoveCost = int (*)(const RowMove&);
inline constexpr int NO_MOVE = 1 << 20;

// The one move that saves the most, with n rows of SCREEN_COLS cells shown
// now and wanted next: each cell sent costs what cell_cost says, the rows
// that come up blank are sent whole, a scroll costs what move_cost says;
// of moves that save as much, the one of fewest rows; by 0 when no move
// saves anything.
RowMove best_row_move(const Cell* shown, const Cell* next, int n, CellCost cell_cost, MoveCost move_cost);

// What the rows show after the move: shown scrolled, the blank rows left
// as they were (they are drawn whole afterwards).
void apply_row_move(Cell* shown, int n, const RowMove& move);
