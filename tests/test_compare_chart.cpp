// F7 in the F9 comparison window: A's and B's balances over one time line
// over the whole screen, on the headless screen as the user sees it, and
// the window given back exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc/screen/compare_chart.h"
#include "calc/shared/state.h"
#include "platform/cp437.h"
#include "support/calc_session.h"
#include "support/chart_golden.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/video.h"

namespace {

// The years the print dialog would number from, so that the chart's are
// the same every year.
Step in_2026() {
    return [] {
        std::memcpy(calc_state.first_year_text, "2026", 4);
        std::memcpy(calc_state.first_year_periods_text, " 12", 3);
    };
}

// A held, B computed, the comparison window open.
std::vector<Step> compared(EntryValues a, EntryValues b) {
    return {in_2026(), fill_entries(a), press(KEY_F2), press(KEY_F9), fill_entries(b), press(KEY_F2), press(KEY_F9)};
}

std::string screen_lines(const Cells& cells) {
    std::string s;
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int col = 0; col < SCREEN_COLS; ++col) s += cp437_utf8(cells[static_cast<size_t>(row) * SCREEN_COLS + col].ch);
        s += "\n";
    }
    return s;
}

std::string row_of(const Cells& cells, int row) {
    std::string s;
    for (int col = 0; col < SCREEN_COLS; ++col) s += cp437_utf8(cells[static_cast<size_t>(row - 1) * SCREEN_COLS + col].ch);
    return s;
}

// 100,000.00 over 30 years at 8.25 % (PMT 751.27) against 15 years at
// 6.5 % (PMT 871.11).
const EntryValues LONG_LOAN = {"100000.00", "", "360", "8.25"};
const EntryValues SHORT_LOAN = {"100000.00", "", "180", "6.50"};

class CompareChart : public CalcScreenTest {};

