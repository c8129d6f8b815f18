#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/named_cases.h"
#include "support/screen_fixture.h"
#include "testkit/headless.h"
#include "textwin/critical_error.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

using named_cases::PrintTo;

// An extended key is 256 plus its scan code, here 279, so it cannot be confused with the letter
// the box also accepts.
constexpr int KEY_ALT_I = 256 + 0x17;

// The box as the user sees it while it waits.
std::vector<std::string> seen_box;
// Kept outside the fixture so that the callbacks, which get no arguments, can fill it.
std::vector<uint8_t> seen_attrs;

struct Answer {
    const char* name;
    std::vector<int> keys;
    int result;
};

class CriticalError : public ScreenTest, public testing::WithParamInterface<Answer> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A patterned background shows that the shadow recolours cells and keeps their characters:
        // shadow cells must still read as ▓.
        vidfill(0xB2, 0x70);
        seen_box.clear();
        seen_attrs.clear();
    }
    // Columns 20 to 61 of rows 10 to 16: the box, its frame and its shadow.
    static std::vector<std::string> box_rows() {
        std::vector<std::string> rows;
        for (int row = 10; row <= 16; ++row) rows.push_back(text(20, row, 42));
        return rows;
    }
};

// Takes a string because the frame glyphs are several bytes long in UTF-8, which the fill
// constructor of std::string cannot repeat.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}


// Runs while the box waits with no key queued. It has to push a key before it returns, or the wait
// would have nothing to end it.
void keep_box_then_answer_ignore() {
    for (int row = 10; row <= 16; ++row) seen_box.push_back(ScreenTest::text(20, row, 42));
    // Frame, message, the highlighted Abort, a plain button, the shadow.
    const int places[][2] = {{20, 10}, {33, 11}, {22, 13}, {31, 13}, {61, 12}};
    for (const auto& p : places) seen_attrs.push_back(headless_attr(p[0], p[1]));
    headless_push_key('I');
}

TEST_F(CriticalError, DrawsTheBoxWithAbortHighlighted) {
    headless_on_starve(keep_box_then_answer_ignore);
    EXPECT_EQ(criterr(CRIT_WRITE_FAULT, 0), CRIT_IGNORE);
    const std::string shade = "▓", blank39(39, ' ');
    // Each row is 41 columns of box and the one beside it, 42 in all. The 16 letters of the
    // message leave 23 of the 39 inner columns, split 12 before and 11 after. The equality also
    // shows that the callback ran just once, since it appends its rows.
    const std::vector<std::string> expected = {
        "╔" + repeat("═", 39) + "╗" + shade,
        "║" + std::string(12, ' ') + "Disk Write Error" + std::string(11, ' ') + "║" + shade,
        "║" + blank39 + "║" + shade,
        "║  Abort ▄  Retry ▄  Ignore ▄  Cancel ▄ ║" + shade,
        "║  " + repeat("▀", 7) + "  " + repeat("▀", 7) + "  " + repeat("▀", 8) + "  " + repeat("▀", 8) + " ║" + shade,
        "╚" + repeat("═", 39) + "╝" + shade,
        repeat(shade, 42),
    };
    EXPECT_EQ(seen_box, expected);
    // The order follows the list of places in keep_box_then_answer_ignore().
    const std::vector<uint8_t> attrs = {clrtab[CLR_CRITICAL], clrtab[CLR_ERROR], clrtab[CLR_BUTTON_FOCUS],
                                        clrtab[CLR_BUTTON], clrtab[CLR_SHADOW]};
    EXPECT_EQ(seen_attrs, attrs);
}

// The screen as the program last sent it out.
std::string presented;

// The screen comes back on the terminal too, before criterr returns: the
// caller may wait a long time before it reads a key again.
TEST_P(CriticalError, AnswersGiveTheirActionAndPutTheScreenBack) {
    WNREC* w = wnopen2(30, 10, 2, 1, 1, "Window");
    ASSERT_NE(w, nullptr);
    const std::string before = headless_screen();
    for (int key : GetParam().keys) headless_push_key(key);
    lastkey = 'x';
    presented.clear();
    headless_on_present([] { presented = headless_screen(); });
    EXPECT_EQ(criterr(CRIT_GENERAL_FAILURE, 0), GetParam().result);
    headless_on_present(nullptr);
    EXPECT_EQ(headless_screen(), before);
    EXPECT_EQ(presented, before);
    EXPECT_EQ(wncurrent, w);
    EXPECT_EQ(lastkey, GetParam().result == CRIT_FAIL ? int{KEY_ESC} : int{'x'});
}

INSTANTIATE_TEST_SUITE_P(Keys, CriticalError,
                         testing::Values(Answer{"R", {'R'}, CRIT_RETRY}, Answer{"AltI", {KEY_ALT_I}, CRIT_IGNORE},
                                         Answer{"SmallC", {'c'}, CRIT_FAIL},
                                         Answer{"TabThenEnter", {KEY_TAB, KEY_ENTER}, CRIT_RETRY},
                                         Answer{"LeftThenEnter", {KEY_LEFT, KEY_ENTER}, CRIT_FAIL},
                                         // Esc, and Ctrl-C where it comes as a key, cancel.
                                         Answer{"Esc", {KEY_ESC}, CRIT_FAIL},
                                         Answer{"CtrlC", {KEY_CTRL_C}, CRIT_FAIL}),
                         CaseName());

std::vector<bool> cursor_seen;

