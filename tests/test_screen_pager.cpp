// The screen report's pager in the calculator's real main loop on the
// headless screen: a 360-payment schedule of 100,000.00 at 8.25 % from
// 1994, each view compared whole with the screen kept in tests/data/pager
// (checked by hand against the same schedule written to a file: the
// heading, the periods of each page, the year totals), and the summary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/print/print_path.h"
#include "calc/screen/type_field.h"
#include "calc/start/reset.h"
#include "textwin/video.h"
#include "support/calc_session.h"
#include "support/named_cases.h"
#include "support/temp_dir.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/word_search.h"

namespace {

using named_cases::PrintTo;

const std::string PROMPT = "Hit <Enter> to Continue...";

// The loan, F8, the report kind, and the print dialog: the year 1994, 12
// periods in the first year, 66 lines a page, the screen, F2.
std::vector<Step> to_report(const char* kind, const std::string& lines = "66",
                            const std::string& destination = "SCREEN") {
    return {type("100000.00\t\t\t360" "8.25"), press(KEY_F8), type(kind),
            type("\t\x19" "1994\x19" "12\t\x19" + lines + "\t\x19" + destination), press(KEY_F2)};
}

// One notch of the wheel over the screen, as xterm reports it.
Step wheel(bool down) {
    return [down] { headless_push_bytes(down ? "\x1b[<65;40;12M" : "\x1b[<64;40;12M"); };
}

std::string golden_path(const std::string& name) { return std::string(TEST_DATA_DIR) + "/pager/" + name; }

std::string golden(const std::string& name) {
    std::ifstream in(golden_path(name));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> rows_of(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream in(screen);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    rows.resize(25);
    return rows;
}

struct ViewCase {
    const char* name;
    const char* kind;          // the report: A or S
    std::vector<Step> keys;    // at the first page
    const char* golden;
};

class ScreenPager : public CalcScreenTest, public testing::WithParamInterface<ViewCase> {
protected:
    void SetUp() override {
        CalcScreenTest::SetUp();
        fresh();
    }
    // The calculator as it starts, with its print path: nothing kept from
    // a session before.
    static void fresh() {
        calc_reset();
        shadows = 1;
        install_print_path(check_type_field);
    }
    // What was seen once the keys, typed at the report's first page, were
    // taken; the report is left with Esc.
    std::string after(const char* kind, const std::vector<Step>& keys) {
        fresh();
        std::vector<Step> steps = to_report(kind);
        steps.insert(steps.end(), keys.begin(), keys.end());
        const std::size_t at = steps.size();
        steps.push_back(press(KEY_ESC));
        const std::vector<Seen> seen = run('L', steps);
        if (seen.size() <= at) {
            ADD_FAILURE() << "the session ended early";
            return "";
        }
        return seen[at].screen;
    }
};


TEST_P(ScreenPager, ShowTheViewWhole) {
    const ViewCase& c = GetParam();
    const std::string screen = after(c.kind, c.keys);
    if (std::getenv("AMORTA_WRITE_GOLDEN")) std::ofstream(golden_path(c.golden)) << screen;
    EXPECT_EQ(screen, golden(c.golden)) << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScreenPager,
    testing::Values(ViewCase{"FirstPage", "A", {}, "first_page.txt"},
                    ViewCase{"PgDn", "A", {press(KEY_PGDN)}, "second_page.txt"},
                    ViewCase{"PgUpFromTheThird", "A", {press(KEY_PGDN), press(KEY_PGDN), press(KEY_PGUP)}, "second_page.txt"},
                    ViewCase{"LetterBBack", "A", {press(KEY_PGDN), press(KEY_PGDN), type("b")}, "second_page.txt"},
                    ViewCase{"End", "A", {press(KEY_END)}, "last_page.txt"},
                    ViewCase{"CapitalG", "A", {type("G")}, "last_page.txt"},
                    ViewCase{"HomeFromTheEnd", "A", {press(KEY_END), press(KEY_HOME)}, "first_page.txt"},
                    ViewCase{"LetterGFromTheEnd", "A", {press(KEY_END), type("g")}, "first_page.txt"},
                    ViewCase{"Down", "A", {press(KEY_DOWN)}, "line_down.txt"},
                    ViewCase{"DownAndUp", "A", {press(KEY_DOWN), press(KEY_DOWN), press(KEY_UP)}, "line_down.txt"},
                    ViewCase{"WheelDown", "A", {wheel(true)}, "wheel_down.txt"},
                    ViewCase{"WheelDownAndUp", "A", {wheel(true), wheel(true), wheel(false)}, "wheel_down.txt"},
                    ViewCase{"SearchHit", "A", {type("/1998\r")}, "found.txt"},
                    ViewCase{"NotFound", "A", {type("/zzz\r")}, "not_found.txt"},
                    ViewCase{"EscGivesTheSearchUp", "A", {type("/19"), press(KEY_ESC)}, "first_page.txt"},
                    ViewCase{"LetterNBeforeAnyWord", "A", {type("n")}, "second_page.txt"},
                    ViewCase{"Summary", "S", {}, "summary.txt"}),
    CaseName());

// The word found shows in the colour of a found word, and only it; n goes
// on to the next place it shows, here on the same page.
TEST_F(ScreenPager, SearchHighlightsTheWordAndNGoesOn) {
    std::vector<int> found_cols;
    const auto highlighted = [&found_cols] {
        found_cols.clear();
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col)
                if (attr(col, row) == found_word_colour()) found_cols.push_back(row * 100 + col);
    };
    std::vector<Step> steps = to_report("A");
    std::vector<int> first, second;
    steps.push_back(type("/1998\r"));
    steps.push_back([&] {
        highlighted();
        first = found_cols;
        headless_push_keys("n");
    });
    steps.push_back([&] {
        highlighted();
        second = found_cols;
        headless_push_key(KEY_ESC);
    });
    run('L', steps);
    // The year 1998 first shows in the year column (17 to 20) of period 49,
    // the fifth year's first, and next on the row below, period 50's.
    const std::vector<std::string> rows = rows_of(golden("found.txt"));
    int row49 = 0;
    for (int r = 0; r < 25; ++r)
        if (rows[r].find("  49    1998   1") != std::string::npos) row49 = r + 1;
    ASSERT_NE(row49, 0) << "period 49 is not on the kept screen";
    EXPECT_EQ(first, (std::vector<int>{row49 * 100 + 17, row49 * 100 + 18, row49 * 100 + 19, row49 * 100 + 20}));
    EXPECT_EQ(second, (std::vector<int>{(row49 + 1) * 100 + 17, (row49 + 1) * 100 + 18, (row49 + 1) * 100 + 19,
                                        (row49 + 1) * 100 + 20}));
}

// The pages of a report written to a file, as its lines: split at the
// form feeds (the last page ends with one too), the CR LF ends dropped.
std::vector<std::vector<std::string>> file_pages(const std::string& bytes) {
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (const char c : bytes) {
        if (c == '\f') {
            pages.emplace_back();
        } else if (c == '\n') {
            pages.back().push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

// Enter alone shows the pages as before the report could be paged back:
// each the page the report lays out for the screen, the same as in a file
// of the page length that fits above the prompt (26 lines for the 24 rows
// above it; 25 and 24 where the terminal shows 24 or 23 rows), its lines
// from the top, every other row above the prompt blank; after the last
// page Enter gives the calculator back.
TEST_F(ScreenPager, EnterAloneShowsEveryPageAsLaidOut) {
    const struct {
        int rows;
        const char* page_length;
    } cases[] = {{25, "26"}, {24, "25"}, {23, "24"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows");
        TempDir dir;
        const std::string file = dir.file("schedule.txt");
        fresh();
        run('L', to_report("A", c.page_length, file));
        const std::vector<std::vector<std::string>> pages = file_pages(read_file(file));
        ASSERT_GT(pages.size(), 20u);
        headless_set_rows_shown(c.rows);
        fresh();
        std::vector<Step> steps = to_report("A");
        for (std::size_t k = 0; k < pages.size(); ++k) steps.push_back(press(KEY_ENTER));
        const std::vector<Seen> seen = run('L', steps);
        headless_set_rows_shown(25);
        const std::size_t first = to_report("A").size();
        ASSERT_GT(seen.size(), first + pages.size());
        for (std::size_t k = 0; k < pages.size(); ++k) {
            SCOPED_TRACE("page " + std::to_string(k + 1));
            const std::vector<std::string> rows = rows_of(seen[first + k].screen);
            ASSERT_LE(pages[k].size(), static_cast<std::size_t>(c.rows - 1));
            for (std::size_t r = 0; r < 24; ++r)
                EXPECT_EQ(rows[r], r < pages[k].size() ? pages[k][r] : "") << "row " << r + 1;
            EXPECT_EQ(rows[24].rfind("                           " + PROMPT, 0), 0u) << rows[24];
        }
        const std::string back = seen[first + pages.size()].screen;
        EXPECT_EQ(back.find(PROMPT), std::string::npos) << back;
        EXPECT_NE(back.find("Total Payments:     270,451.76"), std::string::npos) << back;
    }
}

// The rows the terminal shows are the rows a view fills: a line moved
// fills the rows above the prompt to the last one in view and none out of
// view, and the last page ends with the report's total.
TEST_F(ScreenPager, ViewsFillTheRowsShown) {
    for (const int shown : {25, 24, 23}) {
        SCOPED_TRACE(std::to_string(shown) + " rows");
        headless_set_rows_shown(shown);
        const std::string down = after("A", {press(KEY_DOWN)});
        const std::string end = after("A", {press(KEY_END)});
        headless_set_rows_shown(25);
        const std::vector<std::string> rows = rows_of(down);
        EXPECT_NE(rows[shown - 2], "") << "the last row above the prompt in view, " << shown - 1 << ":\n" << down;
        for (int r = shown; r < 25; ++r) EXPECT_EQ(rows[r - 1], "") << "row " << r << " is out of view:\n" << down;
        EXPECT_NE(rows[24].find(PROMPT), std::string::npos) << down;
        EXPECT_NE(end.find("Int for Report:     170,451.76"), std::string::npos) << end;
        EXPECT_NE(end.find("of 360"), std::string::npos) << end;
    }
}

// Ctrl-C ends the report wherever it is pressed in it, in the search's
// field too, and the results still cover the whole range.
TEST_F(ScreenPager, CtrlCInTheSearchEndsTheReport) {
    const std::string screen = after("A", {type("/19"), press(KEY_CTRL_C)});
    EXPECT_EQ(screen.find(PROMPT), std::string::npos) << screen;
    EXPECT_NE(screen.find("Total Payments:     270,451.76"), std::string::npos) << screen;
}

}  // namespace
