// PC attributes as terminal colours, and the escape sequences sent for them.
#include <gtest/gtest.h>

#include "platform/colours.h"
#include "platform/terminal_escapes.h"

namespace {

TEST(Colours, PcOrderToAnsiOrder) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(ansi_colour(pc), expected[pc]) << pc;
}

struct ColourCase {
    uint8_t attr;
    int colours;
    int fg, bg;
    bool bold, blink;
};

TEST(Colours, SixteenAndEightColourTerminals) {
    const ColourCase cases[] = {
        {0x07, 16, 7, 0, false, false},   // plain text
        {0x1F, 16, 15, 4, false, false},  // bright white on blue
        {0x3E, 16, 11, 6, false, false},  // yellow on cyan
        {0xCF, 16, 15, 1, false, true},   // bright white on red, blinking
        {0x08, 16, 8, 0, false, false},   // dark grey (shadow)
        {0x1F, 8, 7, 4, true, false},     // bright as bold with 8 colours
        {0x3E, 8, 3, 6, true, false},
        {0x70, 8, 0, 7, false, false},
        {0xCF, 8, 7, 1, true, true},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.attr) << " with " << std::dec << c.colours);
        TermStyle s = colour_style(c.attr, c.colours);
        EXPECT_EQ(s.fg, c.fg);
        EXPECT_EQ(s.bg, c.bg);
        EXPECT_EQ(s.bold, c.bold);
        EXPECT_EQ(s.blink, c.blink);
        EXPECT_FALSE(s.reverse);
    }
}

TEST(Colours, MonochromeAsTheMonochromeAdapterShowsIt) {
    struct {
        uint8_t attr;
        bool bold, blink, reverse, underline, hidden;
    } cases[] = {
        {0x07, false, false, false, false, false},
        {0x0F, true, false, false, false, false},
        {0x70, false, false, true, false, false},
        {0x01, false, false, false, true, false},
        {0x8F, true, true, false, false, false},
        {0x00, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.attr));
        TermStyle s = mono_style(c.attr);
        EXPECT_EQ(s.bold, c.bold);
        EXPECT_EQ(s.blink, c.blink);
        EXPECT_EQ(s.reverse, c.reverse);
        EXPECT_EQ(s.underline, c.underline);
        EXPECT_EQ(s.hidden, c.hidden);
    }
}

TEST(Escapes, PenForAttributes) {
    Pen p = pen_for(0x1F, 16);
    EXPECT_EQ(p.fg, 15);
    EXPECT_EQ(p.bg, 4);
    Pen mono = pen_for(0x70, 0);
    EXPECT_EQ(mono.fg, -1);
    EXPECT_EQ(mono.bg, -1);
    EXPECT_TRUE(mono.reverse);
}

TEST(Escapes, PenChangesSendOnlyWhatDiffers) {
    struct {
        uint8_t from;
        bool known;
        uint8_t to;
        int colours;
        const char* sgr;
    } cases[] = {
        {0x07, true, 0x07, 16, ""},
        {0x07, false, 0x07, 16, "\033[0;37;40m"},
        {0x07, true, 0x1F, 16, "\033[97;44m"},
        {0x1F, true, 0x1E, 16, "\033[93m"},
        {0x07, true, 0x8F, 16, "\033[5;97m"},
        {0x8F, true, 0x0F, 16, "\033[0;97;40m"},
        {0x07, true, 0x0F, 8, "\033[1m"},
        {0x0F, true, 0x07, 8, "\033[0;37;40m"},
        {0x07, true, 0x70, 0, "\033[7m"},
        {0x70, true, 0x07, 0, "\033[m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.from) << " to " << int(c.to));
        EXPECT_EQ(pen_change(pen_for(c.from, c.colours), c.known, pen_for(c.to, c.colours)), c.sgr);
    }
}

TEST(Escapes, ShortestCursorMotion) {
    struct {
        int from_col, from_row, to_col, to_row;
        const char* bytes;
    } cases[] = {
        {5, 5, 5, 5, ""},
        {0, 0, 1, 1, "\033[H"},
        {0, 0, 45, 10, "\033[10;45H"},
        {0, 0, 1, 7, "\033[7H"},
        {44, 10, 45, 10, "\033[C"},
        {40, 10, 45, 10, "\033[5C"},
        {45, 10, 41, 10, "\033[4D"},
        {45, 10, 1, 10, "\r"},
        {41, 4, 41, 10, "\033[6B"},
        {30, 20, 45, 2, "\033[2;45H"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from_col << "," << c.from_row << " to " << c.to_col << "," << c.to_row);
        EXPECT_EQ(cursor_move(c.from_col, c.from_row, c.to_col, c.to_row), c.bytes);
    }
}

TEST(Escapes, CursorShapes) {
    EXPECT_EQ(cursor_style(0x0607), 3);   // normal: underline
    EXPECT_EQ(cursor_style(0x0D0E), 3);
    EXPECT_EQ(cursor_style(0x0307), 1);   // insert: block
    EXPECT_EQ(cursor_style(0x0007), 1);   // block
}

}  // namespace
