#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/help_key.h"
#include "calc/settings.h"
#include "calc/startup.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/self_path.h"
#include "support/calc_session.h"
#include "testkit/headless.h"
#include "textwin/video.h"

namespace {

class StartupTest : public CalcScreenTest {
protected:
    void TearDown() override {
        platform_set_break_hook(nullptr);
        CalcScreenTest::TearDown();
    }

    // The program's whole run with these arguments after its name.
    std::vector<Seen> start(std::vector<std::string> args, std::vector<Step> steps) {
        args.insert(args.begin(), "AMORTA");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return drive([&] { status = run_amorta(static_cast<int>(args.size()), argv.data()); }, std::move(steps));
    }

    int status = -1;
};

std::string shades(int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += "▓";
    return out;
}

// Something of the user's on the screen before the program starts.
void user_screen() {
    vidputs("user's own text", 1, 24, 0, 0x1E);
    con_gotoxy(5, 24);
}

TEST_F(StartupTest, BackdropAtStartAndTheScreenClearedAtExit) {
    user_screen();
    const std::vector<Seen> seen = start({}, {});
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(seen.empty());
    // The shade over the whole screen, the window from column 23.
    EXPECT_EQ(seen[0].screen.substr(0, 22 * 3 + 3), shades(22) + "╔");
    EXPECT_EQ(seen[0].screen.substr(seen[0].screen.rfind('\n', seen[0].screen.size() - 2) + 1),
              shades(80) + "\n");  // row 25, below the window
    EXPECT_NE(seen[0].screen.find("Velmora Loan Calculator 2.1"), std::string::npos);
    // At exit: the whole screen cleared in the colour found under the cursor.
    EXPECT_EQ(screen_dump(), "\n");
    EXPECT_EQ(attr(1, 1), 0x1E);
    EXPECT_EQ(attr(80, 25), 0x1E);
    EXPECT_EQ(help_command.program, self_path(nullptr).substr(0, self_path(nullptr).rfind('/') + 1) + "HLPVIEW");
}

TEST_F(StartupTest, NoBackdropLeavesTheScreenAndPutsTheCursorBack) {
    user_screen();
    const std::vector<Seen> seen = start({"n"}, {});
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].screen.find("▓"), std::string::npos);
    EXPECT_NE(seen[0].screen.find("user's own text"), std::string::npos);
    EXPECT_EQ(row_text(24), "user's own text");
    EXPECT_EQ(headless_cursor().col, 5);
    EXPECT_EQ(headless_cursor().row, 24);
}

TEST_F(StartupTest, SavingsOption) {
    const std::vector<Seen> seen = start({"/s"}, {});
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen[0].screen.find("Velmora Savings Calculator 2.1"), std::string::npos);
}

TEST_F(StartupTest, UsageEndsBeforeTheScreenIsTouched) {
    user_screen();
    const std::vector<Seen> seen = start({"x?"}, {});
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(row_text(24), "user's own text");
    EXPECT_EQ(row_text(1), "");
}

TEST_F(StartupTest, InstalledSettingsPlaceTheWindowAndShapeTheCursor) {
    const InstalledSettings saved = installed_settings;
    installed_settings.window_column = 5;
    installed_settings.cursor_size = 'B';
    static uint8_t block = 0;
    const std::vector<Seen> seen = start({}, {[] { block = vidstate.block; }});
    installed_settings = saved;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].screen.substr(0, 4 * 3 + 3), shades(4) + "╔");
    EXPECT_EQ(block, 1);
}

// Ctrl-C while the entry form waits for a key: the program ends with status
// 130, "User Break..." alone on the screen's first line and on the user's
// terminal afterwards.
TEST_F(StartupTest, CtrlCWhileTheFormWaits) {
    EXPECT_EXIT(
        {
            setsid();  // no controlling terminal: the last message goes to standard error
            std::atexit([] {
                bool rest_blank = true;
                for (int row = 2; row <= SCREEN_ROWS; ++row) rest_blank = rest_blank && row_text(row).empty();
                std::fprintf(stderr, "row 1: %s; rest blank: %d\n", row_text(1).c_str(), rest_blank ? 1 : 0);
            });
            start({}, {[] { platform_user_break(); }});
            std::exit(3);
        },
        testing::ExitedWithCode(USER_BREAK_STATUS), "^User Break\\.\\.\\.\r\nrow 1: User Break\\.\\.\\.; rest blank: 1\n$");
}

}  // namespace
