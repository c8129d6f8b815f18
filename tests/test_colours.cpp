// PC attributes as terminal colours, and the escape sequences sent for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "helpview/reader.h"
#include "platform/colour_depth.h"
#include "platform/colours.h"
#include "platform/terminal_escapes.h"
#include "calc/start/startup.h"
#include "helpview/page.h"
#include "textwin/colour_scheme.h"
#include "textwin/reset.h"
#include "textwin/video.h"

namespace {

// The PC keeps blue in bit 0 and red in bit 2, while ANSI has them the other way round. The
// mapping therefore swaps those two bits and leaves green (bit 1) and brightness (bit 3) alone: 1
// becomes 4, 3 becomes 6, 9 becomes 12, and 5 stays 5.
TEST(Colours, PcOrderToAnsiOrder) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(ansi_colour(pc), expected[pc]) << pc;
}

// One attribute at one colour depth with the style it must give. The low four bits of attr are the
// foreground and the high four the background, so 0x1E is yellow on blue. fg and bg are in the
// terminal's own numbering, or carry RGB_COLOUR with a 24-bit value.
struct ColourCase {
    uint8_t attr;
    int colours;
    int fg, bg;
    bool bold;
};

TEST(Colours, EveryColourDepth) {
    const ColourCase cases[] = {
        // The PC's own colours wherever the terminal shows any colour.
        {0x7F, COLOURS_DIRECT, RGB_COLOUR | 0xFFFFFF, RGB_COLOUR | 0xAAAAAA, false},
        {0x1E, COLOURS_DIRECT, RGB_COLOUR | 0xFFFF55, RGB_COLOUR | 0x0000AA, false},
        {0x60, COLOURS_DIRECT, RGB_COLOUR | 0x000000, RGB_COLOUR | 0xAA5500, false},
        {0x7F, 256, 231, 248, false},
        {0x08, 256, 240, 16, false},
        // The terminal's own 16.
        {0x07, 16, 7, 0, false},
        {0x1F, 16, 15, 4, false},
        {0x17, 16, 7, 4, false},
        {0x08, 16, 8, 0, false},
        {0x1E, 16, 11, 4, false},
        {0x4F, 16, 15, 1, false},
        {0x71, 16, 4, 7, false},
        // Bright foregrounds as bold with 8.
        {0x1F, 8, 7, 4, true},
        // Brown on blue is 2.54:1 where bold does not brighten: bright cyan
        // (bold cyan) stands in for the bright yellow.
        {0x1E, 8, 6, 4, true},
        // Bright white on light grey is 1.26:1 in xterm's colours, 1:1 where
        // bold does not brighten: blue stands in, 5.72:1 on the console's
        // grey. White on cyan (1.98:1 in xterm's) turns blue too, on brown
        // (1.35:1) black.
        {0x7F, 8, 4, 7, false},
        {0x7F, 16, 4, 7, false},
        {0x3F, 16, 4, 6, false},
        {0x6F, 16, 0, 3, false},
        {0x7E, 16, 1, 7, false},
        {0x70, 8, 0, 7, false},
        // The blink bit: the bright background unless the text is harder
        // to read on it. Bright white on bright red is 3.14:1, on red 7.75:1
        // (on the 256's nearest 2.98:1 and 7.44:1, in xterm's 16 4.00:1 and
        // 5.84:1); on dark grey 7.46:1, on black 21:1.
        {0xCF, COLOURS_DIRECT, RGB_COLOUR | 0xFFFFFF, RGB_COLOUR | 0xAA0000, false},
        {0xCF, 256, 231, 124, false},
        {0xCF, 16, 15, 1, false},
        {0x8F, 16, 15, 0, false},
        {0xCF, 8, 7, 1, true},
        {0xBF, COLOURS_DIRECT, RGB_COLOUR | 0xFFFFFF, RGB_COLOUR | 0x00AAAA, false},
        // Black on bright white is 21:1, on light grey 9.04:1.
        {0xF0, COLOURS_DIRECT, RGB_COLOUR | 0x000000, RGB_COLOUR | 0xFFFFFF, false},
        {0xF0, 256, 16, 231, false},
        {0xF0, 16, 0, 15, false},
        {0xF1, 16, 4, 15, false},
        // With 8 there is no bright background to give.
        {0xF0, 8, 0, 7, false},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.attr) << " with " << std::dec << c.colours);
        TermStyle s = colour_style(c.attr, c.colours);
        EXPECT_EQ(s.fg, c.fg);
        EXPECT_EQ(s.bg, c.bg);
        EXPECT_EQ(s.bold, c.bold);
        EXPECT_FALSE(s.reverse);
    }
}

