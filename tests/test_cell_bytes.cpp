// The table of what each attribute and character is sent as on one terminal.
#include <gtest/gtest.h>

#include <string>

#include "platform/cell_bytes.h"
#include "platform/colours.h"

namespace {

std::string bytes(const Glyph& g) { return std::string(g.bytes, g.size); }

TEST(CellBytes, CharactersInEveryLocale) {
    char acs[128] = {};
    acs['l'] = 'l';   // a terminal with the top-left corner and nothing else
    acs['a'] = 'a';   // and the checker board
    static CellBytes utf8, plain, bare;
    cell_bytes_init(utf8, 256, true, acs);
    cell_bytes_init(plain, 256, false, acs);
    const char none[128] = {};
    cell_bytes_init(bare, 256, false, none);
    struct {
        uint8_t ch;
        const char *utf8, *plain;
        bool acs, repeatable_plain;
        const char* bare;
    } cases[] = {
        {'A', "A", "A", false, true, "A"},
        {0x00, " ", " ", false, true, " "},
        {0xDA, "\xe2\x94\x8c", "l", true, false, "+"},      // top-left corner
        {0xB1, "\xe2\x96\x92", "a", true, false, "#"},      // medium shade
        {0xC4, "\xe2\x94\x80", "-", false, true, "-"},      // horizontal line: not in this set
        {0x82, "\xc3\xa9", "e", false, true, "e"},          // é
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.ch));
        EXPECT_EQ(bytes(utf8.glyph[c.ch]), c.utf8);
        EXPECT_FALSE(utf8.glyph[c.ch].acs);
        EXPECT_EQ(utf8.glyph[c.ch].repeatable, std::string(c.utf8).size() == 1);
        EXPECT_EQ(bytes(plain.glyph[c.ch]), c.plain);
        EXPECT_EQ(plain.glyph[c.ch].acs, c.acs);
        EXPECT_EQ(plain.glyph[c.ch].repeatable, c.repeatable_plain);
        EXPECT_EQ(bytes(bare.glyph[c.ch]), c.bare);
        EXPECT_FALSE(bare.glyph[c.ch].acs);
    }
}

TEST(CellBytes, PensAndBlanksByAttribute) {
    const char acs[128] = {};
    static CellBytes mono, eight, direct;
    cell_bytes_init(mono, 0, true, acs);
    cell_bytes_init(eight, 8, true, acs);
    cell_bytes_init(direct, COLOURS_DIRECT, true, acs);
    // Black on black shows nothing on a monochrome display, whatever the
    // character; in colour it is drawn (and unseen) as it is.
    EXPECT_EQ(bytes(cell_glyph(mono, 'X', 0x00)), " ");
    EXPECT_EQ(bytes(cell_glyph(mono, 'X', 0x07)), "X");
    EXPECT_EQ(bytes(cell_glyph(eight, 'X', 0x00)), "X");
    EXPECT_TRUE(mono.pen[0x70].reverse);
    EXPECT_EQ(mono.pen[0x70].fg, -1);
    // The focused button with 8 colours: blue on white, not bold white.
    EXPECT_EQ(eight.pen[0x7F].fg, 4);
    EXPECT_EQ(eight.pen[0x7F].bg, 7);
    EXPECT_FALSE(eight.pen[0x7F].bold);
    EXPECT_EQ(direct.pen[0x7F].fg, RGB_COLOUR | 0xFFFFFF);
    EXPECT_EQ(direct.pen[0x7F].bg, RGB_COLOUR | 0xAAAAAA);
}

}  // namespace
