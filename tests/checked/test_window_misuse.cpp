// Handles a program no longer owns: with the debug-build checks every such
// use stops with the fatal-error screen and a Logic Error, whatever fatalon
// says, before the freed record is read. Built against the library with its
// checks compiled in, whatever the build type.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/screen_fixture.h"
#include "textwin/input.h"
#include "textwin/windows.h"

namespace {

class WindowMisuseTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        wnreset();
    }
    static WNREC* open_at(int left, int top, uint16_t flags = WN_SAVE | 1) {
        return wnopen(left, top, left + 20, top + 6, flags, 0x1F, 0x17, nullptr);
    }
};

struct Misuse {
    const char* what;
    const char* name;     // the operation the fatal screen names
    bool fatal_off;       // fatalon cleared first
    std::function<void()> act;
};

TEST_F(WindowMisuseTest, EndsWithALogicError) {
    const Misuse cases[] = {
        {"select a closed window", "wnselect", false, [] { WNREC* w = open_at(5, 5); wnclose(w, nullptr); wnselect(w); }},
        {"select a closed window, fatalon 0", "wnselect", true, [] { WNREC* w = open_at(5, 5); wnclose(w, nullptr); wnselect(w); }},
        {"close a window twice", "wnclose", false, [] { WNREC* w = open_at(5, 5); wnclose(w, nullptr); wnclose(w, nullptr); }},
        {"close a parent before its child", "wnclose", false, [] {
             WNREC* parent = open_at(5, 5);
             wnopen(2, 2, 8, 4, WN_CHILD | WN_SAVE | 1, 0x1F, 0x17, nullptr);
             wnclose(parent, nullptr);
         }},
        {"close a parent before its child, fatalon 0", "wnclose", true, [] {
             WNREC* parent = open_at(5, 5);
             wnopen(2, 2, 8, 4, WN_CHILD | WN_SAVE | 1, 0x1F, 0x17, nullptr);
             wnclose(parent, nullptr);
         }},
        {"make a closed window current after a close", "wnclose", false, [] {
             WNREC* gone = open_at(5, 5);
             WNREC* w = open_at(30, 10);
             wnclose(gone, nullptr);
             wnclose(w, gone);
         }},
        {"sleep a closed window", "wnsleep", false, [] { WNREC* w = open_at(5, 5); wnclose(w, nullptr); wnsleep(w, nullptr); }},
        {"wake a closed window", "wnawake", false, [] {
             WNREC* w = open_at(5, 5);
             wnsleep(w, nullptr);
             wnclose(w, nullptr);
             wnawake(w, 0, 0);
         }},
        {"raise a closed window", "wntop", false, [] { WNREC* w = open_at(5, 5); wnclose(w, nullptr); wntop(w); }},
        {"move a closed window", "wnmove", false, [] { WNREC* w = open_at(5, 5); wnclose(w, nullptr); wnmove(w); }},
        {"retitle a closed window", "wntitle", false, [] {
             WNREC* w = open_at(5, 5);
             wnclose(w, nullptr);
             wntitle(w, "x", 0x1F, 0x17, 0);
         }},
    };
    for (const Misuse& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                if (c.fatal_off) fatalon = 0;
                c.act();
                std::exit(0);
            },
            testing::ExitedWithCode(255), std::string("Fatal Error\\.\\.\\.") + c.name + "\nLogic Error");
    }
}

// The fatal screen is the one the misuse reports, even while the child of
// the current window is still open when the program ends.
TEST_F(WindowMisuseTest, FatalScreenShowsTheMisuse) {
    EXPECT_EXIT(
        {
            WNREC* parent = open_at(5, 5);
            // Kept here: the program ends with the child still open.
            volatile WNREC* const child = wnopen(2, 2, 8, 4, WN_CHILD | WN_SAVE | 1, 0x1F, 0x17, nullptr);
            wnselect(parent);
            WNREC* gone = open_at(40, 12);
            wnclose(gone, parent);
            wnselect(gone);
            (void)child;
        },
        testing::ExitedWithCode(255), "Fatal Error\\.\\.\\.wnselect\nLogic Error\n$");
}

TEST_F(WindowMisuseTest, SoundUseGoesOn) {
    const std::string before = row_text(6);
    WNREC* parent = open_at(5, 5);
    WNREC* child = wnopen(2, 2, 8, 4, WN_CHILD | WN_SAVE | 1, 0x1F, 0x17, nullptr);
    // A free-standing window opened over the parent is not its child.
    WNREC* popup = wnopen(30, 3, 50, 8, WN_POPUP | WN_SAVE | 1, 0x1F, 0x17, nullptr);
    wnclose(child, parent);
    wnclose(parent, popup);
    EXPECT_EQ(wncurrent, popup);
    wnclose(popup, nullptr);
    EXPECT_EQ(wncurrent, nullptr);
    EXPECT_EQ(row_text(6), before);
    // A record freed and allocated again at the same place is a new window.
    WNREC* again = open_at(5, 5);
    wnselect(again);
    EXPECT_EQ(wncurrent, again);
    wnclose(again, nullptr);
}

}  // namespace
