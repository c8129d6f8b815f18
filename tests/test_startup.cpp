#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "calc/screen/help_key.h"
#include "calc/shared/settings.h"
#include "calc/shared/state.h"
#include "calc/start/startup.h"
#include "platform/backend.h"
#include "platform/colours.h"
#include "platform/platform.h"
#include "platform/self_path.h"
#include "support/calc_session.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "testkit/headless.h"
#include "textwin/colour_scheme.h"
#include "textwin/reset.h"
#include "textwin/video.h"

namespace {

class Startup : public CalcScreenTest {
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

    // The screen started again as a monochrome display.
    void restart_monochrome() {
        colour = false;
        SetUp();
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

TEST_F(Startup, BackdropAtStartAndTheScreenClearedAtExit) {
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

TEST_F(Startup, NoBackdropLeavesTheScreenAndPutsTheCursorBack) {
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

TEST_F(Startup, SavingsOption) {
    const std::vector<Seen> seen = start({"/s"}, {});
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen[0].screen.find("Velmora Savings Calculator 2.1"), std::string::npos);
}

// The plan saved last is read at start and in force in its mode; a wrong
// line of its file is named on standard error and skipped.
TEST_F(Startup, SavedPlanInForceAndItsWrongLinesNamed) {
    TempDir config;
    ScopedVariable config_home("XDG_CONFIG_HOME", config.path);
    ASSERT_EQ(::mkdir(config.file("amorta").c_str(), 0700), 0);
    config.write("amorta/plan", "mode=loan\nextra=100.00@1-12\nballoon=lots\n");
    testing::internal::CaptureStderr();
    const std::vector<Seen> loan = start({}, {});
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(loan.empty());
    EXPECT_NE(loan[0].screen.find("Plan in Force: F6"), std::string::npos) << loan[0].screen;
    EXPECT_NE(said.find(config.file("amorta/plan") + ":3: balloon: 'lots' is not an amount; the line is skipped"),
              std::string::npos)
        << said;
    EXPECT_EQ(calc_state.plan.every.amount, 10000);
    EXPECT_FALSE(calc_state.plan.has_balloon);
    // A loan's plan is not the savings plan's.
    const std::vector<Seen> savings = start({"/s"}, {});
    ASSERT_FALSE(savings.empty());
    EXPECT_EQ(savings[0].screen.find("Plan in Force"), std::string::npos) << savings[0].screen;
}

TEST_F(Startup, UsageEndsBeforeTheScreenIsTouched) {
    user_screen();
    const std::vector<Seen> seen = start({"x?"}, {});
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(row_text(24), "user's own text");
    EXPECT_EQ(row_text(1), "");
}

TEST_F(Startup, InstalledSettingsPlaceTheWindowAndShapeTheCursor) {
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

// The colours: the settings', AMORTA_COLOURS over them, --colours over
// both; the help reader is told whenever its own look at the environment
// could give it others.
TEST_F(Startup, ColoursFromTheSettingsTheEnvironmentAndTheOption) {
    const struct {
        const char* name;
        char setting;
        const char* variable;   // null: unset
        std::vector<std::string> args;
        bool high;
        const char* reader_option;
    } cases[] = {
        {"the PC's colours", 'N', nullptr, {}, false, ""},
        {"the setting", 'H', nullptr, {}, true, "--colours=high"},
        {"the variable over the setting", 'N', "high", {}, true, "--colours=high"},
        {"the variable saying normal", 'H', "Normal", {}, false, "--colours=normal"},
        {"a wrong variable passed over", 'H', "bright", {}, true, "--colours=high"},
        {"an empty variable", 'N', "", {}, false, "--colours=normal"},
        {"the option over the variable", 'N', "HIGH", {"--colours", "normal"}, false, "--colours=normal"},
        {"the option with letters", 'N', nullptr, {"s", "--colours=high"}, true, "--colours=high"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        textwin_reset();   // the colours as a program starts with them
        const InstalledSettings saved = installed_settings;
        installed_settings.colours = c.setting;
        ::unsetenv(COLOURS_VARIABLE);
        std::optional<ScopedVariable> variable;
        if (c.variable) variable.emplace(COLOURS_VARIABLE, c.variable);
        static int scheme = -1;
        static uint8_t focus = 0;
        const std::vector<Seen> seen = start(c.args, {[] {
            scheme = colour_scheme();
            focus = clrtab[CLR_BUTTON_FOCUS];
        }});
        installed_settings = saved;
        EXPECT_EQ(status, 0);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(scheme, c.high ? SCHEME_HIGH : SCHEME_NORMAL);
        // The focus: black on light grey, or the PC's bright white on light grey.
        EXPECT_EQ(focus, c.high ? 0x70 : 0x7F);
        EXPECT_EQ(help_command.colours, c.reader_option);
    }
}

// On a monochrome display (NO_COLOR) the high-contrast scheme keeps the
// monochrome look: the focus in reverse video, nothing hidden.
TEST_F(Startup, MonochromeHighContrastKeepsTheMonochromeLook) {
    restart_monochrome();
    static std::vector<uint8_t> table;
    const std::vector<Seen> seen = start({"--colours=high"}, {[] { table.assign(clrtab, clrtab + CLR_COUNT); }});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(table.size(), std::size_t{CLR_COUNT});
    EXPECT_TRUE(mono_style(table[CLR_BUTTON_FOCUS]).reverse);
    EXPECT_TRUE(mono_style(table[CLR_HELP_ALT_FOCUS]).reverse);
    EXPECT_FALSE(mono_style(table[CLR_BUTTON]).reverse);
    for (uint8_t attr : table) EXPECT_FALSE(mono_style(attr).hidden) << std::hex << int(attr);
}

TEST_F(Startup, AWrongColoursOptionEndsBeforeTheScreen) {
    user_screen();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--colours=bright"},
                                                 std::vector<std::string>{"s", "--colours"}}) {
        const std::vector<Seen> seen = start(args, {});
        EXPECT_EQ(status, 2);
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(row_text(24), "user's own text");
    }
}

// Ctrl-C while the entry form waits for a key: the program ends with status
// 130, "User Break..." alone on the screen's first line and on the user's
// terminal afterwards.
TEST_F(Startup, CtrlCWhileTheFormWaits) {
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
