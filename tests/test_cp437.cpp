// Code page 437 as Unicode and the fallbacks for other terminals.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp437.h"

namespace {

TEST(Cp437, LineAndBlockCharactersAsUnicode) {
    struct {
        uint8_t ch;
        char32_t u;
    } cases[] = {
        {0xDA, U'┌'}, {0xBF, U'┐'}, {0xC0, U'└'}, {0xD9, U'┘'}, {0xB3, U'│'}, {0xC4, U'─'},
        {0xC9, U'╔'}, {0xBB, U'╗'}, {0xC8, U'╚'}, {0xBC, U'╝'}, {0xBA, U'║'}, {0xCD, U'═'},
        {0xC5, U'┼'}, {0xCE, U'╬'}, {0xD1, U'╤'}, {0xB5, U'╡'},
        {0xB0, U'░'}, {0xB1, U'▒'}, {0xB2, U'▓'},
        {0xDB, U'█'}, {0xDC, U'▄'}, {0xDD, U'▌'}, {0xDE, U'▐'}, {0xDF, U'▀'}, {0xFE, U'■'},
        {0x01, U'☺'}, {0x03, U'♥'}, {0x10, U'►'}, {0x18, U'↑'}, {0x1B, U'←'}, {0x1F, U'▼'},
        {0x00, U' '}, {0x41, U'A'}, {0x7F, U'⌂'}, {0x82, U'é'}, {0xE1, U'ß'}, {0xFF, 0xA0},
    };
    // The byte is cast to int because a uint8_t would print as a character.
    for (const auto& c : cases) EXPECT_EQ(cp437_unicode(c.ch), c.u) << std::hex << int(c.ch);
}

TEST(Cp437, Utf8Encoding) {
    EXPECT_EQ(cp437_utf8('A'), "A");
    EXPECT_EQ(cp437_utf8(0x82), "\xc3\xa9");        // é
    EXPECT_EQ(cp437_utf8(0xC9), "\xe2\x95\x94");    // ╔
    // Starting from "x" shows that the bytes are added to the string and do not replace it.
    std::string out = "x";
    cp437_append_utf8(out, 0xB2);
    EXPECT_EQ(out, "x\xe2\x96\x93");
}

TEST(Cp437, AllCharactersDistinctAndRoundTrip) {
    std::set<char32_t> seen;
    // Byte 0 is left out because it shows as a space, as 0x20 does, and would count as a repeat.
    // The way back is checked from 0x20 on, without 0x7F, whose glyphs have no place among typed
    // characters.
    for (int ch = 1; ch < 256; ++ch) {
        char32_t u = cp437_unicode(static_cast<uint8_t>(ch));
        EXPECT_TRUE(seen.insert(u).second) << "byte " << ch << " repeats a character";
        if (ch >= 0x20 && ch != 0x7F) {
            EXPECT_EQ(cp437_from_unicode(u), ch) << ch;
        }
    }
    // A character outside the code page gives -1, which no byte value can be mistaken for.
    EXPECT_EQ(cp437_from_unicode(U'€'), -1);
    EXPECT_EQ(cp437_from_unicode(0x263A), -1);   // control-range glyphs are not typed characters
}

TEST(Cp437, LineDrawingSetFallback) {
    struct {
        uint8_t ch;
        char acs;
    } cases[] = {
        {0xDA, 'l'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xD9, 'j'}, {0xB3, 'x'}, {0xC4, 'q'},
        {0xC9, 'l'}, {0xBB, 'k'}, {0xC8, 'm'}, {0xBC, 'j'}, {0xBA, 'x'}, {0xCD, 'q'},
        {0xC5, 'n'}, {0xC3, 't'}, {0xB4, 'u'}, {0xC1, 'v'}, {0xC2, 'w'},
        {0xB0, 'h'}, {0xB1, 'a'}, {0xDB, '0'}, {0xF8, 'f'}, {0xF1, 'g'},
        {'A', 0}, {0xDC, 0}, {0x82, 0},
    };
    // The letters are the terminal line-drawing names. Single and double lines share them, so 0xDA
    // and 0xC9 both give 'l', and 0 means there is no such character, as for plain letters and the
    // half block 0xDC.
    for (const auto& c : cases) EXPECT_EQ(cp437_acs(c.ch), c.acs) << std::hex << int(c.ch);
}

TEST(Cp437, AsciiFallbackIsPrintable) {
    for (int ch = 0; ch < 256; ++ch) {
        char a = cp437_ascii(static_cast<uint8_t>(ch));
        // The range leaves out control codes and DEL for each of the 256 bytes, so a plain
        // terminal cannot be upset by the fallback. Accents are dropped: 0x82 becomes 'e'.
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << ch;
    }
    EXPECT_EQ(cp437_ascii('x'), 'x');
    EXPECT_EQ(cp437_ascii(0xC4), '-');
    EXPECT_EQ(cp437_ascii(0xB3), '|');
    EXPECT_EQ(cp437_ascii(0xC9), '+');
    EXPECT_EQ(cp437_ascii(0xDB), '#');
    EXPECT_EQ(cp437_ascii(0x82), 'e');
}

}  // namespace
