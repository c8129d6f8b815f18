#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/screen_fixture.h"
#include "testkit/headless.h"
#include "textwin/dialogs.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

void paint_screen() {
    Cell* mem = video_memory();
    for (int i = 0; i < SCREEN_COLS * SCREEN_ROWS; ++i)
        mem[i] = {static_cast<uint8_t>('a' + i % 26), static_cast<uint8_t>(0x01 + i % 5)};
}

// The key reader of these tests: answers from a script and keeps the
// screen as it was when the first key was asked for.
struct Reader {
    static inline std::deque<int> keys;
    static inline Cells first_screen;
    static inline HeadlessCursor first_cursor;
    static inline int reads = 0;
    static int next() {
        if (reads++ == 0) {
            first_screen = snapshot();
            first_cursor = headless_cursor();
        }
        EXPECT_FALSE(keys.empty());
        if (keys.empty()) return KEY_ESC;
        int key = keys.front();
        keys.pop_front();
        return key;
    }
    static void start(std::vector<int> script) {
        keys.assign(script.begin(), script.end());
        reads = 0;
        set_key_reader(next);
    }
    static std::string row(int r, int col, int len) {
        std::string out;
        for (int c = col; c < col + len; ++c) {
            uint8_t ch = first_screen[(r - 1) * SCREEN_COLS + c - 1].ch;
            out += ch >= 32 && ch < 127 ? static_cast<char>(ch) : '#';
        }
        return out;
    }
    static uint8_t attr(int col, int r) { return first_screen[(r - 1) * SCREEN_COLS + col - 1].attr; }
};

class DialogTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        wnreset();
        pickmenu_reset();
        shadows = 1;
        button_style = BUTTON_SHADOW;
        lastkey = 0;
    }
    void TearDown() override { set_key_reader(nullptr); }
};

TEST_F(DialogTest, MessageBoxIsCentredAndRestoresTheScreen) {
    paint_screen();
    WNREC* under = wnopen(3, 3, 70, 20, WN_SAVE | 1, 0x1F, 0x17, nullptr);
    Cells before = snapshot();
    Reader::start({'x'});
    msgbox("Printer not ready", clrtab[CLR_ERROR]);
    EXPECT_EQ(Reader::reads, 1);
    std::string shown;
    for (int r = 9; r <= 14; ++r) shown += Reader::row(r, 26, 29) + "\n";
    // Frames and shadows read as '#'; the box covers columns 27 to 53.
    EXPECT_EQ(shown, R"(pqrstuvwxyzabcdefghijklmnopqr
r###########################t
t#    Printer not ready    #v
v# Hit Any Key to Continue #x
x###########################z
zabcdefghijklmnopqrstuvwxyzab
)");
    EXPECT_EQ(Reader::attr(54, 11), clrtab[CLR_SHADOW]);
    EXPECT_EQ(Reader::attr(54, 14), clrtab[CLR_SHADOW]);
    EXPECT_EQ(Reader::attr(28, 14), clrtab[CLR_SHADOW]);
    EXPECT_EQ(Reader::attr(54, 10), before[9 * SCREEN_COLS + 53].attr);
    EXPECT_EQ(Reader::attr(27, 14), before[13 * SCREEN_COLS + 26].attr);
    EXPECT_EQ(Reader::attr(32, 11), clrtab[CLR_ERROR]);
    EXPECT_EQ(Reader::attr(29, 12), clrtab[CLR_DLG_TEXT]);
    EXPECT_EQ(Reader::first_cursor.col, 52);
    EXPECT_EQ(Reader::first_cursor.row, 12);
    EXPECT_EQ(lastkey, 'x');
    EXPECT_EQ(differences(snapshot(), before), 0);
    EXPECT_EQ(wncurrent, under);
    wnclose(under, nullptr);
}

TEST_F(DialogTest, MessageBoxWidensForALongMessage) {
    Reader::start({'x'});
    msgbox("Not Enough Memory to Load Help", clrtab[CLR_ERROR]);
    // Inner width 32, the message's 30 + 2: outer columns 23 to 56.
    EXPECT_EQ(Reader::row(11, 22, 36), " # Not Enough Memory to Load Help # ");
}

const char* const FORMAT_PROMPT = "Print Format Desired...?";

int format_menu() {
    return pickmenu(2, 1, FORMAT_PROMPT, " ~Amortization Schedule ", 'A', " ~Summary Only ", 'S');
}

