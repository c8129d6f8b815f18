// Where the 80 x 25 screen goes in terminals of other sizes.
#include <gtest/gtest.h>

#include "platform/terminal_layout.h"

namespace {

TEST(Layout, CentredInLargerTerminals) {
    struct {
        int cols, rows, col, row;
    } cases[] = {
        {80, 25, 1, 1}, {100, 30, 11, 3}, {81, 26, 1, 1}, {132, 50, 27, 13}, {200, 25, 61, 1},
    };
    for (const auto& c : cases) {
        TermLayout l = terminal_layout(c.cols, c.rows);
        EXPECT_TRUE(l.fits) << c.cols << "x" << c.rows;
        EXPECT_EQ(l.col, c.col) << c.cols << "x" << c.rows;
        EXPECT_EQ(l.row, c.row) << c.cols << "x" << c.rows;
        EXPECT_TRUE(l.notice.empty());
    }
}

TEST(Layout, NoticeOfTheSizeNeededAndFound) {
    TermLayout l = terminal_layout(80, 24);
    EXPECT_FALSE(l.fits);
    ASSERT_EQ(l.notice.size(), 2u);
    EXPECT_EQ(l.notice[0].text, "This program needs a terminal of 80 x 25.");
    EXPECT_EQ(l.notice[1].text, "This one is 80 x 24: please make it larger.");
    EXPECT_EQ(l.notice[0].row, 12);
    EXPECT_EQ(l.notice[1].row, 13);
    EXPECT_EQ(l.notice[0].col, (80 - 41) / 2 + 1);
}

TEST(Layout, NoticeCutToNarrowTerminals) {
    TermLayout l = terminal_layout(20, 1);
    EXPECT_FALSE(l.fits);
    ASSERT_EQ(l.notice.size(), 1u);
    EXPECT_EQ(l.notice[0].text, "This program needs a");
    EXPECT_EQ(l.notice[0].col, 1);
    EXPECT_FALSE(terminal_layout(79, 40).fits);
}

}  // namespace