TEST_F(CompareChart, LoanComparisonWholeScreen) {
    Kept chart;
    std::vector<Step> steps = compared(LONG_LOAN, SHORT_LOAN);
    steps.push_back(press(KEY_F7));
    steps.push_back(keep_then(chart, KEY_ESC));
    run('L', steps);
    expect_golden(golden_dump(chart.cells, false), "compare_loans.txt");
    // In a locale without UTF-8 A and B stay apart.
    expect_golden(golden_dump(chart.cells, true), "compare_loans_c_locale.txt");
    // The legend: each plan's payment and rate, worked out by hand.
    const std::string screen = screen_lines(chart.cells);
    EXPECT_NE(screen.find("A  Loan 100,000.00 at 8.25% | 360 payments of 751.27"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("B  Loan 100,000.00 at 6.5% | 180 payments of 871.11"), std::string::npos)
        << screen;
}

// 1,000.00 and 100.00 a month for ten years at 6 % against 7 % for five:
// both balances grow; the ten years' (FV 17,830.80 at 6 %) sets the scale.
TEST_F(CompareChart, SavingsComparisonWholeScreen) {
    Kept chart;
    std::vector<Step> steps = compared({"1000.00", "100.00", "120", "6.00"}, {"1000.00", "100.00", "60", "7.00"});
    steps.push_back(press(KEY_F7));
    steps.push_back(keep_then(chart, KEY_ESC));
    run('A', steps);
    expect_golden(golden_dump(chart.cells, false), "compare_savings.txt");
    const std::string screen = screen_lines(chart.cells);
    EXPECT_NE(screen.find("Compare Savings Chart"), std::string::npos) << screen;
    EXPECT_NE(screen.find("deposits of 100.00"), std::string::npos) << screen;
}

// Each closing key gives the comparison window back exactly: every cell,
// its colours and the cursor in the field it was in; the window then goes
// on from that field (the costs typed on after the chart land there).
TEST_F(CompareChart, ClosingKeysRestoreTheComparisonWindow) {
    struct Case {
        const char* name;
        int mode;
        std::vector<Step> window;
    };
    const Case cases[] = {
        {"loans, in the costs field", 'L',
         [] {
             std::vector<Step> s = compared(LONG_LOAN, SHORT_LOAN);
             s.push_back(type("12\t"));
             return s;
         }()},
        {"savings", 'A', compared({"1000.00", "100.00", "120", "6.00"}, {"1000.00", "100.00", "60", "7.00"})},
    };
    for (const Case& c : cases) {
        for (int key : {KEY_ESC, KEY_ENTER, KEY_F7}) {
            SCOPED_TRACE(std::string(c.name) + ", key " + std::to_string(key));
            SetUp();
            Kept before, shown, after;
            std::vector<Step> steps = c.window;
            steps.push_back(keep_then(before, KEY_F7));
            steps.push_back(keep_then(shown, key));
            steps.push_back(keep_then(after, KEY_NONE));
            run(c.mode, steps);
            EXPECT_GT(differences(before.cells, shown.cells), 1000) << "the chart covers the screen";
            EXPECT_EQ(differences(before.cells, after.cells), 0) << screen_lines(before.cells) << screen_lines(after.cells);
            EXPECT_EQ(after.cursor.col, before.cursor.col);
            EXPECT_EQ(after.cursor.row, before.cursor.row);
            EXPECT_EQ(after.cursor.visible, before.cursor.visible);
            TearDown();
        }
    }
}

// After the chart the loan window's fields take keys where they left off:
// the period typed before it and the costs after it refinance A.
TEST_F(CompareChart, RefinanceWorksAfterTheChart) {
    std::vector<Step> steps = compared({"10000.00", "", "12", "12.00"}, {"10000.00", "", "6", "6.00"});
    steps.insert(steps.end(), {type("6\t"), press(KEY_F7), press(KEY_ESC), type("50.00\tU"), press(KEY_F2)});
    Kept refinanced;
    steps.push_back(keep_then(refinanced, KEY_NONE));
    run('L', steps);
    // The hand-worked refinance of the comparison window's own tests.
    EXPECT_NE(screen_lines(refinanced.cells).find("Break-even period 3; saving over the rest of A 41.23"),
              std::string::npos)
        << screen_lines(refinanced.cells);
}

// A refinance's chart: B takes over from A's period 6 and ends 6 periods
// later with A's own end; a click on B's start names both balances there.
TEST_F(CompareChart, RefinancedBStartsWhereAIsRefinanced) {
    std::vector<Step> steps = compared({"10000.00", "", "12", "12.00"}, {"10000.00", "", "6", "6.00"});
    steps.insert(steps.end(), {type("6\t50.00\tU"), press(KEY_F2), press(KEY_F7)});
    Kept chart, clicked;
    steps.push_back([&chart] {
        chart.cells = snapshot();
        headless_push_key(KEY_NONE);
    });
    // The plot runs over periods 0 to 12 in 74 columns from screen column
    // 6 (after the frame, the figures "10k" and the axis): period 6 at
    // 73 / 2, to the nearest column 37.
    steps.push_back([] { ScreenTest::click(6 + 37, 5); });
    steps.push_back(keep_then(clicked, KEY_ESC));
    run('L', steps);
    const std::string legend = screen_lines(chart.cells);
    EXPECT_NE(legend.find("B  Loan 5,149.20 at 6% | 6 payments of 873.28 | from A's period 6"),
              std::string::npos)
        << legend;
    // A after 6 payments of 888.49 at 1 % a month owes 5,149.20 (the
    // refinance's amount, the costs paid up front).
    EXPECT_NE(row_of(clicked.cells, SCREEN_ROWS - 1).find("Period 6 (2026): A 5,149.20, B 5,149.20 (its period 0)"),
              std::string::npos)
        << row_of(clicked.cells, SCREEN_ROWS - 1);
}

}  // namespace

namespace {

// A click on the comparison window's Chart button. The window's frame is
// at column 9, and at row 4 for loans (the buttons on inner row 15, Chart
// from inner column 19), at row 6 for savings (inner row 11, column 5).
TEST_F(CompareChart, ChartButtonOpensIt) {
    struct Case {
        const char* name;
        int mode;
        std::vector<Step> window;
        int col, row;
    };
    const Case cases[] = {
        {"loans", 'L', compared({"10000.00", "", "12", "12.00"}, {"10000.00", "", "6", "6.00"}), 9 + 20, 4 + 15},
        {"savings", 'A', compared({"1000.00", "100.00", "12", "6.00"}, {"1000.00", "100.00", "12", "7.00"}), 9 + 6, 6 + 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::vector<Step> steps = c.window;
        steps.push_back(press_at(c.col, c.row));
        Kept chart;
        steps.push_back(keep_then(chart, KEY_ESC));
        run(c.mode, steps);
        EXPECT_NE(row_of(chart.cells, 1).find(c.mode == 'L' ? "Compare Loans Chart" : "Compare Savings Chart"),
                  std::string::npos)
            << screen_lines(chart.cells);
        TearDown();
    }
}

}  // namespace
