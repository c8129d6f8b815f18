// The report kept for the screen and the moves of the view over it, on a
// small report of three pages whose every figure is worked out by hand:
//
//   heading  H1 / H2 (the same on every page, kept once)
//   page 1   [0] "   1 alpha"  [1] "   2 beta"   [2] "Int for Year"
//   page 2   [3] "   3 gamma"  [4] "   4 Delta"  [5] ""
//   page 3   [6] "   5 epsilon"  [7] "Int for Report"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/print/report_pages.h"
#include "support/named_cases.h"

namespace {

using named_cases::PrintTo;

void heading(PageRecorder& r) {
    r.write("H1\r\n", 4);
    r.write("H2\r\n", 4);
    r.heading_ends();
}

void line(PageRecorder& r, const std::string& text, int32_t period = 0) {
    if (period) r.period_line(period);
    const std::string bytes = text + "\r\n";
    r.write(bytes.data(), bytes.size());
}

ReportPages three_pages() {
    PageRecorder r;
    r.start_page();
    heading(r);
    line(r, "   1 alpha", 1);
    line(r, "   2 beta", 2);
    line(r, "Int for Year");
    r.start_page();
    heading(r);
    line(r, "   3 gamma", 3);
    line(r, "   4 Delta", 4);
    line(r, "");
    r.start_page();
    heading(r);
    line(r, "   5 epsilon", 5);
    line(r, "Int for Report");
    r.start_page();   // the report's close begins a page it never fills
    return r.finish();
}

const ReportPages PAGES = three_pages();

struct MoveCase {
    const char* name;
    std::size_t top;
    PageMove move;
    int lines;
    std::size_t after;
    bool ended;
};

class KeptReport : public testing::TestWithParam<MoveCase> {};
constexpr int ROWS = 6;   // the heading's 2 and 4 more

TEST_F(KeptReport, KeepsTheHeadingOnceAndEveryLineUnderIt) {
    EXPECT_EQ(PAGES.heading, (std::vector<std::string>{"H1", "H2"}));
    ASSERT_EQ(line_count(PAGES), 8u);
    const std::vector<std::string> lines = {"   1 alpha", "   2 beta",    "Int for Year", "   3 gamma",
                                            "   4 Delta", "",             "   5 epsilon", "Int for Report"};
    for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(line_text(PAGES, k), lines[k]) << "line " << k;
    EXPECT_EQ(PAGES.line_periods, (std::vector<int32_t>{1, 2, 0, 3, 4, 0, 5, 0}));
    EXPECT_EQ(PAGES.page_starts, (std::vector<uint32_t>{0, 3, 6}));
    EXPECT_EQ(page_of(PAGES, 5), 1u);
    EXPECT_EQ(page_of(PAGES, 7), 2u);
}

// A report with no heading (the summary) is all lines, on one page; a line
// may come in pieces.
TEST_F(KeptReport, AReportWithoutHeadingIsAllLines) {
    PageRecorder r;
    r.start_page();
    r.write("====\r", 5);
    r.write("\nLOAN SUMMARY\r\n", 15);
    const ReportPages& p = r.finish();
    EXPECT_TRUE(p.heading.empty());
    ASSERT_EQ(line_count(p), 2u);
    EXPECT_EQ(line_text(p, 0), "====");
    EXPECT_EQ(line_text(p, 1), "LOAN SUMMARY");
    EXPECT_EQ(page_count(p), 1u);
    EXPECT_EQ(view_position(p, {0, ROWS}, 40), "") << "a single page has nowhere to go";
}

// A view at a page's start shows that page as it was laid out; any other
// fills its rows.
TEST_F(KeptReport, WhatAViewShows) {
    const struct {
        std::size_t top, end;
    } cases[] = {{0, 3}, {1, 5}, {3, 6}, {4, 8}, {6, 8}};
    for (const auto& c : cases) EXPECT_EQ(view_end(PAGES, {c.top, ROWS}), c.end) << "top " << c.top;
}


TEST_P(KeptReport, TakeTheViewWhereTheKeySays) {
    const MoveCase& c = GetParam();
    const MoveResult r = move_view(PAGES, {c.top, ROWS}, c.move, c.lines);
    EXPECT_EQ(r.top, c.after);
    EXPECT_EQ(r.ended, c.ended);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, KeptReport,
    testing::Values(MoveCase{"NextFromAPage", 0, PageMove::next_page, 1, 3, false},
                    MoveCase{"NextFromInsideAPage", 1, PageMove::next_page, 1, 3, false},
                    MoveCase{"NextFromTheLastPageEnds", 6, PageMove::next_page, 1, 6, true},
                    MoveCase{"PreviousFromAPage", 3, PageMove::previous_page, 1, 0, false},
                    MoveCase{"PreviousFromInsideAPageToItsStart", 4, PageMove::previous_page, 1, 3, false},
                    MoveCase{"PreviousFromTheFirstStays", 0, PageMove::previous_page, 1, 0, false},
                    MoveCase{"First", 4, PageMove::first_page, 1, 0, false},
                    MoveCase{"Last", 0, PageMove::last_page, 1, 6, false},
                    MoveCase{"LineDown", 0, PageMove::line_down, 1, 1, false},
                    MoveCase{"LineDownStopsAtTheLastPage", 6, PageMove::line_down, 1, 6, false},
                    MoveCase{"NotchDown", 1, PageMove::line_down, 3, 4, false},
                    MoveCase{"NotchDownCutAtTheLastPage", 4, PageMove::line_down, 3, 6, false},
                    MoveCase{"LineUp", 3, PageMove::line_up, 1, 2, false},
                    MoveCase{"LineUpStopsAtTheTop", 0, PageMove::line_up, 1, 0, false},
                    MoveCase{"NotchUpCutAtTheTop", 2, PageMove::line_up, 3, 0, false}),
    CaseName());

// "periods 2-4 of 5": the first and last period line in view, of the
// report's last; the bare figures where the words do not fit; lines where
// no period line is in view; nothing where not even the figures fit.
TEST_F(KeptReport, PositionBesideThePrompt) {
    const struct {
        std::size_t top;
        int rows, width;
        const char* shown;
    } cases[] = {
        {0, ROWS, 40, "periods 1-2 of 5"}, {1, ROWS, 40, "periods 2-4 of 5"}, {6, ROWS, 40, "periods 5-5 of 5"},
        {0, ROWS, 16, "periods 1-2 of 5"}, {0, ROWS, 15, "1-2 of 5"},          {0, ROWS, 7, ""},
        {5, 3, 40, "lines 6-6 of 8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view_position(PAGES, {c.top, c.rows}, c.width), c.shown) << "top " << c.top << " width " << c.width;
}

// The word from a place on, capitals and small letters alike, round from
// the end to the start and back to the place itself.
TEST_F(KeptReport, FindsAWordOnAndRound) {
    const struct {
        const char* word;
        std::size_t line;
        int col;
        bool found;
        std::size_t found_line;
        int found_col;
    } cases[] = {
        {"delta", 0, 1, true, 4, 6},   {"DELTA", 4, 7, true, 4, 6},    {"int for", 3, 1, true, 7, 1},
        {"int for", 7, 2, true, 2, 1}, {"a", 0, 1, true, 0, 6},        {"a", 0, 9, true, 0, 10},
        {"zeta", 0, 1, false, 0, 0},   {"", 0, 1, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " from line " + std::to_string(c.line));
        WordAt at{99, 99};
        ASSERT_EQ(find_in_pages(PAGES, c.line, c.col, c.word, &at), c.found);
        if (!c.found) continue;
        EXPECT_EQ(at.line, c.found_line);
        EXPECT_EQ(at.col, c.found_col);
    }
}

}  // namespace
