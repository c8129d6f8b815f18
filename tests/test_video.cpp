#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "helpview/reader.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/platform.h"
#include "support/screen_fixture.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/video.h"

namespace {

// The parameter, where a test takes one, is the output method.
class Video : public ScreenTest, public testing::WithParamInterface<int> {
protected:
    // The screen started again: with this output method, or as a
    // monochrome display.
    void restart_with_method(int m) {
        method = m;
        SetUp();
    }
    void restart_monochrome() {
        colour = false;
        SetUp();
    }
};

// A screen of dots in 07h, so every written cell stands out.
void dots() { vidfill('.', 0x07); }

struct HotCase {
    const char* text;
    const char* shown;
    int hot;          // index of the hot letter in shown, -1 for none
    uint8_t attr, hotattr, expected_hot;
};

TEST_F(Video, PutHotMarksTheFirstTildeOnly) {
    const HotCase cases[] = {
        {"  ~Yes  ", "  Yes  ", 2, 0x70, 0x7F, 0x7F},
        {"~Cancel", "Cancel", 0, 0x30, 0x30, 0x38},
        {"No mark", "No mark", -1, 0x1E, 0x1F, 0},
        {"A~b~c", "Ab~c", 1, 0x07, 0x0F, 0x0F},
        {"Quit ~X", "Quit X", 5, 0x70, 0x74, 0x74},
    };
    for (const HotCase& c : cases) {
        SCOPED_TRACE(c.text);
        dots();
        vidputhot(c.text, 5, 3, c.attr, c.hotattr);
        int len = static_cast<int>(std::strlen(c.shown));
        EXPECT_EQ(text(5, 3, len + 1), std::string(c.shown) + ".");
        for (int i = 0; i < len; ++i)
            EXPECT_EQ(attr(5 + i, 3), i == c.hot ? c.expected_hot : c.attr) << "column " << 5 + i;
        EXPECT_EQ(attr(5 + len, 3), 0x07);
    }
}

struct LineCase {
    int n, dir, kind;
    int first_col, first_row, last_col, last_row;
    const char* glyph;
};

TEST_F(Video, LineRunsEveryDirectionAndNegativeCountsBackwards) {
    const LineCase cases[] = {
        {3, 0, 0, 40, 12, 38, 12, "─"},
        {3, 1, 1, 40, 12, 42, 12, "─"},
        {3, 2, 2, 40, 12, 40, 10, "║"},
        {3, 3, 0, 40, 12, 40, 14, "│"},
        {-3, 1, 0, 40, 12, 38, 12, "─"},
        {-3, 0, 2, 40, 12, 42, 12, "═"},
        {-2, 3, '*', 40, 12, 40, 11, "*"},
        {-2, 2, 1, 40, 12, 40, 13, "│"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " dir " << c.dir);
        dots();
        vidline(40, 12, c.n, c.dir, c.kind, 0x1F);
        int dc = (c.last_col > c.first_col) - (c.last_col < c.first_col);
        int dr = (c.last_row > c.first_row) - (c.last_row < c.first_row);
        int count = c.n < 0 ? -c.n : c.n;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(text(c.first_col + i * dc, c.first_row + i * dr, 1), c.glyph);
            EXPECT_EQ(attr(c.first_col + i * dc, c.first_row + i * dr), 0x1F);
        }
        EXPECT_EQ(text(c.last_col + dc, c.last_row + dr, 1), ".");
        EXPECT_EQ(text(c.first_col - dc, c.first_row - dr, 1), ".");
    }
}

TEST_F(Video, LineOfNoCellsDrawsNothing) {
    dots();
    vidline(10, 10, 0, 1, 0, 0x1F);
    EXPECT_EQ(text(9, 10, 3), "...");
}

struct BoxCase {
    int type;
    const char* rows[4];
};

TEST_F(Video, BoxDrawsTheFrameAndLeavesTheInside) {
    const BoxCase cases[] = {
        {1, {"┌────┐", "│....│", "│....│", "└────┘"}},
        {2, {"╔════╗", "║....║", "║....║", "╚════╝"}},
        {0, {"╔════╗", "║....║", "║....║", "╚════╝"}},
        {'#', {"######", "#....#", "#....#", "######"}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.type);
        dots();
        vidbox(5, 3, 10, 6, c.type, 0x1F);
        for (int r = 0; r < 4; ++r) EXPECT_EQ(text(5, 3 + r, 6), c.rows[r]);
        EXPECT_EQ(text(4, 2, 8), "........");
        EXPECT_EQ(text(4, 7, 8), "........");
    }
}