// The palette's colour cube and grey ramp: the entries nearest the PC's 16.
TEST(Colours, NearestOfThe256) {
    // Cube entries are 16 + 36r + 6g + b, with levels 0, 95, 135, 175, 215 and 255. Brown 0xAA5500
    // takes r = 3, g = 1, b = 0, which makes 130. The greys come from the ramp: 248 is level 168,
    // closer to 0xAA (170) than the cube's 175. Entries below 16 are not expected, since terminals
    // let users redefine them.
    const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(palette_colour(pc), expected[pc]) << pc;
}

// The ratio is that of the lighter to the darker luminance, each raised by 0.05, so black and
// white give 1.05 / 0.05 = 21 in either argument order, and equal colours give 1.
TEST(Colours, ContrastRatios) {
    EXPECT_NEAR(contrast_ratio(0xFFFFFF, 0x000000), 21.0, 0.01);
    EXPECT_NEAR(contrast_ratio(0x000000, 0xFFFFFF), 21.0, 0.01);
    EXPECT_NEAR(contrast_ratio(0xFFFFFF, 0xAAAAAA), 2.32, 0.01);   // the PC's focused button
    EXPECT_NEAR(contrast_ratio(0xFFFFFF, 0xE5E5E5), 1.26, 0.01);   // the same in xterm's 16
    EXPECT_NEAR(contrast_ratio(0x55FFFF, 0x55FFFF), 1.0, 0.001);
}

// The parameters of an SGR sequence that switch blinking on (5 or 6), the
// colour forms 38;5;n, 38;2;r;g;b and their background twins skipped.
int blink_parameters(const std::string& sgr) {
    std::vector<int> params;
    std::string digits;
    // Skips the escape character and the bracket. The text must hold at least these two
    // characters, or substr throws.
    for (char c : sgr.substr(2)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else {
            // Whatever is not a digit ends a parameter, so the closing "m" stores the last one. An
            // empty parameter counts as 0, as it does in SGR.
            params.push_back(digits.empty() ? 0 : std::stoi(digits));
            digits.clear();
        }
    }
    int blinks = 0;
    for (size_t i = 0; i < params.size(); ++i) {
        // Jumps over the arguments of an extended colour, so that a colour index of 5 is not taken
        // for blinking. In 38;5;5 the step is 2 and the loop adds 1, landing after the index; the
        // r;g;b form needs 4.
        if (params[i] == 38 || params[i] == 48) i += i + 1 < params.size() && params[i + 1] == 5 ? 2 : 4;
        else if (params[i] == 5 || params[i] == 6) ++blinks;
    }
    return blinks;
}

// The first 16 colours of the palettes terminals ship with, in the
// terminal's order (black, red, green, yellow, blue, magenta, cyan, white,
// then the bright ones): xterm's default resources color0 to color15, the
// Linux console's default_red, default_grn and default_blu, and the VGA's.
struct ShippedPalette {
    const char* name;
    uint32_t rgb[16];
};

