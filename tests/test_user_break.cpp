#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/platform.h"
#include "support/screen_fixture.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/user_break.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

class UserBreakTest : public ScreenTest {};

TEST_F(UserBreakTest, ClearsTheWholeScreenFromInsideAWindow) {
    vidfill(0xB2, 0x70);
    WNREC* w = wnopen2(20, 5, 2, 1, 1, "Box");
    ASSERT_NE(w, nullptr);
    vidcursor(0, CUR_KEEP);
    EXPECT_EQ(userbreak(), 0);
    EXPECT_EQ(row_text(1), "User Break...");
    for (int row = 2; row <= SCREEN_ROWS; ++row) EXPECT_EQ(row_text(row), "") << row;
    EXPECT_EQ(wncurrent, nullptr);
    EXPECT_TRUE(headless_cursor().visible);
    EXPECT_EQ(msactive, 0);
    wnclose(w, nullptr);  // the program would have ended; the test frees the window
}

TEST_F(UserBreakTest, CtrlCEndsTheProgramWithStatus130) {
    install_userbreak();
    EXPECT_EXIT(platform_user_break(), testing::ExitedWithCode(130), "");
    platform_set_break_hook(nullptr);
}

}  // namespace