TEST_F(DialogTest, PickMenuLayout) {
    Reader::start({KEY_ESC});
    EXPECT_EQ(format_menu(), 0);
    std::string shown;
    for (int r = 9; r <= 14; ++r) shown += Reader::row(r, 15, 50) + "\n";
    // '#' stands for the frame and the buttons' half-block shadows.
    EXPECT_EQ(shown, R"(##################################################
#            Print Format Desired...?            #
#                                                #
#   Amortization Schedule #     Summary Only #   #
#   #######################     ##############   #
##################################################
)");
    EXPECT_EQ(Reader::attr(65, 10), clrtab[CLR_SHADOW]);
    EXPECT_EQ(Reader::attr(16, 15), clrtab[CLR_SHADOW]);
    EXPECT_EQ(Reader::attr(65, 9), 0x07);
    EXPECT_EQ(Reader::attr(28, 10), clrtab[CLR_ATTENTION]);
    EXPECT_EQ(Reader::attr(18, 12), clrtab[CLR_BUTTON_FOCUS]);
    EXPECT_EQ(Reader::attr(46, 12), clrtab[CLR_BUTTON]);
    EXPECT_EQ(Reader::attr(47, 12), clrtab[CLR_BUTTON_HOT]);
    EXPECT_EQ(Reader::attr(14, 12), 0x07);
    EXPECT_FALSE(Reader::first_cursor.visible);
}

TEST_F(DialogTest, PickMenuWidensForALongPrompt) {
    Reader::start({KEY_ESC});
    pickmenu(1, 1, "Replace the existing file now?", " ~Ok ", 'O');
    // Inner width 32, the prompt's 30 + 2: outer columns 23 to 56.
    EXPECT_EQ(Reader::row(10, 22, 36), " # Replace the existing file now? # ");
}

struct Answer {
    std::vector<int> keys;
    int result;
};

TEST_F(DialogTest, PickMenuAnswers) {
    const Answer answers[] = {
        {{'s'}, 'S'}, {{'S'}, 'S'}, {{256 + 0x1F}, 'S'}, {{KEY_TAB, KEY_ENTER}, 'S'},
        {{KEY_ENTER}, 'A'}, {{KEY_F2, 'q', KEY_ESC}, 0}, {{KEY_ESC}, 0},
    };
    paint_screen();
    Cells before = snapshot();
    lastkey = 1234;
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.keys[0]);
        pickmenu_reset();
        Reader::start(a.keys);
        EXPECT_EQ(format_menu(), a.result);
        EXPECT_TRUE(Reader::keys.empty());
        EXPECT_EQ(differences(snapshot(), before), 0);
        EXPECT_EQ(wncurrent, nullptr);
        EXPECT_EQ(lastkey, 1234);
    }
}

TEST_F(DialogTest, PickMenuAnswersAClick) {
    Reader::start({KEY_MOUSE_LEFT});
    mscol = 50;
    msrow = 12;
    EXPECT_EQ(format_menu(), 'S');
}

TEST_F(DialogTest, NextPickMenuOpensOnTheButtonLeftHighlighted) {
    Reader::start({KEY_TAB, KEY_ESC});
    EXPECT_EQ(format_menu(), 0);
    Reader::start({KEY_ESC});
    format_menu();
    EXPECT_EQ(Reader::attr(46, 12), clrtab[CLR_BUTTON_FOCUS]);
    EXPECT_EQ(Reader::attr(18, 12), clrtab[CLR_BUTTON]);
    Reader::start({KEY_ENTER});
    EXPECT_EQ(format_menu(), 'S');
}

struct YesNo {
    int yesfirst, cancel;
    int key;
    int result, last;
};

TEST_F(DialogTest, AskYesNo) {
    const YesNo cases[] = {
        {1, 0, KEY_ESC, 0, KEY_ESC}, {1, 0, 'n', 0, 'N'}, {1, 0, 'y', 1, 'Y'},
        {0, 1, 'c', 0, KEY_ESC}, {0, 0, KEY_ENTER, 0, 'N'}, {1, 0, KEY_ENTER, 1, 'Y'},
    };
    for (const YesNo& c : cases) {
        SCOPED_TRACE(c.key);
        pickmenu_reset();
        Reader::start({c.key});
        EXPECT_EQ(askyesno("Ready to Print?", c.yesfirst, c.cancel), c.result);
        EXPECT_EQ(lastkey, c.last);
    }
}

