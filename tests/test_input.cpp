#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "platform/mouse_driver.h"
#include "support/screen_fixture.h"
#include "testkit/headless.h"
#include "textwin/input.h"

namespace {

class Input : public ScreenTest {
protected:
    // Starts the screen again as on a machine without a mouse driver.
    void restart_without_mouse() {
        mouse = false;
        SetUp();
    }
};

TEST_F(Input, LetterAltKeysGiveTheirLetterOrDigit) {
    const std::pair<int, int> cases[] = {
        {272, 'Q'}, {281, 'P'}, {282, ' '}, {285, ' '}, {286, 'A'}, {294, 'L'}, {295, ' '},
        {299, ' '}, {300, 'Z'}, {301, 'X'}, {306, 'M'}, {376, '1'}, {384, '9'}, {385, '0'},
        {271, 0}, {307, 0}, {315, 0}, {375, 0}, {386, 0}, {'q', 0}, {0, 0}, {999, 0},
    };
    for (auto [code, letter] : cases) EXPECT_EQ(kbletter(code), letter) << code;
}

TEST_F(Input, PollNeverWaits) {
    EXPECT_EQ(kbpoll(), 0);
    EXPECT_EQ(mspoll(), 0);
}

TEST_F(Input, PollAndReadGiveTheSameCodes) {
    const int codes[] = {KEY_RIGHT, KEY_F1, KEY_CTRL_PGUP, 'a', KEY_ESC, 0xE1};
    for (int code : codes) {
        headless_push_key(code);
        EXPECT_EQ(kbpoll(), code);
        headless_push_key(code);
        EXPECT_EQ(kbread(), code);
    }
}

TEST_F(Input, TerminalBytesArriveAsKeyCodes) {
    headless_push_bytes("\033[C");
    EXPECT_EQ(kbread(), KEY_RIGHT);
    headless_push_bytes("\033OP");
    EXPECT_EQ(kbpoll(), KEY_F1);
    headless_push_bytes("\033");
    EXPECT_EQ(kbwait(), KEY_ESC);
}

TEST_F(Input, KeysComeInTheOrderTyped) {
    headless_push_keys("ab");
    headless_push_key(KEY_DOWN);
    EXPECT_EQ(kbwait(), 'a');
    EXPECT_EQ(kbpoll(), 'b');
    EXPECT_EQ(kbread(), KEY_DOWN);
    EXPECT_EQ(kbpoll(), 0);
}

TEST_F(Input, HeldLeftButtonUntilReleased) {
    headless_push_mouse(10, 5, 1);
    settle();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mspoll(), KEY_MOUSE_LEFT_HELD);
    EXPECT_EQ(mscol, 10);
    EXPECT_EQ(msrow, 5);
    headless_push_mouse(12, 6, 0);
    settle();
    EXPECT_EQ(mspoll(), KEY_MOUSE_LEFT);
    EXPECT_EQ(mscol, 12);
    EXPECT_EQ(msrow, 6);
    EXPECT_EQ(mspoll(), 0);
}

TEST_F(Input, EachButtonHeldAlone) {
    const std::pair<int, int> cases[] = {
        {1, KEY_MOUSE_LEFT_HELD}, {2, KEY_MOUSE_RIGHT_HELD}, {4, KEY_MOUSE_MIDDLE_HELD},
        {3, 0}, {6, 0}, {7, 0},
    };
    for (auto [buttons, code] : cases) {
        headless_push_mouse(40, 12, buttons);
        settle();
        EXPECT_EQ(mspoll(), code) << buttons;
        headless_push_mouse(40, 12, 0);
        settle();
        for (int i = 0; i < 3; ++i) mspoll();
        ASSERT_EQ(mspoll(), 0);
    }
}