ShippedPalette linux_console() {
    const uint8_t red[16] = {0x00, 0xaa, 0x00, 0xaa, 0x00, 0xaa, 0x00, 0xaa, 0x55, 0xff, 0x55, 0xff, 0x55, 0xff, 0x55, 0xff};
    const uint8_t grn[16] = {0x00, 0x00, 0xaa, 0x55, 0x00, 0x00, 0xaa, 0xaa, 0x55, 0x55, 0xff, 0xff, 0x55, 0x55, 0xff, 0xff};
    const uint8_t blu[16] = {0x00, 0x00, 0x00, 0x00, 0xaa, 0xaa, 0xaa, 0xaa, 0x55, 0x55, 0x55, 0x55, 0xff, 0xff, 0xff, 0xff};
    ShippedPalette p{"the Linux console's", {}};
    for (int i = 0; i < 16; ++i) p.rgb[i] = uint32_t(red[i]) << 16 | uint32_t(grn[i]) << 8 | blu[i];
    return p;
}

const ShippedPalette SHIPPED[] = {
    {"xterm's", {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
                 0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff}},
    linux_console(),
    {"the VGA's", {0x000000, 0xaa0000, 0x00aa00, 0xaa5500, 0x0000aa, 0xaa00aa, 0x00aaaa, 0xaaaaaa,
                   0x555555, 0xff5555, 0x55ff55, 0xffff55, 0x5555ff, 0xff55ff, 0x55ffff, 0xffffff}},
};

// Every attribute the programs draw text in: both colour tables (the
// calculator's start values, the reader's), a word the reader's search
// found (bright yellow on black) and the calculator's backdrop.
std::vector<uint8_t> attributes_in_use() {
    std::vector<uint8_t> used(clrtab, clrtab + CLR_COUNT);
    use_reader_colours();
    used.insert(used.end(), clrtab, clrtab + CLR_COUNT);
    used.push_back(0x0E);
    used.push_back(0x70);
    return used;
}

// With 16 or 8 colours every text is at least 3:1 against its background in
// each of those palettes, bold shown bright or (with 8) not. Not checked:
// dark grey on black, the PC's shadow, which is dim on purpose.
TEST(Colours, ReadableInEveryShippedPalette) {
    const std::vector<uint8_t> used = attributes_in_use();
    ASSERT_EQ(used.size(), 2u * CLR_COUNT + 2);
    for (int colours : {16, 8}) {
        for (uint8_t attr : used) {
            if (attr == 0x08 || (attr & 0x0F) == ((attr >> 4) & 0x07)) continue;
            const TermStyle s = colour_style(attr, colours);
            ASSERT_TRUE(s.fg >= 0 && s.fg < colours && s.bg >= 0 && s.bg < colours) << std::hex << int(attr);
            for (const ShippedPalette& p : SHIPPED) {
                for (bool bold_brightens : {true, false}) {
                    if (colours == 16 && !bold_brightens) continue;
                    const int fg = s.bold && bold_brightens && s.fg < 8 ? s.fg + 8 : s.fg;
                    const double ratio = contrast_ratio(p.rgb[fg], p.rgb[s.bg]);
                    EXPECT_GE(ratio, 3.0) << std::hex << "attribute " << int(attr) << std::dec << " with " << colours
                                          << " colours in " << p.name << " palette"
                                          << (colours == 8 ? bold_brightens ? ", bold bright" : ", bold not bright" : "");
                }
            }
        }
    }
}