// The keyboard's own reader, behind a terminal that sends Alt through the
// meta bit as UTF-8: Alt-Y and Alt-N arrive as U+00F9 and U+00EE and answer
// the question as the letters do; Alt-X (U+00F8, no code page 437 form)
// ends a message box.
TEST_F(DialogTest, MetaCharactersAnswerAsTheirAltKeys) {
    set_key_reader(nullptr);
    const std::pair<const char*, int> answers[] = {{"\xc3\xb9", 1}, {"\xc3\xae", 0}};
    for (const auto& [bytes, result] : answers) {
        SCOPED_TRACE(bytes);
        pickmenu_reset();
        headless_push_bytes(bytes);
        EXPECT_EQ(askyesno("Ready to Print?", 1, 0), result);
        EXPECT_EQ(lastkey, result ? 'Y' : 'N');
    }
    headless_push_bytes("\xc3\xb8");
    msgbox("Print Cancelled", 0x4F);
    EXPECT_EQ(lastkey, KEY_ALT_X);
}

TEST_F(DialogTest, CtrlLInAMessageBoxRepaintsAndWaitsOn) {
    set_key_reader(nullptr);
    const int before = headless_repaints();
    headless_push_key(12);
    headless_push_key('x');
    msgbox("Print Cancelled", 0x4F);
    EXPECT_EQ(lastkey, 'x');
    EXPECT_EQ(headless_repaints(), before + 1);
}

// A question opens on its first answer whatever button a pick menu was
// left on, and leaves the menu's own highlight as it was.
TEST_F(DialogTest, AskYesNoOpensOnItsFirstButtonAfterAMenu) {
    Reader::start({KEY_RIGHT, KEY_ENTER});
    ASSERT_EQ(format_menu(), 'S');
    Reader::start({KEY_ENTER});
    EXPECT_EQ(askyesno("Ready to Print?", 1, 0), 1);
    EXPECT_EQ(Reader::attr(31, 12), clrtab[CLR_BUTTON_FOCUS]) << "Yes highlighted";
    Reader::start({KEY_RIGHT, KEY_ENTER});
    EXPECT_EQ(askyesno("Ready to Print?", 1, 0), 0);
    Reader::start({KEY_ENTER});
    EXPECT_EQ(askyesno("Ready to Print?", 1, 0), 1) << "No was kept from the last question";
    Reader::start({KEY_ENTER});
    EXPECT_EQ(format_menu(), 'S');
}

TEST_F(DialogTest, AskYesNoBoxWithYesFirst) {
    Reader::start({KEY_ESC});
    askyesno("Ready to Print?", 1, 0);
    // Inner width 24: outer columns 27 to 52.
    EXPECT_EQ(Reader::row(10, 27, 26), "#     Ready to Print?    #");
    EXPECT_EQ(Reader::row(12, 27, 26), "#    Yes  #      No  #   #");
}

TEST_F(DialogTest, MessageLineCentresAndLeavesTheCursorAfterTheText) {
    msgline("ab", 10, 3, 5, ML_CENTRE, 0x4E);
    EXPECT_EQ(text(10, 3, 5), "  ab ");
    EXPECT_EQ(attr(14, 3), 0x4E);
    EXPECT_EQ(headless_cursor().col, 14);
    EXPECT_EQ(headless_cursor().row, 3);
    msgline("ab", 10, 4, 5, ML_RIGHT, 0x4E);
    EXPECT_EQ(text(10, 4, 5), "   ab");
    EXPECT_EQ(headless_cursor().col, 15);
    msgline("", 10, 5, 5, 0, 0x4E);
    EXPECT_EQ(headless_cursor().col, 11);
    msgline("a long text cut", 10, 6, 6, ML_LEFT, 0x4E);
    EXPECT_EQ(text(10, 6, 7), "a long ");
    EXPECT_EQ(headless_bells(), 0);
}

TEST_F(DialogTest, MessageLineWholeWidthOfTheWindow) {
    WNREC* w = wnopen(11, 5, 30, 9, WN_SAVE | 1, 0x1F, 0x17, nullptr);
    con_gotoxy(1, 2);
    msgline("mid", 0, 0, 0, ML_CENTRE, 0x17);
    EXPECT_EQ(text(12, 7, 18), "        mid       ");
    EXPECT_EQ(headless_cursor().col, 23);
    EXPECT_EQ(headless_cursor().row, 7);
    wnclose(w, nullptr);
}