TEST_F(Video, BoxOfBlanksErasesAFrame) {
    dots();
    vidbox(5, 3, 10, 6, 1, 0x1F);
    vidbox(5, 3, 10, 6, ' ', 0x1F);
    EXPECT_EQ(text(5, 3, 6), "      ");
    EXPECT_EQ(text(5, 4, 6), " .... ");
    EXPECT_EQ(text(5, 6, 6), "      ");
}

// Attribute of the lit part (left, top) and of the dark part (right, bottom).
struct ReliefCase {
    int relief, type;
    uint8_t lit, dark;
};

TEST_F(Video, ReliefLightsTheTopLeftOfTheFramesItCovers) {
    const ReliefCase cases[] = {
        {0, 1, 0x3F, 0x3F}, {1, 1, 0x3F, 0x30}, {1, 2, 0x3F, 0x3F}, {2, 2, 0x3F, 0x30},
        {2, '*', 0x3F, 0x3F}, {3, '*', 0x3F, 0x30},
    };
    for (const ReliefCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "relief " << c.relief << " type " << c.type);
        relief = static_cast<uint8_t>(c.relief);
        vidbox(5, 3, 10, 6, c.type, 0x3F);
        for (auto [col, row] : {std::pair{5, 5}, {5, 3}, {7, 3}, {10, 3}})
            EXPECT_EQ(attr(col, row), c.lit) << col << "," << row;
        for (auto [col, row] : {std::pair{10, 4}, {10, 6}, {7, 6}, {5, 6}})
            EXPECT_EQ(attr(col, row), c.dark) << col << "," << row;
    }
}

TEST_F(Video, ReliefKeepsTheBackgroundOfTheFrame) {
    relief = 1;
    vidbox(5, 3, 10, 6, 1, 0x1E);
    EXPECT_EQ(attr(5, 3), 0x1F);
    EXPECT_EQ(attr(10, 6), 0x10);
}

TEST_F(Video, ShadowOfOneRowIsHalfBlocks) {
    vidfill('.', 0x30);
    vidshadow(10, 5, 20, 5);
    EXPECT_EQ(text(21, 5, 1), "▄");
    EXPECT_EQ(attr(21, 5), 0x38);
    EXPECT_EQ(text(10, 6, 13), ".▀▀▀▀▀▀▀▀▀▀▀.");
    for (int c = 11; c <= 21; ++c) EXPECT_EQ(attr(c, 6), 0x38);
    EXPECT_EQ(text(10, 5, 11), "...........");
    EXPECT_EQ(attr(20, 5), 0x30);
}

TEST_F(Video, ShadowOfATallerRectangleRecoloursWhatIsUnder) {
    vidfill('x', 0x1F);
    vidshadow(10, 5, 20, 8);
    for (int r = 6; r <= 8; ++r) EXPECT_EQ(attr(21, r), 0x08) << r;
    for (int c = 11; c <= 21; ++c) EXPECT_EQ(attr(c, 9), 0x08) << c;
    EXPECT_EQ(text(10, 9, 13), "xxxxxxxxxxxxx");
    EXPECT_EQ(attr(21, 5), 0x1F);
    EXPECT_EQ(attr(10, 9), 0x1F);
    EXPECT_EQ(attr(22, 6), 0x1F);
    EXPECT_EQ(attr(20, 8), 0x1F);
}

TEST_F(Video, ShadowNeedsRoomInsideTheArea) {
    set_area(5, 5, 30, 15);
    struct { int x1, y1, x2, y2; } cases[] = {
        {2, 2, 26, 4}, {2, 3, 26, 3}, {2, 2, 10, 11}, {2, 11, 10, 11}, {2, 2, 26, 11},
    };
    for (auto c : cases) {
        vidfill('.', 0x30);
        vidshadow(c.x1, c.y1, c.x2, c.y2);
        for (int r = 1; r <= SCREEN_ROWS; ++r) EXPECT_EQ(text(1, r, 80), std::string(80, '.')) << r;
    }
    vidshadow(2, 2, 25, 10);
    EXPECT_EQ(attr(30, 7), 0x08);
    EXPECT_EQ(attr(30, 15), 0x08);
}

