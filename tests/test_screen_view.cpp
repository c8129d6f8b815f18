// Which rows of the screen a terminal of 24 or 23 rows leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/screen_view.h"

namespace {

constexpr uint8_t BACKDROP = 0xB2, DOUBLE_H = 0xCD, DOUBLE_V = 0xBA;

// A screen drawn for a case, cell by cell.
struct Screen {
    std::vector<Cell> cells = std::vector<Cell>(SCREEN_COLS * SCREEN_ROWS, Cell{' ', 0x07});
    // Columns and rows count from 1, as on the screen, so at(1, 1) is cells[0] and at(1, 2) is
    // cells[SCREEN_COLS]. Nothing checks the range, so callers keep to the screen.
    Cell& at(int col, int row) { return cells[(row - 1) * SCREEN_COLS + col - 1]; }
    Screen& fill(uint8_t ch, uint8_t attr) {
        for (Cell& c : cells) c = {ch, attr};
        return *this;
    }
    // Returns the screen, as fill and box do, so a case can be drawn in one expression. Later
    // calls draw over earlier ones.
    Screen& text(int col, int row, const std::string& s, uint8_t attr = 0x07) {
        for (size_t i = 0; i < s.size(); ++i) at(col + static_cast<int>(i), row) = {uint8_t(s[i]), attr};
        return *this;
    }
    // A double frame with a blank inside.
    Screen& box(int left, int top, int right, int bottom, uint8_t attr) {
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) {
                bool edge_row = r == top || r == bottom, edge_col = c == left || c == right;
                // All four corners get the same character, the edges between them their lines, and
                // the inside blanks.
                at(c, r) = {edge_row && edge_col ? uint8_t(0xC9) : edge_row ? DOUBLE_H : edge_col ? DOUBLE_V : uint8_t(' '), attr};
            }
        return *this;
    }
};

// The frame is 23 rows high, so top can be 1 to 3: at 1 rows 24 and 25 keep only the backdrop, at
// 3 rows 1 and 2 do.
Screen calculator(int top) {
    Screen s;
    s.fill(BACKDROP, 0x70).box(23, top, 57, top + 22, 0x1F).text(26, top + 1, "Loan Calculator 2.1", 0x1F);
    return s;
}

Screen help() {
    Screen s;
    s.box(1, 1, 80, 25, 0x7F).text(23, 1, "Loan and Savings Calculator - Help", 0x7F);
    for (int row = 2; row <= 22; row += 2) s.text(2, row, "help text on row " + std::to_string(row), 0x70);
    return s;
}

// A report page of lines rows (from row 1, or from row 2 when the first line
// is blank) and its prompt on the bottom row.
Screen report(bool first_line_blank, int lines = 23) {
    Screen s;
    for (int row = first_line_blank ? 2 : 1; row <= lines; ++row) s.text(1, row, "  12  1995/ 1  888.49  " + std::to_string(row));
    s.text(27, 25, "Hit <Enter> to Continue...", 0xCF);
    return s;
}

// The rows left out: on 24 rows one, on 23 that one and the next the same
// rule picks from the rows still shown.
TEST(ScreenView, TheRowsLeftOutHoldNothingTheUserNeeds) {
    struct Case {
        const char* what;
        Screen screen;
        int on24;
        std::vector<int> on23;
    } cases[] = {
        {"the calculator over the backdrop", calculator(1), 25, {24, 25}},
        {"the calculator one row down", calculator(2), 25, {1, 25}},
        {"the calculator moved to the bottom", calculator(3), 1, {1, 2}},
        {"a message on the bottom row, the calculator's frame on the top one",
         calculator(1).text(34, 25, "DATA IN ERROR", 0xCF), 1, {1, 24}},
        {"a help page: its bottom frame", help(), 25, {24, 25}},
        {"a help page with text on its last row", help().text(2, 24, "last line", 0x70), 25, {23, 25}},
        // Its title stays, and every row of text: an empty row of the page goes.
        {"a help page with a message in its bottom frame", help().text(35, 25, "Not found", 0x7F), 24, {23, 24}},
        {"a full help page with a message in its bottom frame", [] {
             Screen s = help().text(35, 25, "Not found", 0x7F);
             for (int row = 2; row <= 24; ++row) s.text(2, row, "text on row " + std::to_string(row), 0x70);
             return s;
         }(), 1, {1, 2}},
        {"a report page and its prompt", report(false), 24, {1, 24}},
        {"a report page of 22 lines and its prompt", report(false, 22), 24, {23, 24}},
        {"a report page that starts with an empty line", report(true), 1, {1, 24}},
        {"a cleared screen with a line of text", Screen().text(1, 1, "User Break..."), 25, {24, 25}},
        {"text on every row", [] {
             Screen s;
             for (int row = 1; row <= 25; ++row) s.text(1, row, "row " + std::to_string(row));
             return s;
         }(), 1, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hidden_rows(c.screen.cells.data(), 0), 0u);
        EXPECT_EQ(hidden_rows(c.screen.cells.data(), 1), row_bit(c.on24));
        EXPECT_EQ(hidden_rows(c.screen.cells.data(), 2), row_bit(c.on23[0]) | row_bit(c.on23[1]));
    }
}

// Each view row shows a screen row that is not left out, in order; a row
// left out has no view row, and a view row past the view is past the screen.
TEST(ScreenView, RowsOfTheViewAndOfTheScreen) {
    const std::vector<std::vector<int>> sets = {{}, {1}, {24}, {25}, {1, 2}, {1, 25}, {23, 24}, {24, 25}, {1, 24}};
    for (const std::vector<int>& set : sets) {
        ScreenRows hidden = 0;
        for (int row : set) hidden |= row_bit(row);
        std::vector<int> shown;
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            if (std::find(set.begin(), set.end(), row) == set.end()) shown.push_back(row);
        SCOPED_TRACE(testing::Message() << set.size() << " rows left out, first " << (set.empty() ? 0 : set[0]));
        for (size_t k = 0; k < shown.size(); ++k) {
            const int view_row = static_cast<int>(k) + 1;
            EXPECT_EQ(screen_row_of(view_row, hidden), shown[k]) << view_row;
            EXPECT_EQ(view_row_of(shown[k], hidden), view_row) << shown[k];
        }
        for (int row : set) EXPECT_EQ(view_row_of(row, hidden), 0) << row;
        EXPECT_GT(screen_row_of(static_cast<int>(shown.size()) + 1, hidden), SCREEN_ROWS);
    }
}

}  // namespace