TEST_F(DialogTest, MessageLineBeeps) {
    msgline("Error", 1, 1, 0, ML_BEEP, 0x4F);
    EXPECT_EQ(headless_bells(), 1);
}

TEST_F(DialogTest, MessageLineWaitBlanksInTheWindowAttribute) {
    WNREC* w = wnopen(11, 5, 40, 12, WN_SAVE | 1, 0x1F, 0x1E, nullptr);
    vidcursor(0, CUR_KEEP);
    Reader::start({'k'});
    msgline("Wait", 2, 3, 10, ML_WAIT | ML_LEFT, 0x4F);
    EXPECT_EQ(Reader::row(8, 13, 10), "Wait      ");
    EXPECT_EQ(Reader::attr(13, 8), 0x4F);
    EXPECT_TRUE(Reader::first_cursor.visible);
    EXPECT_EQ(Reader::first_cursor.col, 17);
    EXPECT_EQ(lastkey, 'k');
    EXPECT_EQ(text(13, 8, 10), "          ");
    for (int c = 13; c <= 22; ++c) EXPECT_EQ(attr(c, 8), 0x1E) << c;
    EXPECT_FALSE(headless_cursor().visible);
    wnclose(w, nullptr);
}

TEST_F(DialogTest, MessageLineWithoutRoomWritesNothing) {
    paint_screen();
    WNREC* thin = wnopen(10, 5, 10, 9, WN_SAVE | 1, 0x1F, 0x17, nullptr);   // framed: inner width -1
    WNREC* two = wnopen(20, 5, 21, 9, WN_SAVE | 1, 0x1F, 0x17, nullptr);    // inner width 0
    Cells before = snapshot();
    msgline("text", 1, 1, 0, ML_CENTRE, 0x4E);
    wnselect(thin);
    msgline("text", 1, 1, 0, ML_CENTRE | ML_WAIT, 0x4E);
    msgline("text", 1, 1, -3, ML_LEFT, 0x4E);
    EXPECT_EQ(differences(snapshot(), before), 0);
    wnclose(two, thin);
    wnclose(thin, nullptr);
}

TEST_F(DialogTest, LongMessageBoxStaysOnTheScreenAndCutsTheMessage) {
    paint_screen();
    Cells before = snapshot();
    std::string message;
    for (int i = 0; i < 100; ++i) message += static_cast<char>('a' + i % 26);
    Reader::start({'x'});
    msgbox(message.c_str(), clrtab[CLR_ERROR]);
    EXPECT_EQ(Reader::reads, 1);
    // The box and its shadow span the screen: 77 inner columns.
    const std::string side(27, ' ');
    EXPECT_EQ(Reader::row(11, 1, 79), "#" + message.substr(0, 77) + "#");
    EXPECT_EQ(Reader::row(12, 1, 79), "#" + side + "Hit Any Key to Continue" + side + "#");
    EXPECT_EQ(Reader::attr(80, 12), clrtab[CLR_SHADOW]);
    EXPECT_EQ(differences(snapshot(), before), 0);
}

TEST_F(DialogTest, PickMenuWiderThanTheScreenKeepsItsButtonsInside) {
    paint_screen();
    Cells before = snapshot();
    const std::string wide(40, '=');
    const std::string a = " ~Alpha" + wide, b = " ~Beta" + wide, c = " ~Gamma" + wide;
    Reader::start({'g'});
    EXPECT_EQ(pickmenu(3, 1, "Which one?", a.c_str(), 'A', b.c_str(), 'B', c.c_str(), 'G'), 'G');
    // Window across the whole screen less the shadow; the buttons run on from
    // its first column, the second is cut at its edge, the third is off it.
    EXPECT_EQ(Reader::row(10, 1, 1), "#");
    EXPECT_EQ(Reader::row(10, 79, 1), "#");
    EXPECT_EQ(Reader::row(12, 2, 12), " Alpha======");
    EXPECT_EQ(Reader::row(12, 48, 31), "# Beta=========================");   // after Alpha's shadow
    EXPECT_EQ(Reader::row(12, 79, 1), "#");
    EXPECT_EQ(differences(snapshot(), before), 0);
}

}  // namespace
