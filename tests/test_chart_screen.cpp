// F7 on the entry screen: the chart of the last compute over the whole
// screen, on the headless screen as the user sees it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calc/screen/chart_screen.h"
#include "calc/shared/state.h"
#include "platform/cell_bytes.h"
#include "platform/cp437.h"
#include "support/calc_session.h"
#include "support/chart_golden.h"
#include "support/temp_dir.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/video.h"

namespace {

const Step LOAN_100000 = type("100000.00\t\t\t360" "8.25");
const Step SAVINGS_1000 = type("1000.00\t100.00\t\t120" "6.00");

// The years the print dialog would number from, so that the chart's are
// the same every year; then F7.
Step chart_key() {
    return [] {
        std::memcpy(calc_state.first_year_text, "2026", 4);
        std::memcpy(calc_state.first_year_periods_text, " 12", 3);
        headless_push_key(KEY_F7);
    };
}

std::string screen_text_of(const Cells& cells) {
    std::string s;
    for (const Cell& c : cells) s += cp437_utf8(c.ch ? c.ch : ' ');
    return s;
}

std::string screen_lines(const Cells& cells) {
    std::string s;
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int col = 0; col < SCREEN_COLS; ++col) s += cp437_utf8(cells[static_cast<size_t>(row) * SCREEN_COLS + col].ch);
        s += "\n";
    }
    return s;
}

class ChartScreen : public CalcScreenTest {
protected:
    // Starts afresh on a monochrome display.
    void monochrome() {
        TearDown();
        colour = false;
        SetUp();
    }
};

TEST_F(ChartScreen, LoanChartWholeScreen) {
    Kept chart;
    run('L', {LOAN_100000, press(KEY_F2), chart_key(), keep_then(chart, KEY_ESC)});
    expect_golden(golden_dump(chart.cells, false), "loan.txt");
    // In a locale without UTF-8 the same screen keeps its series apart.
    expect_golden(golden_dump(chart.cells, true), "loan_c_locale.txt");
}

TEST_F(ChartScreen, SavingsChartWholeScreen) {
    Kept chart;
    run('A', {SAVINGS_1000, press(KEY_F2), chart_key(), keep_then(chart, KEY_ESC)});
    expect_golden(golden_dump(chart.cells, false), "savings.txt");
}

TEST_F(ChartScreen, MonochromeLoanChartWholeScreen) {
    monochrome();
    Kept chart;
    run('L', {LOAN_100000, press(KEY_F2), chart_key(), keep_then(chart, KEY_ESC)});
    expect_golden(golden_dump(chart.cells, false), "loan_monochrome.txt");
    // Only what a monochrome display shows: normal, bright and reverse.
    for (const Cell& c : chart.cells) EXPECT_TRUE(c.attr == 0x07 || c.attr == 0x0F || c.attr == 0x70) << int(c.attr);
}

