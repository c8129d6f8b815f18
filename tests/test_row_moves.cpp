// Which rows of the screen moved up or down as a whole, and the scroll that
// moves them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/row_moves.h"

namespace {

constexpr int ROWS = SCREEN_ROWS, COST = 24;

int one(Cell) { return 1; }
int flat(const RowMove&) { return COST; }

// A screen: the backdrop with a window 35 columns wide of lines rows from
// top, no two of its rows alike in any column.
std::vector<Cell> window_at(int top, int lines = 10) {
    std::vector<Cell> cells(SCREEN_COLS * ROWS, Cell{0xB2, 0x70});
    for (int k = 0; k < lines; ++k)
        for (int c = 0; c < 35; ++c) cells[(top + k - 1) * SCREEN_COLS + 22 + c] = {uint8_t('A' + (k * 3 + c) % 26), 0x1F};
    return cells;
}

// A page of text, its line k on row k - shift, no two lines alike in any
// of their 60 columns.
std::vector<Cell> page(int shift) {
    std::vector<Cell> cells(SCREEN_COLS * ROWS, Cell{' ', 0x07});
    for (int row = 1; row <= ROWS; ++row)
        for (int c = 0; c < 60; ++c) cells[(row - 1) * SCREEN_COLS + c] = {uint8_t('!' + ((row + shift) * 5 + c) % 90), 0x07};
    return cells;
}

TEST(RowMoves, TheScrollThatMovesTheRows) {
    struct Case {
        const char* what;
        std::vector<Cell> shown, next;
        RowMove move;   // worked out by hand: the rows that change, the rows drawn whole
    } cases[] = {
        // Rows 3-12 go to 4-13: region 3-13, row 3 drawn whole.
        {"a window one row down", window_at(3), window_at(4), {3, 13, 1}},
        {"a window one row up", window_at(4), window_at(3), {3, 13, -1}},
        // Rows 3-12 go to 1-10: region 1-12, rows 11 and 12 drawn whole.
        {"a window two rows up to the top", window_at(3), window_at(1), {1, 12, -2}},
        {"a window three rows down to the bottom", window_at(10, 13), window_at(13, 13), {10, 25, 3}},
        {"a window three rows down", window_at(5, 13), window_at(8, 13), {5, 20, 3}},
        {"a window five rows up from the bottom", window_at(16), window_at(11), {11, 25, -5}},
        {"a page one line on", page(0), page(1), {1, 25, -1}},
        {"a page four lines back", page(8), page(4), {1, 25, 4}},
        {"nothing moved", window_at(7), window_at(7), {0, 0, 0}},
        // A single short row moved: drawing it is cheaper than a scroll and a blank row.
        {"a window of one row one row down", window_at(7, 1), window_at(8, 1), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RowMove m = best_row_move(c.shown.data(), c.next.data(), ROWS, one, flat);
        EXPECT_EQ(m.first, c.move.first);
        EXPECT_EQ(m.last, c.move.last);
        EXPECT_EQ(m.by, c.move.by);
        if (m.by == 0) continue;
        // Scrolled as the move says, every row but those left blank shows
        // what it is to show.
        std::vector<Cell> after = c.shown;
        apply_row_move(after.data(), ROWS, m);
        const int count = m.by > 0 ? m.by : -m.by, blank = m.by > 0 ? m.first : m.last - count + 1;
        for (int row = 1; row <= ROWS; ++row) {
            if (row >= blank && row < blank + count) continue;
            for (int col = 0; col < SCREEN_COLS; ++col) {
                const Cell a = after[(row - 1) * SCREEN_COLS + col], b = c.next[(row - 1) * SCREEN_COLS + col];
                ASSERT_TRUE(a.ch == b.ch && a.attr == b.attr) << "row " << row << " column " << col + 1;
            }
        }
    }
}

// Fewer rows shown (a terminal of 23 rows): nothing below them counts.
TEST(RowMoves, OnlyTheRowsShown) {
    const std::vector<Cell> shown = window_at(3), next = window_at(4);
    const RowMove m = best_row_move(shown.data(), next.data(), 23, one, flat);
    EXPECT_EQ(m.first, 3);
    EXPECT_EQ(m.last, 13);
    EXPECT_EQ(m.by, 1);
    std::vector<Cell> low = window_at(13), lower = window_at(14);
    EXPECT_EQ(best_row_move(low.data(), lower.data(), 23, one, flat).last, 23);
}

}  // namespace