TEST_F(Video, PutcGetcAreRelativeToTheArea) {
    set_area(11, 6, 40, 20);
    vidputc('Q', 2, 3, 0x4E);
    EXPECT_EQ(ch(12, 8), 'Q');
    EXPECT_EQ(attr(12, 8), 0x4E);
    con_gotoxy(2, 3);
    uint8_t a = 0;
    EXPECT_EQ(vidgetc(&a), 'Q');
    EXPECT_EQ(a, 0x4E);
}

TEST_F(Video, DirectWritesOutsideTheScreenAreClipped) {
    dots();
    vidputc('X', 81, 25, 0x70);
    vidputc('X', 0, 1, 0x70);
    vidputc('X', 1, 26, 0x70);
    vidputc('X', -300, -3, 0x70);
    vidputs("XYZ", -5, 1, 0, 0x70);
    EXPECT_EQ(headless_screen().find('X'), std::string::npos);
}

TEST_F(Video, DirectPutsWrapsAndScrollsTheArea) {
    set_area(11, 6, 20, 8);
    dots();
    vidputs("0123456789AB", 5, 3, 0, 0x1F);
    EXPECT_EQ(text(11, 7, 10), "....012345");
    EXPECT_EQ(text(11, 8, 10), "6789AB    ");
    EXPECT_EQ(attr(18, 8), 0x1F);
    EXPECT_EQ(text(11, 6, 10), "..........");
    EXPECT_EQ(text(10, 8, 1), ".");
    EXPECT_EQ(text(21, 8, 1), ".");
    EXPECT_EQ(text(11, 9, 10), "..........");
    HeadlessCursor cur = headless_cursor();
    EXPECT_EQ(cur.col, 17);
    EXPECT_EQ(cur.row, 8);
}

TEST_F(Video, DirectPutsTakesLineFeedsAsNewRows) {
    dots();
    vidputs("AB\nCD", 3, 2, 0, 0x07);
    EXPECT_EQ(text(1, 2, 5), "..AB.");
    EXPECT_EQ(text(1, 3, 3), "CD.");
}

TEST_F(Video, DirectPutsStopsReadingAtTheTextsEnd) {
    dots();
    vidputs("AB", 3, 2, 5, 0x07);
    EXPECT_EQ(text(1, 2, 8), "..AB   .");
}

TEST_F(Video, PutsAtZeroUsesTheCursor) {
    dots();
    con_gotoxy(7, 9);
    vidputs("hi", 0, 0, 0, 0x07);
    EXPECT_EQ(text(6, 9, 4), ".hi.");
}