// F7 with no chart to show: a beep, and the screen as it was.
TEST_F(ChartScreen, NoChartBeforeAComputeOrAfterDataInError) {
    struct Case {
        const char* name;
        std::vector<Step> before;
    };
    const Case cases[] = {
        {"before a compute", {}},
        {"after data in error", {type("100000.00"), press(KEY_F2)}},
        {"after a reset", {LOAN_100000, press(KEY_F2), press(KEY_F10)}},
        {"after a compute that failed", {LOAN_100000, press(KEY_F2), type("\x19\t\x19"), press(KEY_F2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Kept before, after;
        int bells = 0;
        std::vector<Step> steps = c.before;
        steps.push_back([&before, &bells] {
            before.cells = snapshot();
            before.cursor = headless_cursor();
            bells = headless_bells();
            headless_push_key(KEY_F7);
        });
        steps.push_back(keep_then(after, KEY_ESC));
        run('L', steps);
        EXPECT_EQ(headless_bells(), bells + 1);
        EXPECT_EQ(differences(before.cells, after.cells), 0) << screen_lines(before.cells) << screen_lines(after.cells);
        EXPECT_EQ(after.cursor.col, before.cursor.col);
        EXPECT_EQ(after.cursor.row, before.cursor.row);
        TearDown();
    }
}

// Each closing key gives the calculator back exactly: every cell, its
// colours, the cursor and the field the user was in.
TEST_F(ChartScreen, ClosingKeysRestoreTheCalculator) {
    for (int key : {KEY_ESC, KEY_ENTER, KEY_F7}) {
        SCOPED_TRACE(key);
        SetUp();
        Kept before, shown, after;
        const std::vector<Seen> seen = run('L', {LOAN_100000, press(KEY_F2), type("\t"), keep_then(before, KEY_F7),
                                                 keep_then(shown, key), keep_then(after, KEY_ESC)});
        EXPECT_GT(differences(before.cells, shown.cells), 1000) << "the chart covers the screen";
        EXPECT_EQ(differences(before.cells, after.cells), 0);
        EXPECT_EQ(after.cursor.col, before.cursor.col);
        EXPECT_EQ(after.cursor.row, before.cursor.row);
        EXPECT_EQ(after.cursor.visible, before.cursor.visible);
        TearDown();
    }
}

// A click on a bar names its year's sums on the status row; on a balance
// column, its period's balance; elsewhere the keys come back.
TEST_F(ChartScreen, ClickShowsFiguresOnTheStatusRow) {
    // 10,000.00 at 12 % over 12 months in 2026: PMT(1%, 12, -10000) =
    // 888.49; the interest on each balance, rounded to the cent as a
    // spreadsheet would, comes to 661.86 (the last payment 888.47).
    std::vector<Step> steps = {type("10000.00\t\t\t12\t12.00"), press(KEY_F2), chart_key()};
    // The one year's bar starts at the bars' first column: the screen's
    // column 2 is the frame's inner edge, then the figures, then the axis.
    Kept chart;
    steps.push_back([&chart] {
        chart.cells = snapshot();
        ScreenTest::click(10, 20);
    });
    Kept clicked_bar;
    steps.push_back(keep_then(clicked_bar, KEY_NONE));
    steps.push_back([] { ScreenTest::click(12, 5); });
    Kept clicked_balance;
    steps.push_back(keep_then(clicked_balance, KEY_NONE));
    steps.push_back([] { ScreenTest::click(40, 1); });
    Kept clicked_title;
    steps.push_back(keep_then(clicked_title, KEY_ESC));
    const std::vector<Seen> seen = run('L', steps);
    const auto status_of = [](const Cells& cells) {
        std::string s;
        for (int col = 1; col < SCREEN_COLS - 1; ++col) s += cp437_utf8(cells[static_cast<size_t>(SCREEN_ROWS - 2) * SCREEN_COLS + col].ch);
        return s.erase(s.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(status_of(chart.cells), std::string(" ") + CHART_KEYS);
    EXPECT_EQ(status_of(clicked_bar.cells), " 2026: interest 661.86, principal 10,000.00, balance 0.00");
    EXPECT_NE(status_of(clicked_balance.cells).find(": balance "), std::string::npos) << status_of(clicked_balance.cells);
    EXPECT_EQ(status_of(clicked_title.cells), std::string(" ") + CHART_KEYS);
}

// F8 in the chart prints the yearly totals through the print dialog; the
// chart is there again afterwards.
TEST_F(ChartScreen, F8PrintsTheYearlyTotalsToAFile) {
    TempDir dir;
    char* was = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    // The print dialog: its year, the first year's periods, the page
    // length, the destination.
    std::vector<Step> steps = {type("1200.00\t\t\t12\t12.00"), press(KEY_F2), chart_key(), press(KEY_F8),
                               type("\t\x19" "2026\x19" "3\t\x19" "66\t\x19" "yearly.txt"), press(KEY_F2)};
    Kept after;
    steps.push_back(keep_then(after, KEY_ESC));
    const std::vector<Seen> seen = run('L', steps);
    std::ifstream in(dir.file("yearly.txt"));
    std::stringstream report;
    report << in.rdbuf();
    ASSERT_EQ(chdir(was), 0);
    std::free(was);
    // The 1,200.00 loan at 12 % over 12 months, three of them in 2026: by
    // hand, 2026 pays 33.15 interest and repays 286.71; 2027 46.27 and
    // 913.29, the largest year, whose bar is the full 31 columns: 29.5 of
    // them its principal. 2026's 319.86 takes 10.3, 9.3 its principal.
    // A file gets the printer's line ends.
    const std::string text = report.str();
    EXPECT_NE(text.find("LOAN YEARLY TOTALS"), std::string::npos) << text;
    EXPECT_NE(text.find("       2026          33.15         286.71  #########.\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("       2027          46.27         913.29  ##############################.\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(screen_text_of(after.cells).find("Paid off"), std::string::npos);
}

}  // namespace