// WCAG 2's contrast ratio, worked out here from its definition: the
// relative luminance of each sRGB colour, (L1 + 0.05) / (L2 + 0.05).
double luminance(uint32_t rgb) {
    double sum = 0;
    const double weight[] = {0.2126, 0.7152, 0.0722};
    for (int k = 0; k < 3; ++k) {
        const double c = ((rgb >> (16 - 8 * k)) & 0xFF) / 255.0;
        sum += weight[k] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}
double wcag_ratio(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// An entry of the 256-colour palette: xterm's colour cube and grey ramp.
uint32_t palette_rgb(int index) {
    if (index >= 232) {
        const uint32_t v = 8 + 10 * (index - 232);
        return v << 16 | v << 8 | v;
    }
    const int levels[] = {0, 95, 135, 175, 215, 255};
    const int n = index - 16;
    return uint32_t(levels[n / 36]) << 16 | uint32_t(levels[n / 6 % 6]) << 8 | uint32_t(levels[n % 6]);
}

// Every attribute the programs draw text in under the high-contrast scheme:
// its colour table, a word the reader found, the calculator's backdrop, and
// what the shadows and the frames' relief make of the black they fall on.
std::vector<uint8_t> high_contrast_in_use() {
    textwin_reset();
    use_colour_scheme(SCHEME_HIGH);
    std::vector<uint8_t> used(clrtab, clrtab + CLR_COUNT);
    used.push_back(found_word_colour());
    used.push_back(static_cast<uint8_t>(BACKDROP_ATTR));
    for (int entry : {CLR_BUTTON_SHADOW, CLR_RELIEF_LIGHT, CLR_RELIEF_DARK, CLR_SHADOW})
        used.push_back(clrtab[entry] & 0x0F);
    // A button's hot letter, made bright where it would not stand out.
    for (auto [text, hot] : {std::pair{CLR_BUTTON, CLR_BUTTON_HOT}, std::pair{CLR_BUTTON_FOCUS, CLR_BUTTON_FOCUS_HOT}})
        used.push_back(clrtab[hot] == clrtab[text] ? clrtab[hot] | 0x08 : clrtab[hot]);
    textwin_reset();
    return used;
}

// One way a terminal shows an attribute: its text and background colours.
struct Shown {
    std::string how;
    uint32_t fg, bg;
};

// The attribute as each kind of terminal shows it: in any colour, with the
// 256-colour palette, and with 16 or 8 colours in each shipped palette,
// bold shown bright or (with 8) not.
std::vector<Shown> shown_ways(uint8_t attr) {
    std::vector<Shown> ways;
    const TermStyle direct = colour_style(attr, COLOURS_DIRECT);
    ways.push_back({"any colour", uint32_t(direct.fg) & 0xFFFFFF, uint32_t(direct.bg) & 0xFFFFFF});
    const TermStyle p256 = colour_style(attr, 256);
    ways.push_back({"256 colours", palette_rgb(p256.fg), palette_rgb(p256.bg)});
    for (int colours : {16, 8}) {
        const TermStyle s = colour_style(attr, colours);
        for (const ShippedPalette& p : SHIPPED)
            for (bool bold_brightens : {true, false}) {
                if (colours == 16 && !bold_brightens) continue;
                const int fg = s.bold && bold_brightens && s.fg < 8 ? s.fg + 8 : s.fg;
                ways.push_back({std::to_string(colours) + " colours in " + p.name + " palette" +
                                    (bold_brightens ? "" : ", bold not bright"),
                                p.rgb[fg], p.rgb[s.bg]});
            }
    }
    return ways;
}

TEST(Colours, HighContrastEveryTextAtLeastFourAndAHalfToOneInTheColoursSent) {
    const std::vector<uint8_t> used = high_contrast_in_use();
    ASSERT_EQ(used.size(), std::size_t{CLR_COUNT} + 8);
    for (uint8_t attr : used) {
        for (const Shown& way : shown_ways(attr))
            EXPECT_GE(wcag_ratio(way.fg, way.bg), 4.5)
                << std::hex << "attribute " << int(attr) << " #" << way.fg << " on #" << way.bg << " with " << way.how;
        const TermStyle mono = mono_style(attr);   // NO_COLOR
        EXPECT_FALSE(mono.hidden) << std::hex << int(attr);
    }
}

// The focus is reverse video, which holds without colour: the choice with
// the focus is dark on light, every other text light on dark, in every way
// a terminal shows them, and reversed on a monochrome one.
TEST(Colours, HighContrastTheFocusIsReverseVideo) {
    textwin_reset();
    use_colour_scheme(SCHEME_HIGH);
    const struct {
        int entry;
        bool focus;
    } cases[] = {
        {CLR_BUTTON_FOCUS, true}, {CLR_BUTTON_FOCUS_HOT, true}, {CLR_HELP_ALT_FOCUS, true}, {CLR_FIELD_EDIT, true},
        {CLR_BUTTON, false}, {CLR_BUTTON_HOT, false}, {CLR_HELP_ALT, false}, {CLR_HELP_TEXT, false},
        {CLR_DLG_TEXT, false}, {CLR_NORMAL, false},
    };
    // Black on the PC's light grey in any colour, on the grey ramp's 168 with 256.
    const std::vector<Shown> focus = shown_ways(clrtab[CLR_BUTTON_FOCUS]);
    EXPECT_EQ(focus[0].fg, 0x000000u);
    EXPECT_EQ(focus[0].bg, 0xAAAAAAu);
    EXPECT_EQ(focus[1].bg, 0xA8A8A8u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const uint8_t attr = clrtab[c.entry];
        for (const Shown& way : shown_ways(attr))
            EXPECT_EQ(luminance(way.bg) > luminance(way.fg), c.focus) << way.how;
        EXPECT_EQ(mono_style(attr).reverse, c.focus);
    }
    textwin_reset();
}

TEST(Colours, HighContrastTheDefaultSchemeKeepsThePcsColours) {
    textwin_reset();
    const std::vector<uint8_t> pc_colours(clrtab, clrtab + CLR_COUNT);
    EXPECT_EQ(clrtab[CLR_BUTTON_FOCUS], 0x7F);   // bright white on light grey, as the PC had it
    EXPECT_EQ(clrtab[CLR_HELP_TEXT], 0x70);
    use_colour_scheme(SCHEME_NORMAL);
    EXPECT_EQ(std::vector<uint8_t>(clrtab, clrtab + CLR_COUNT), pc_colours);
    EXPECT_EQ(colour_scheme(), SCHEME_NORMAL);
    use_colour_scheme(SCHEME_HIGH);
    EXPECT_NE(std::vector<uint8_t>(clrtab, clrtab + CLR_COUNT), pc_colours);
    textwin_reset();
    EXPECT_EQ(colour_scheme(), SCHEME_NORMAL);
    EXPECT_EQ(std::vector<uint8_t>(clrtab, clrtab + CLR_COUNT), pc_colours);
}

TEST(Colours, NothingEverBlinks) {
    // Goes through all 256 attributes at each depth, monochrome (0) included, because the PC's
    // blink bit must always turn into something else.
    for (int colours : {0, 8, 16, 256, COLOURS_DIRECT}) {
        for (int attr = 0; attr < 256; ++attr) {
            // Passing false for the known state forces the complete sequence. With a known pen,
            // parameters already in effect would be left out and escape the check.
            std::string sgr = pen_change(Pen{}, false, pen_for(static_cast<uint8_t>(attr), colours));
            EXPECT_EQ(blink_parameters(sgr), 0) << std::hex << attr << " with " << std::dec << colours << ": " << sgr.substr(1);
        }
    }
}

// Without colours, the attribute is told apart by bold, reverse, underline and hidden alone. Both
// the brightness bit and the blink bit end up as bold: 0xF0 is reverse video plus bit 7, so it
// gives both.
TEST(Colours, MonochromeAsTheMonochromeAdapterShowsIt) {
    struct {
        uint8_t attr;
        bool bold, reverse, underline, hidden;
    } cases[] = {
        {0x07, false, false, false, false},
        {0x0F, true, false, false, false},
        {0x70, false, true, false, false},
        {0x01, false, false, true, false},
        {0x87, true, false, false, false},   // the blink bit as bold
        {0xF0, true, true, false, false},
        {0x00, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.attr));
        TermStyle s = mono_style(c.attr);
        EXPECT_EQ(s.bold, c.bold);
        EXPECT_EQ(s.reverse, c.reverse);
        EXPECT_EQ(s.underline, c.underline);
        EXPECT_EQ(s.hidden, c.hidden);
    }
}

TEST(Colours, DepthFromTheEnvironmentAndTheDescription) {
    // The clues are given by position: terminal name, COLORTERM, xterm's version variable,
    // NO_COLOR, the described colour count and the RGB flag. The rows fix which clue wins. A
    // non-empty NO_COLOR or a negative count gives 0 whatever else is set, and variables inherited
    // from an outer terminal are ignored inside tmux and screen.
    struct Case {
        const char* what;
        ColourClues clues;
        int depth;
    } cases[] = {
        {"xterm's own description", {"xterm", nullptr, nullptr, nullptr, 8, false}, 8},
        {"a real xterm says so", {"xterm", nullptr, "XTerm(379)", nullptr, 8, false}, COLOURS_DIRECT},
        {"an old xterm", {"xterm", nullptr, "XTerm(297)", nullptr, 8, false}, 256},
        {"xterm's variable inside tmux", {"screen", nullptr, "XTerm(379)", nullptr, 8, false}, 8},
        {"256 colours", {"xterm-256color", nullptr, nullptr, nullptr, 256, false}, 256},
        {"COLORTERM", {"xterm-256color", "truecolor", nullptr, nullptr, 256, false}, COLOURS_DIRECT},
        {"COLORTERM 24bit", {"rxvt-unicode-256color", "24bit", nullptr, nullptr, 256, false}, COLOURS_DIRECT},
        {"COLORTERM another's", {"xterm-256color", "yes", nullptr, nullptr, 256, false}, 256},
        {"COLORTERM passed on by tmux", {"tmux-256color", "truecolor", nullptr, nullptr, 256, false}, 256},
        {"COLORTERM through GNU screen", {"screen", "truecolor", nullptr, nullptr, 8, false}, 8},
        {"the RGB flag", {"xterm-direct", nullptr, nullptr, nullptr, 256, true}, COLOURS_DIRECT},
        {"direct colours counted", {"xterm-direct", nullptr, nullptr, nullptr, COLOURS_DIRECT, false}, COLOURS_DIRECT},
        {"16", {"rxvt", nullptr, nullptr, nullptr, 16, false}, 16},
        {"the Linux console", {"linux", nullptr, nullptr, nullptr, 8, false}, 8},
        {"no colours", {"vt100", "truecolor", nullptr, nullptr, -1, false}, 0},
        {"NO_COLOR", {"xterm", nullptr, "XTerm(379)", "1", 8, false}, 0},
        {"NO_COLOR empty", {"xterm-256color", nullptr, nullptr, "", 256, false}, 256},
    };
    for (const Case& c : cases) EXPECT_EQ(colour_depth(c.clues), c.depth) << c.what;
}

TEST(Colours, EscapesPenForAttributes) {
    Pen p = pen_for(0x1F, 16);
    EXPECT_EQ(p.fg, 15);
    EXPECT_EQ(p.bg, 4);
    Pen mono = pen_for(0x70, 0);
    EXPECT_EQ(mono.fg, -1);
    EXPECT_EQ(mono.bg, -1);
    EXPECT_TRUE(mono.reverse);
}

TEST(Colours, EscapesPenChangesSendOnlyWhatDiffers) {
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
        {0x07, true, 0xF0, 16, "\033[30;107m"},
        {0xF0, true, 0x70, 16, "\033[47m"},
        {0x07, true, 0x7F, 256, "\033[38;5;231;48;5;248m"},
        {0x7F, true, 0x70, 256, "\033[38;5;16m"},
        {0x07, false, 0x7F, COLOURS_DIRECT, "\033[0;38;2;255;255;255;48;2;170;170;170m"},
        {0x7F, true, 0x74, COLOURS_DIRECT, "\033[38;2;170;0;0m"},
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

TEST(Colours, EscapesShortestCursorMotion) {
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
        EXPECT_EQ(cursor_move_escape(c.from_col, c.from_row, c.to_col, c.to_row), c.bytes);
    }
}

TEST(Colours, EscapesCursorShapes) {
    EXPECT_EQ(cursor_style(0x0607), 3);   // normal: underline
    EXPECT_EQ(cursor_style(0x0D0E), 3);
    EXPECT_EQ(cursor_style(0x0307), 1);   // insert: block
    EXPECT_EQ(cursor_style(0x0007), 1);   // block
}

}  // namespace