// Every output method writes the same places, except at the area's end.
TEST_P(Video, MethodMultiRowPutsStartsEachRowAtTheSameColumn) {
    restart_with_method(GetParam());
    dots();
    vidputs("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 5, 3 + 2 * 256, 10, 0x1E);
    EXPECT_EQ(text(4, 3, 12), ".ABCDEFGHIJ.");
    EXPECT_EQ(text(4, 4, 12), ".KLMNOPQRST.");
    EXPECT_EQ(text(4, 5, 12), ".UVWXYZ0123.");
    EXPECT_EQ(text(4, 6, 12), "............");
    EXPECT_EQ(attr(14, 5), 0x1E);
}

TEST_P(Video, MethodPutsWrapsAtTheAreasRightEdge) {
    restart_with_method(GetParam());
    set_area(11, 6, 20, 10);
    dots();
    vidputs("ABCDEF", 8, 2, 0, 0x07);
    EXPECT_EQ(text(17, 7, 5), ".ABC.");
    EXPECT_EQ(text(10, 8, 5), ".DEF.");
}

TEST_P(Video, MethodPutsResetsTheConsoleAttribute) {
    restart_with_method(GetParam());
    vidstate.attr = 0x1B;
    con_textattr(0x1B);
    vidputs("x", 1, 1, 0, 0x70);
    vidputc('y', 2, 1, 0x70);
    EXPECT_EQ(console_attr(), 0x1B);
}

TEST_P(Video, MethodBottomRightCellOnlyInDirectMethod) {
    restart_with_method(GetParam());
    set_area(11, 6, 30, 10);
    dots();
    vidputc('Z', 20, 5, 0x70);
    vidputs("ABCDEFGH", 15, 5, 0, 0x70);
    bool direct = GetParam() == 2;
    if (direct) {
        EXPECT_EQ(text(25, 9, 6), "ABCDEF");
        EXPECT_EQ(text(11, 10, 20), "GH                  ");
    } else {
        EXPECT_EQ(text(25, 10, 7), "ABCDE..");
        EXPECT_EQ(text(11, 9, 20), std::string(20, '.'));
    }
}

TEST_P(Video, MethodScreenCornerPutcAndLastRow) {
    restart_with_method(GetParam());
    dots();
    vidputc('Z', 80, 25, 0x70);
    vidputs("0123456789", 75, 25, 0, 0x70);
    if (GetParam() == 2) {
        EXPECT_EQ(text(75, 24, 6), "012345");
        EXPECT_EQ(text(1, 25, 5), "6789 ");
        EXPECT_EQ(attr(80, 25), 0x70);
    } else {
        EXPECT_EQ(text(75, 25, 6), "01234.");
        EXPECT_EQ(attr(80, 25), 0x07);
        EXPECT_EQ(text(1, 24, 80), std::string(80, '.'));
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, Video, testing::Values(0, 1, 2));

struct CursorCase {
    uint8_t block;
    int shape;
    uint16_t expected;
};

TEST_F(Video, CursorShapesFollowTheEndLineAndTheBlockFlag) {
    const CursorCase cases[] = {
        {0, CUR_NORMAL, 0x0607}, {1, CUR_NORMAL, 0x0307}, {0, CUR_INSERT, 0x0307},
        {1, CUR_INSERT, 0x0007}, {0, CUR_BLOCK, 0x0007}, {1, CUR_BLOCK, 0x0007},
        {0, 0x0B0C, 0x0B0C}, {1, -4, 0x0607},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.shape);
        vidshape = 0x0607;
        bios_set_cursor_shape(0x0607);
        vidstate.block = c.block;
        vidcursor(1, c.shape);
        EXPECT_EQ(vidshape, c.expected);
        EXPECT_EQ(headless_cursor().shape, c.expected);
        EXPECT_TRUE(headless_cursor().visible);
    }
}

TEST_F(Video, HidingKeepsTheShapeForShowingAgain) {
    vidcursor(1, CUR_INSERT);
    vidcursor(0, CUR_KEEP);
    EXPECT_FALSE(headless_cursor().visible);
    EXPECT_EQ(headless_cursor().shape, 0x2307);
    EXPECT_EQ(vidstate.cursor, 0);
    vidcursor(0, CUR_INSERT);
    EXPECT_FALSE(headless_cursor().visible);
    vidcursor(1, CUR_KEEP);
    EXPECT_TRUE(headless_cursor().visible);
    EXPECT_EQ(headless_cursor().shape, 0x0307);
}

TEST_F(Video, UntrustedCursorStateIsProgrammedAgain) {
    bios_set_cursor_shape(0x2607);
    vidcursor(1, CUR_KEEP);
    EXPECT_FALSE(headless_cursor().visible);
    vidstate.cursor = CUR_INVALID;
    vidcursor(1, CUR_KEEP);
    EXPECT_TRUE(headless_cursor().visible);
    EXPECT_EQ(vidstate.cursor, 1);
}

TEST_F(Video, InitOnColourFindsAnEgaAndKeepsTheColours) {
    EXPECT_EQ(vidtype, 4);
    EXPECT_EQ(vidmethod, 2);
    EXPECT_EQ(clrtab[CLR_DLG_TEXT], 0x30);
    EXPECT_EQ(clrtab[CLR_ERROR], 0xCF);
}

TEST_F(Video, MonoInitOnMonochromeUsesTheMonochromeColours) {
    restart_monochrome();
    EXPECT_EQ(vidtype, 7);
    const std::pair<int, uint8_t> expected[] = {
        {CLR_NORMAL, 0x07}, {CLR_CRITICAL, 0x0F}, {CLR_ERROR, 0x8F}, {CLR_DLG_TEXT, 0x07},
        {CLR_BUTTON_FOCUS, 0x70}, {41, 0x70}, {CLR_RELIEF_DARK, 0x07}, {CLR_HELP_ALT_FOCUS, 0x70},
    };
    for (auto [entry, value] : expected) EXPECT_EQ(clrtab[entry], value) << entry;
}

TEST_F(Video, MonoMonochromeColoursOnlyWhenAsked) {
    restart_monochrome();
    vidreset();
    vidinit(2, 8);
    EXPECT_EQ(vidtype, 7);
    EXPECT_EQ(clrtab[CLR_DLG_TEXT], 0x30);
}

TEST_F(Video, DetectionTrustsAnEgaAnswerOverTheEquipmentWord) {
    const struct {
        bool colour, ega;
        uint8_t type;
    } cases[] = {
        {true, true, 4}, {true, false, 3}, {false, true, 4}, {false, false, 7},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << c.colour << " ega " << c.ega);
        headless_begin(c.colour, false);
        screen_buffer_set_ega(c.ega);
        vidreset();
        vidinit(2, 24);
        EXPECT_EQ(vidtype, c.type);
        EXPECT_EQ(clrtab[CLR_DLG_TEXT], c.type == 7 ? 0x07 : 0x30);
    }
}

