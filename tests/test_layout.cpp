// Where the 80 x 25 screen goes in terminals of other sizes.
#include <gtest/gtest.h>

#include "platform/terminal_layout.h"

namespace {

TEST(Layout, CentredInLargerTerminals) {
    struct {
        int cols, rows, col, row, shown;
    } cases[] = {
        {80, 25, 1, 1, 25}, {100, 30, 11, 3, 25}, {81, 26, 1, 1, 25}, {132, 50, 27, 13, 25}, {200, 25, 61, 1, 25},
        // 24 rows show all but one of the screen's rows, 23 all but two.
        {80, 24, 1, 1, 24}, {100, 24, 11, 1, 24}, {80, 23, 1, 1, 23}, {120, 23, 21, 1, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows);
        TermLayout l = terminal_layout(c.cols, c.rows);
        EXPECT_TRUE(l.fits);
        EXPECT_EQ(l.col, c.col);
        EXPECT_EQ(l.row, c.row);
        EXPECT_EQ(l.rows_shown, c.shown);
        EXPECT_TRUE(l.notice.empty());
    }
}

TEST(Layout, NoticeOfTheSizeNeededAndFound) {
    TermLayout l = terminal_layout(80, 22);
    EXPECT_FALSE(l.fits);
    ASSERT_EQ(l.notice.size(), 2u);
    EXPECT_EQ(l.notice[0].text, "This program needs a terminal of 80 x 23.");
    EXPECT_EQ(l.notice[1].text, "This one is 80 x 22: please make it larger.");
    EXPECT_EQ(l.notice[0].row, 11);
    EXPECT_EQ(l.notice[1].row, 12);
    EXPECT_EQ(l.notice[0].col, (80 - 41) / 2 + 1);
    EXPECT_FALSE(terminal_layout(100, 22).fits);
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
