// Which row of the screen a terminal of 24 rows leaves out.
#include <gtest/gtest.h>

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

// Row 24 stays blank between the last line and the prompt on row 25.
Screen report(bool first_line_blank) {
    Screen s;
    for (int row = first_line_blank ? 2 : 1; row <= 23; ++row) s.text(1, row, "  12  1995/ 1  888.49  " + std::to_string(row));
    s.text(27, 25, "Hit <Enter> to Continue...", 0xCF);
    return s;
}

TEST(ScreenView, TheRowLeftOutHoldsNothingTheUserNeeds) {
    struct Case {
        const char* what;
        Screen screen;
        int hidden;
    } cases[] = {
        {"the calculator over the backdrop", calculator(1), 25},
        {"the calculator moved to the bottom", calculator(3), 1},
        {"a message on the bottom row, the calculator's frame on the top one",
         calculator(1).text(34, 25, "DATA IN ERROR", 0xCF), 1},
        {"a help page: its bottom frame", help(), 25},
        {"a help page with a message in its bottom frame", help().text(35, 25, "Not found", 0x7F), 1},
        {"a report page and its prompt", report(false), 24},
        {"a report page that starts with an empty line", report(true), 1},
        {"a cleared screen with a line of text", Screen().text(1, 1, "User Break..."), 25},
        {"text on every row", [] {
             Screen s;
             // With no row free of text one must still go, and it is the top one.
             for (int row = 1; row <= 25; ++row) s.text(1, row, "row " + std::to_string(row));
             return s;
         }(), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(hidden_row(c.screen.cells.data()), c.hidden) << c.what;
}

TEST(ScreenView, RowsOfTheViewAndOfTheScreen) {
    // 0 means that no row is hidden, so the view has all 25. With 24 hidden, view rows 1 to 24
    // must avoid screen row 24 and map back to themselves, which also proves that no two share a
    // screen row.
    for (int hidden : {0, 1, 24, 25}) {
        for (int view_row = 1; view_row <= (hidden ? 24 : 25); ++view_row) {
            const int screen_row = screen_row_of(view_row, hidden);
            EXPECT_NE(screen_row, hidden) << view_row;
            EXPECT_EQ(view_row_of(screen_row, hidden), view_row) << hidden;
        }
        if (hidden) {
            // The hidden row has no place in the view; 0 can say so because view rows start at 1.
            EXPECT_EQ(view_row_of(hidden, hidden), 0);
        }
    }
}

}  // namespace