TEST_F(Video, InitWithoutDetectionTakesTheTypeGiven) {
    vidinit(0, 16 + 7);
    EXPECT_EQ(vidtype, 7);
    EXPECT_EQ(clrtab[CLR_DLG_TEXT], 0x07);
    vidreset();
    vidinit(0, 16 + 3);
    EXPECT_EQ(vidtype, 3);
    EXPECT_EQ(clrtab[CLR_DLG_TEXT], 0x30);
}

TEST_F(Video, InitMethodSignAndThree) {
    struct { int method; uint16_t expected; bool cleared; } cases[] = {
        {1, 1, true}, {-1, 1, false}, {3, 0, true}, {-3, 0, false}, {-2, 2, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.method);
        vidfill('x', 0x1F);
        vidinit(c.method, 24);
        EXPECT_EQ(vidmethod, c.expected);
        EXPECT_EQ(ch(40, 12), c.cleared ? ' ' : 'x');
    }
}

TEST_F(Video, InitReadsTheCursorShape) {
    bios_set_cursor_shape(0x0B0C);
    vidinit(-2, 24);
    EXPECT_EQ(vidshape, 0x0B0C);
}

TEST_F(Video, ReaderColoursChangeFourEntries) {
    use_reader_colours();
    EXPECT_EQ(clrtab[5], 0x6F);
    EXPECT_EQ(clrtab[6], 0x0F);
    EXPECT_EQ(clrtab[8], 0x8F);
    EXPECT_EQ(clrtab[14], 0x6F);
    EXPECT_EQ(clrtab[7], 0xCF);
    EXPECT_EQ(clrtab[13], 0x30);
}

TEST_F(Video, ClearBlanksTheAreaInTheCurrentAttribute) {
    dots();
    set_area(11, 6, 20, 8);
    vidstate.attr = 0x1F;
    con_gotoxy(5, 2);
    vidclear();
    EXPECT_EQ(text(10, 6, 12), ".          .");
    EXPECT_EQ(text(11, 5, 10), "..........");
    EXPECT_EQ(text(11, 9, 10), "..........");
    EXPECT_EQ(attr(20, 8), 0x1F);
    EXPECT_EQ(con_wherex(), 1);
    EXPECT_EQ(con_wherey(), 1);
}

TEST_F(Video, FillCoversTheScreenWhateverTheArea) {
    set_area(11, 6, 20, 8);
    vidfill(0xB2, 0x70);
    EXPECT_EQ(text(1, 1, 1), "▓");
    EXPECT_EQ(attr(80, 25), 0x70);
    EXPECT_EQ(ch(80, 25), 0xB2);
}

TEST_F(Video, DrawingLeavesThePointerShown) {
    ASSERT_TRUE(mouse_pointer_shown());
    vidputs("x", 1, 1, 0, 0x07);
    vidbox(1, 1, 5, 5, 1, 0x07);
    vidshadow(1, 1, 5, 5);
    vidclear();
    vidfill(' ', 0x07);
    EXPECT_TRUE(mouse_pointer_shown());
    EXPECT_EQ(msactive, 1);
}

struct PadCase {
    std::string field;
    char ch;
    std::string expected;
};

TEST_F(Video, PadfieldFillsTheTrailingBlankPart) {
    const PadCase cases[] = {
        {"LPT1" + std::string(18, ' '), '\0', "LPT1" + std::string(18, '\0')},
        {"LPT1" + std::string(18, '\0'), ' ', "LPT1" + std::string(18, ' ')},
        {std::string("AB\0xy  ", 7), '.', "AB....."},
        {"A B  ", '\0', std::string("A B\0\0", 5)},
        {"     ", '-', "-----"},
        {"FULL", '\0', "FULL"},
    };
    for (const PadCase& c : cases) {
        std::string buf = c.field;
        padfield(buf.data(), c.ch, static_cast<int>(buf.size()));
        EXPECT_EQ(buf, c.expected);
    }
}

}  // namespace