// The box hides the cursor while it waits and puts it back after, shown or
// not, with its shape and place.
TEST_F(CriticalError, CursorHiddenInTheBoxAndBackAsItWasAfter) {
    cursor_seen.clear();
    // Set once for both passes of the loop, each of which must reach the callback; hence two
    // entries at the end.
    headless_on_starve([] {
        cursor_seen.push_back(headless_cursor().visible);
        headless_push_key('R');
    });
    for (const int shown : {1, 0}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        WNREC* w = wnopen2(30, 10, 2, 1, 1, "Window");
        ASSERT_NE(w, nullptr);
        // Moves off the window's first cell, so a cursor merely reset to the corner would not
        // pass.
        con_gotoxy(4, 3);
        vidcursor(shown, CUR_BLOCK);
        const HeadlessCursor before = headless_cursor();
        EXPECT_EQ(criterr(CRIT_GENERAL_FAILURE, 0), CRIT_RETRY);
        const HeadlessCursor after = headless_cursor();
        EXPECT_EQ(after.visible, before.visible);
        EXPECT_EQ(after.shape, before.shape);
        EXPECT_EQ(after.col, before.col);
        EXPECT_EQ(after.row, before.row);
        EXPECT_EQ(vidstate.cursor, shown);
        wnclose(w, nullptr);
    }
    EXPECT_EQ(cursor_seen, (std::vector<bool>{false, false}));
}

TEST_F(CriticalError, ClickOnALabelTakesIt) {
    // Screen column 43 is the "n" of the Ignore label, whose text starts at column 41.
    click(43, 13);
    EXPECT_EQ(criterr(CRIT_GENERAL_FAILURE, 0), CRIT_IGNORE);
}

// Alt-R through the meta bit (U+00F2 in UTF-8) is Alt-R to the box; a
// Ctrl-L repaints and answers nothing.
TEST_F(CriticalError, MetaAltKeyAnswersAndCtrlLDoesNot) {
    const int before = headless_repaints();
    headless_push_key(12);
    headless_push_bytes("\xc3\xb2");
    EXPECT_EQ(criterr(CRIT_WRITE_FAULT, 0), CRIT_RETRY);
    EXPECT_EQ(headless_repaints(), before + 1);
}

TEST_F(CriticalError, EnterOnTheFirstBoxAborts) {
    // The statement runs in a child process, so neither the queued key nor the exit reaches the
    // other tests.
    EXPECT_EXIT(
        {
            headless_push_key(KEY_ENTER);
            criterr(CRIT_WRITE_FAULT, CRIT_NOT_DISK);
        },
        testing::ExitedWithCode(CRIT_ABORT_STATUS), "");
}

TEST_F(CriticalError, AfterCancelTheNextErrorFailsAtOnceWithoutABox) {
    headless_push_key('C');
    // Must hold before going on: the cancel is what lets the second call return with no key to
    // answer a box.
    ASSERT_EQ(criterr(CRIT_WRITE_FAULT, 0), CRIT_FAIL);
    const std::string before = headless_screen();
    // No key is queued: a box would wait, and the headless screen aborts a wait.
    EXPECT_EQ(criterr(CRIT_WRITE_FAULT, 0), CRIT_FAIL);
    EXPECT_EQ(headless_screen(), before);
}

TEST_F(CriticalError, OpensWithTheButtonLastMovedTo) {
    headless_push_key(KEY_TAB);
    headless_push_key(KEY_ENTER);
    ASSERT_EQ(criterr(CRIT_WRITE_FAULT, 0), CRIT_RETRY);
    headless_on_starve([] {
        // Column 31 is the blank left of "Retry" and belongs to its button. Finding the focus
        // colour there, and Retry as the result of a lone Enter, shows that the choice was kept
        // from the first call.
        seen_attrs.push_back(headless_attr(31, 13));
        headless_push_key(KEY_ENTER);
    });
    EXPECT_EQ(criterr(CRIT_WRITE_FAULT, 0), CRIT_RETRY);
    ASSERT_EQ(seen_attrs.size(), 1u);
    EXPECT_EQ(seen_attrs[0], clrtab[CLR_BUTTON_FOCUS]);
}

struct Cause {
    int error;
    bool printer;
    const char* message;
};

TEST_F(CriticalError, CauseSystemErrorsReadAsTheBoxTexts) {
    const Cause cases[] = {
        {EROFS, false, "Write Protected Disk"},  {ENOSPC, false, "Disk Write Error"},
        {EDQUOT, false, "Disk Write Error"},     {EIO, false, "General Failure Error"},
        {EACCES, false, "General Failure Error"}, {EPIPE, true, "Printer Error"},
        {EIO, true, "Printer Error"},
        // 0: a destination that takes nothing for too long.
        {0, false, "Drive not Ready"},           {0, true, "Printer Error"},
    };
    for (const Cause& c : cases) {
        const CritCause cause = c.error ? critical_cause(c.error, c.printer) : stall_cause(c.printer);
        EXPECT_STREQ(criterr_message(cause.code, cause.devinfo), c.message) << c.error << " " << c.printer;
    }
}

TEST_F(CriticalError, CauseMessageTable) {
    EXPECT_STREQ(criterr_message(9, 0), "Out of Paper");
    EXPECT_STREQ(criterr_message(10, CRIT_NOT_DISK), "Printer Error");
    EXPECT_STREQ(criterr_message(10, 0), "Disk Write Error");
    EXPECT_STREQ(criterr_message(2, 0), "Drive not Ready");
    EXPECT_STREQ(criterr_message(13, 0), "General Failure Error");
}

}  // namespace
