#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "support/screen_fixture.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/video.h"

namespace {

// A console window of 10 x 3 at columns 11-20, rows 6-8, on a screen of dots.
class Console : public ScreenTest {
protected:
    static void open_window() {
        vidfill('.', 0x07);
        con_window(11, 6, 20, 8);
        con_textattr(0x1E);
    }
    static void write(const std::string& s) { con_write(s.data(), static_cast<int>(s.size())); }
    static std::pair<int, int> where() { return {con_wherex(), con_wherey()}; }
};

TEST_F(Console, WindowStartsWithTheCursorAtItsCorner) {
    open_window();
    EXPECT_EQ(where(), std::make_pair(1, 1));
    HeadlessCursor c = headless_cursor();
    EXPECT_EQ(c.col, 11);
    EXPECT_EQ(c.row, 6);
}

TEST_F(Console, WritesInTheAttributeAndAdvances) {
    open_window();
    con_gotoxy(3, 2);
    write("ab");
    EXPECT_EQ(text(12, 7, 5), ".ab..");
    EXPECT_EQ(attr(13, 7), 0x1E);
    EXPECT_EQ(attr(15, 7), 0x07);
    EXPECT_EQ(where(), std::make_pair(5, 2));
}

TEST_F(Console, PlacesOutsideTheWindowAreIgnored) {
    open_window();
    con_gotoxy(4, 2);
    const std::pair<int, int> outside[] = {{0, 1}, {11, 1}, {1, 4}, {1, 0}, {-2, -2}};
    for (auto [x, y] : outside) {
        con_gotoxy(x, y);
        EXPECT_EQ(where(), std::make_pair(4, 2)) << x << "," << y;
    }
}

struct ControlCase {
    const char* bytes;
    std::pair<int, int> cursor;
    const char* row;   // columns 10-21 of the window's second row
};

TEST_F(Console, ControlCharactersMoveLikeAPcConsole) {
    open_window();
    const ControlCase cases[] = {
        {"xy\r", {1, 2}, ".....xy....."},
        {"xy\n", {7, 3}, ".....xy....."},
        {"xy\b", {6, 2}, ".....xy....."},
        {"xy\bz", {7, 2}, ".....xz....."},
        {"xy\r\b\bq", {2, 2}, ".q...xy....."},
        {"x\ay", {7, 2}, ".....xy....."},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        vidfill('.', 0x07);
        con_gotoxy(5, 2);
        write(c.bytes);
        EXPECT_EQ(where(), c.cursor);
        EXPECT_EQ(text(10, 7, 12), c.row);
    }
}

TEST_F(Console, BellRingsWithoutWriting) {
    open_window();
    int before = headless_bells();
    con_gotoxy(2, 1);
    con_putch('\a');
    EXPECT_EQ(headless_bells(), before + 1);
    EXPECT_EQ(text(11, 6, 3), "...");
    EXPECT_EQ(where(), std::make_pair(2, 1));
}

TEST_F(Console, WrapsAtTheRightEdge) {
    open_window();
    con_gotoxy(8, 1);
    write("ABCDE");
    EXPECT_EQ(text(17, 6, 5), ".ABC.");
    EXPECT_EQ(text(10, 7, 4), ".DE.");
    EXPECT_EQ(where(), std::make_pair(3, 2));
}

TEST_F(Console, WritingTheLastCellScrollsAtOnce) {
    open_window();
    con_gotoxy(1, 1);
    write("top");
    con_gotoxy(10, 3);
    con_putch('Z');
    EXPECT_EQ(text(20, 7, 1), "Z");
    EXPECT_EQ(text(11, 8, 10), "          ");
    EXPECT_EQ(attr(11, 8), 0x1E);
    EXPECT_EQ(text(11, 6, 3), "...");
    EXPECT_EQ(text(11, 9, 10), "..........");
    EXPECT_EQ(text(11, 5, 10), "..........");
    EXPECT_EQ(where(), std::make_pair(1, 3));
}

TEST_F(Console, LineFeedOnTheLastRowScrolls) {
    open_window();
    con_gotoxy(1, 3);
    write("end\n");
    EXPECT_EQ(text(11, 7, 4), "end.");
    EXPECT_EQ(text(11, 8, 4), "    ");
    EXPECT_EQ(where(), std::make_pair(4, 3));
}

TEST_F(Console, ClearBlanksOnlyTheWindow) {
    open_window();
    con_gotoxy(5, 3);
    con_clrscr();
    EXPECT_EQ(text(10, 6, 12), ".          .");
    EXPECT_EQ(text(10, 8, 12), ".          .");
    EXPECT_EQ(text(11, 9, 10), "..........");
    EXPECT_EQ(attr(15, 7), 0x1E);
    EXPECT_EQ(where(), std::make_pair(1, 1));
}

TEST_F(Console, RectanglesCopyBothWays) {
    open_window();
    con_gotoxy(1, 1);
    write("0123456789abcdefghij");
    std::vector<Cell> saved(4 * 2);
    con_gettext(12, 6, 15, 7, saved.data());
    EXPECT_EQ(saved[0].ch, '1');
    EXPECT_EQ(saved[4].ch, 'b');
    EXPECT_EQ(saved[4].attr, 0x1E);
    con_clrscr();
    con_puttext(31, 11, 34, 12, saved.data());
    EXPECT_EQ(text(31, 11, 4), "1234");
    EXPECT_EQ(text(31, 12, 4), "bcde");
    EXPECT_EQ(attr(34, 12), 0x1E);
    EXPECT_EQ(text(30, 11, 1), ".");
}

TEST_F(Console, TextModeClearsAndTakesTheWholeScreen) {
    open_window();
    con_textmode(3);
    EXPECT_EQ(row_text(1), "");
    EXPECT_EQ(row_text(25), "");
    EXPECT_EQ(console_attr(), 0x07);
    con_gotoxy(80, 25);
    EXPECT_EQ(where(), std::make_pair(80, 25));
    HeadlessCursor c = headless_cursor();
    EXPECT_EQ(c.col, 80);
    EXPECT_EQ(c.row, 25);
}

TEST_F(Console, PlatformKeyWordsCarryTheScanCodeOfExtendedKeys) {
    const std::pair<int, uint16_t> cases[] = {
        {'a', 0x0061}, {27, 0x001B}, {255, 0x00FF}, {256 + 0x44, 0x4400},
        {256 + 0x84, 0x8400}, {0, 0}, {600, 0}, {-1, 0},
    };
    for (auto [code, word] : cases) EXPECT_EQ(key_word(code), word) << code;
}

TEST_F(Console, PlatformDosInputSplitsAnExtendedKeyInTwo) {
    headless_push_key(256 + 0x44);
    headless_push_key('k');
    EXPECT_TRUE(kb_ready());
    EXPECT_EQ(kb_dos_getch(), 0);
    EXPECT_TRUE(kb_ready());
    EXPECT_EQ(kb_dos_getch(), 0x44);
    EXPECT_EQ(kb_bios_read(), 'k');
    EXPECT_FALSE(kb_ready());
}

TEST_F(Console, PlatformScrollMovesTheRectangleUpAndBlanksTheRest) {
    for (int r = 1; r <= 5; ++r) video_memory()[(r - 1) * SCREEN_COLS + 2] = {static_cast<uint8_t>('0' + r), 0x07};
    bios_scroll_up(3, 1, 3, 5, 2, 0x4F);
    EXPECT_EQ(text(3, 1, 1) + text(3, 2, 1) + text(3, 3, 1), "345");
    EXPECT_EQ(text(3, 4, 1) + text(3, 5, 1), "  ");
    EXPECT_EQ(attr(3, 5), 0x4F);
    bios_scroll_up(3, 1, 3, 5, 0, 0x17);
    EXPECT_EQ(ch(3, 1), ' ');
    EXPECT_EQ(attr(3, 1), 0x17);
}

int breaks;
void count_break() { ++breaks; }

TEST_F(Console, PlatformUserBreakRunsTheHook) {
    breaks = 0;
    platform_set_break_hook(count_break);
    platform_user_break();
    platform_set_break_hook(nullptr);
    EXPECT_EQ(breaks, 1);
}

TEST_F(Console, PlatformUserBreakWithoutAHookEndsTheProgram) {
    EXPECT_EXIT(platform_user_break(), testing::ExitedWithCode(130), "");
}

TEST_F(Console, PlatformWaitingWithTypeAheadIsNotStarving) {
    headless_push_keys("ab");
    EXPECT_EQ(kbpoll(), 'a');
    wait_input(30);
    EXPECT_EQ(kbpoll(), 'b');
}

}  // namespace