TEST_F(Input, ButtonsReleasedTogetherLeftThenMiddleThenRight) {
    const struct {
        int buttons;
        std::vector<int> clicks;
    } cases[] = {
        {3, {KEY_MOUSE_LEFT, KEY_MOUSE_RIGHT}},
        {5, {KEY_MOUSE_LEFT, KEY_MOUSE_MIDDLE}},
        {6, {KEY_MOUSE_MIDDLE, KEY_MOUSE_RIGHT}},
        {7, {KEY_MOUSE_LEFT, KEY_MOUSE_MIDDLE, KEY_MOUSE_RIGHT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        headless_push_mouse(20, 8, c.buttons);
        settle();
        EXPECT_EQ(mspoll(), 0);
        headless_push_mouse(20, 8, 0);
        settle();
        for (int click : c.clicks) EXPECT_EQ(mspoll(), click);
        EXPECT_EQ(mspoll(), 0);
    }
}

TEST_F(Input, SeveralClicksBetweenPollsAreOne) {
    for (int i = 0; i < 3; ++i) {
        click(5, 5);
        settle();
        settle();
    }
    EXPECT_EQ(mspoll(), KEY_MOUSE_LEFT);
    EXPECT_EQ(mspoll(), 0);
}

TEST_F(Input, CornerCellsOfTheScreen) {
    const struct { int col, row, want_col, want_row; } cases[] = {
        {1, 1, 1, 1}, {80, 25, 80, 25}, {80, 1, 80, 1}, {1, 25, 1, 25}, {120, 40, 80, 25},
    };
    for (auto c : cases) {
        headless_push_mouse(c.col, c.row, 0);
        settle();
        EXPECT_EQ(msfunc(3), 0);
        EXPECT_EQ(mscol, c.want_col);
        EXPECT_EQ(msrow, c.want_row);
    }
}

TEST_F(Input, DriverUnitsToCells) {
    const struct { int x, y, col, row; } cases[] = {
        {639, 199, 80, 25}, {0, 0, 1, 1}, {7, 7, 1, 1}, {8, 15, 2, 2}, {632, 192, 80, 25},
    };
    for (auto c : cases) {
        mouse_set_position(c.x, c.y);
        EXPECT_EQ(msfunc(3), 0);
        EXPECT_EQ(mscol, c.col) << c.x;
        EXPECT_EQ(msrow, c.row) << c.y;
    }
}

TEST_F(Input, ReleaseQueriesReportWhereTheButtonWasReleased) {
    headless_push_mouse(30, 10, 2);
    headless_push_mouse(31, 11, 0);
    headless_push_mouse(50, 20, 0);
    for (int i = 0; i < 3; ++i) settle();
    EXPECT_EQ(msfunc(8), 0);
    EXPECT_EQ(msfunc(10), 1);
    EXPECT_EQ(mscol, 31);
    EXPECT_EQ(msrow, 11);
    EXPECT_EQ(msfunc(10), 0);
    EXPECT_EQ(msfunc(3), 0);
    EXPECT_EQ(mscol, 50);
}

std::vector<std::pair<int, int>> script;   // input the starve hook hands out
int starved;

void next_from_script() {
    ++starved;
    if (script.empty()) return;
    headless_push_mouse(script.front().first, 1, script.front().second);
    script.erase(script.begin());
}

TEST_F(Input, WaitSwallowsHeldButtonsAndReturnsTheClick) {
    const std::pair<int, int> cases[] = {
        {1, KEY_MOUSE_LEFT}, {2, KEY_MOUSE_RIGHT}, {4, KEY_MOUSE_MIDDLE},
    };
    headless_on_starve(next_from_script);
    for (auto [button, code] : cases) {
        SCOPED_TRACE(button);
        starved = 0;
        script = {{7, button}, {7, button}, {8, 0}};
        EXPECT_EQ(kbwait(), code);
        EXPECT_EQ(mscol, 8);
        EXPECT_EQ(starved, 3);
    }
}

void type_q_later() {
    if (++starved == 4) headless_push_key('q');
}

TEST_F(Input, WaitNeverReturnsNothing) {
    starved = 0;
    headless_on_starve(type_q_later);
    EXPECT_EQ(kbwait(), 'q');
    EXPECT_EQ(starved, 4);
}

TEST_F(Input, MouseAndKeysKeepTheirOrder) {
    headless_push_key('a');
    click(3, 4);
    headless_push_key('b');
    click(5, 6, 2);
    EXPECT_EQ(kbwait(), 'a');
    EXPECT_EQ(kbwait(), KEY_MOUSE_LEFT);
    EXPECT_EQ(kbwait(), 'b');
    EXPECT_EQ(kbwait(), KEY_MOUSE_RIGHT);
    EXPECT_EQ(mscol, 5);
    EXPECT_EQ(msrow, 6);
}

TEST_F(Input, KeysAfterAClickStillReachAPoller) {
    click(3, 4);
    headless_push_key(KEY_ESC);
    EXPECT_EQ(kbwait(), KEY_MOUSE_LEFT);
    int code = 0;
    for (int i = 0; i < 3 && code == 0; ++i) code = kbpoll();
    EXPECT_EQ(code, KEY_ESC);
}

TEST_F(Input, NoMouseWithoutADriverThePollNeverAsksIt) {
    restart_without_mouse();
    EXPECT_EQ(msactive, 0);
    EXPECT_EQ(msfunc(0), 0);
    headless_push_mouse(9, 9, 1);
    settle();
    EXPECT_EQ(mspoll(), 0);
    EXPECT_EQ(mscol, 0);
    EXPECT_EQ(msrow, 0);
}

TEST_F(Input, DriverOperationsSetTheMouseState) {
    EXPECT_EQ(msfunc(0), 3);
    EXPECT_EQ(msactive, 3);
    EXPECT_EQ(msfunc(1), 0);
    EXPECT_EQ(msactive, 1);
    EXPECT_TRUE(mouse_pointer_shown());
    EXPECT_EQ(msfunc(2), 0);
    EXPECT_EQ(msactive, 0);
    EXPECT_FALSE(mouse_pointer_shown());
    EXPECT_EQ(msfunc(11), 0);
    EXPECT_EQ(msfunc(5), 0);
}

TEST_F(Input, HidingNestsAndShowsAtTheOutermostEnd) {
    ASSERT_TRUE(mouse_pointer_shown());
    {
        MouseHide outer;
        EXPECT_FALSE(mouse_pointer_shown());
        EXPECT_EQ(msactive, 1);
        {
            MouseHide inner;
            EXPECT_FALSE(mouse_pointer_shown());
        }
        EXPECT_FALSE(mouse_pointer_shown());
    }
    EXPECT_TRUE(mouse_pointer_shown());
    EXPECT_EQ(msactive, 1);
}

TEST_F(Input, NoMouseHidingWithoutAMouseDoesNothing) {
    restart_without_mouse();
    {
        MouseHide hide;
        EXPECT_EQ(msactive, 0);
    }
    EXPECT_EQ(msactive, 0);
    EXPECT_FALSE(mouse_pointer_shown());
}

int reader_calls;
int fixed_reader() {
    ++reader_calls;
    return KEY_F2;
}

TEST_F(Input, KeyReaderIsReplaceable) {
    headless_push_key('x');
    EXPECT_EQ(read_key(), 'x');
    reader_calls = 0;
    set_key_reader(fixed_reader);
    EXPECT_EQ(read_key(), KEY_F2);
    EXPECT_EQ(reader_calls, 1);
    set_key_reader(nullptr);
    headless_push_key('y');
    EXPECT_EQ(read_key(), 'y');
    EXPECT_EQ(reader_calls, 1);
}

TEST_F(Input, ResetForgetsTheReaderAndTheLastKey) {
    set_key_reader(fixed_reader);
    lastkey = 27;
    input_reset();
    EXPECT_EQ(lastkey, 0);
    EXPECT_EQ(msactive, 0);
    headless_push_key('z');
    EXPECT_EQ(read_key(), 'z');
}

// Ctrl-L is no key to any reader: each asks for the whole screen to be
// drawn again and goes on to the key behind it.
TEST_F(Input, CtrlLRepaintsInEveryReaderAndIsNoKey) {
    const std::pair<const char*, int (*)()> readers[] = {
        {"kbpoll", kbpoll}, {"kbread", kbread}, {"kbwait", kbwait}, {"kbwait_wheel", kbwait_wheel},
        {"read_key", read_key}, {"read_text_key", read_text_key},
    };
    for (const auto& [name, reader] : readers) {
        SCOPED_TRACE(name);
        const int before = headless_repaints();
        headless_push_key(12);
        headless_push_bytes("\x0c");
        headless_push_key('a');
        EXPECT_EQ(reader(), 'a');
        EXPECT_EQ(headless_repaints(), before + 2);
        EXPECT_EQ(kbpoll(), 0);
    }
}

// A letter or digit with the meta bit, as a terminal sending Alt that way
// encodes it in UTF-8: a character in a text field, the Alt key elsewhere.
struct MetaRead {
    const char* bytes;
    int as_text;    // read_text_key; 0: nothing (the next key comes)
    int elsewhere;  // read_key and kbwait
};

TEST_F(Input, MetaCharactersAreAltKeysOutsideTextFields) {
    const MetaRead cases[] = {
        {"\xc3\xad", 0xA1, KEY_ALT_M},      // U+00ED, 'm' | 0x80
        {"\xc3\xb8", 0, KEY_ALT_X},         // U+00F8: no code page 437 form
        {"\xc3\x8d", 0, KEY_ALT_M},         // U+00CD, 'M' | 0x80
        {"\xc2\xb1", 0xF1, 376},            // U+00B1, '1' | 0x80: Alt-1
        {"\xc3\xa0", 0x85, 0x85},           // U+00E0 is '`' | 0x80: no Alt key
        {"\xed", KEY_ALT_M, KEY_ALT_M},     // the meta byte itself, not UTF-8
    };
    const std::pair<const char*, int (*)()> elsewhere[] = {{"read_key", read_key}, {"kbwait", kbwait}};
    for (const MetaRead& c : cases) {
        SCOPED_TRACE(c.bytes);
        headless_push_bytes(c.bytes);
        headless_push_key(KEY_ESC);
        EXPECT_EQ(read_text_key(), c.as_text ? c.as_text : int{KEY_ESC});
        if (c.as_text) {
            EXPECT_EQ(read_text_key(), KEY_ESC);
        }
        for (const auto& [name, reader] : elsewhere) {
            SCOPED_TRACE(name);
            headless_push_bytes(c.bytes);
            EXPECT_EQ(reader(), c.elsewhere);
        }
    }
}

int text_key_inside_reader_calls = 0;
// A reader that, like the calculator's after F1, reads a key of its own
// (a message box) while a text field waits for its key.
int reader_with_a_box_inside() {
    ++text_key_inside_reader_calls;
    set_key_reader(nullptr);
    const int box_key = read_key();
    const int field_key = kbwait();
    set_key_reader(reader_with_a_box_inside);
    return box_key == KEY_ALT_X ? field_key : 0;
}

TEST_F(Input, AReadInsideATextFieldsReadIsNoTextField) {
    set_key_reader(reader_with_a_box_inside);
    headless_push_bytes("\xc3\xb8\xc3\xad");
    EXPECT_EQ(read_text_key(), 0xA1);
    EXPECT_EQ(text_key_inside_reader_calls, 1);
    set_key_reader(nullptr);
}

TEST_F(Input, KeyTryOutReadsBoth) {
    int alt = -1;
    headless_push_bytes("\xc3\xad" "a");
    EXPECT_EQ(kbpoll_text(&alt), 0xA1);
    EXPECT_EQ(alt, KEY_ALT_M);
    EXPECT_EQ(kbpoll_text(&alt), 'a');
    EXPECT_EQ(alt, 0);
}

TEST_F(Input, DateTodayIsTheLocalDate) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const uint8_t* d = today();
    EXPECT_EQ(d[0] * 100 + d[1], local.tm_year + 1900);
    EXPECT_EQ(d[2], local.tm_mon + 1);
    EXPECT_EQ(d[3], local.tm_mday);
}

}  // namespace
