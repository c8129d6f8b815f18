#include "platform/colours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr uint32_t VGA[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The palettes terminals ship with for their first 16 colours, in the
// terminal's order: xterm's, and the VGA's, which the Linux console uses.
constexpr uint32_t XTERM_PALETTE[16] = {
    0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
    0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
constexpr uint32_t CONSOLE_PALETTE[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

constexpr int CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};
constexpr int CUBE_START = 16, GREY_START = 232;

constexpr int channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

double linear(int c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(uint32_t rgb) {
    return 0.2126 * linear(channel(rgb, 16)) + 0.7152 * linear(channel(rgb, 8)) + 0.0722 * linear(channel(rgb, 0));
}

double contrast_of(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

constexpr uint32_t palette_rgb(int index) {
    if (index >= GREY_START) {
        uint32_t v = static_cast<uint32_t>(8 + 10 * (index - GREY_START));
        return v << 16 | v << 8 | v;
    }
    int i = index - CUBE_START;
    return static_cast<uint32_t>(CUBE_LEVELS[i / 36] << 16 | CUBE_LEVELS[i / 6 % 6] << 8 | CUBE_LEVELS[i % 6]);
}

constexpr int distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) {
        int c = channel(a, shift) - channel(b, shift);
        d += c < 0 ? -c : c;
    }
    return d;
}

constexpr std::array<int, 16> NEAREST = [] {
    std::array<int, 16> table{};
    for (int pc = 0; pc < 16; ++pc) {
        int best = CUBE_START;
        for (int i = CUBE_START; i < 256; ++i)
            if (distance(palette_rgb(i), VGA[pc]) < distance(palette_rgb(best), VGA[pc])) best = i;
        table[pc] = best;
    }
    return table;
}();

// The luminance of every colour a pen can show, worked out once.
struct Luminances {
    double pc[16], nearest[16];
    double palettes[2][16];   // XTERM_PALETTE, CONSOLE_PALETTE
};

const Luminances& luminances() {
    static const Luminances l = [] {
        Luminances t{};
        for (int c = 0; c < 16; ++c) {
            t.pc[c] = luminance(VGA[c]);
            t.nearest[c] = luminance(palette_rgb(NEAREST[c]));
            t.palettes[0][c] = luminance(XTERM_PALETTE[c]);
            t.palettes[1][c] = luminance(CONSOLE_PALETTE[c]);
        }
        return t;
    }();
    return l;
}

// A terminal with 8 or 16 colours may show them in either palette; with 8,
// bold may or may not brighten colours 0-7.
struct Look {
    int palette;
    bool bold_brightens;
};
constexpr Look LOOKS_16[] = {{0, true}, {1, true}};
constexpr Look LOOKS_8[] = {{0, true}, {0, false}, {1, true}, {1, false}};

// A foreground as the terminal is sent it: its colour (0-15; with 8
// colours 0-7, and bold for the bright ones).
struct Ink {
    int colour;
    bool bold;
};

Ink ink_for(int pc, int colours) {
    if (colours >= 16) return {ansi_colour(pc), false};
    return {ansi_colour(pc & 7), (pc & 8) != 0};
}

// The lowest contrast of an ink against a background colour of the
// terminal, over every look it may have.
double worst_contrast(Ink fg, int bg, int colours) {
    const Luminances& l = luminances();
    double worst = 21;
    auto consider = [&](const Look& look) {
        const double* lum = l.palettes[look.palette];
        int shown = fg.bold && look.bold_brightens && fg.colour < 8 ? fg.colour + 8 : fg.colour;
        worst = std::min(worst, contrast_of(lum[shown], lum[bg]));
    };
    if (colours >= 16)
        for (const Look& look : LOOKS_16) consider(look);
    else
        for (const Look& look : LOOKS_8) consider(look);
    return worst;
}

// Where a PC colour cannot be read on a background, the PC colours tried
// in its place, in order: bright white on a light background turns blue;
// bright yellow turns bright cyan (on blue with 8 colours, where bold may
// leave it brown), else red or blue; brown turns red; dark grey light grey.
// Where none will do, black or white, whichever reads better.
struct StandIns {
    int colours[4];
    int count;
};

StandIns stand_ins(int pc) {
    switch (pc) {
        case 0: return {{7, 15}, 2};
        case 6: return {{4, 0}, 2};
        case 7: return {{15, 0}, 2};
        case 8: return {{7, 0}, 2};
        case 14: return {{11, 4, 1, 0}, 4};
        case 15: return {{1, 0}, 2};
        default: return {{}, 0};
    }
}

// The ink that shows PC colour fg on PC background bg with 8 or 16
// colours, and how readable it is at worst.
struct Choice {
    Ink ink;
    double contrast;
};

Choice choose_ink(int fg, int bg, int colours) {
    const int bg_colour = colours >= 16 ? ansi_colour(bg) : ansi_colour(bg & 7);
    const Ink own = ink_for(fg, colours);
    const double own_contrast = worst_contrast(own, bg_colour, colours);
    // Text in its background's colour is meant to be unseen; dark grey on
    // black is the PC's shadow, dim on purpose.
    const bool kept_as_is = fg == bg || (fg == 8 && bg == 0);
    if (kept_as_is || own_contrast >= READABLE_CONTRAST) return {own, own_contrast};
    const StandIns tried = stand_ins(fg);
    for (int k = 0; k < tried.count; ++k) {
        const Ink ink = ink_for(tried.colours[k], colours);
        const double c = worst_contrast(ink, bg_colour, colours);
        if (c >= READABLE_CONTRAST) return {ink, c};
    }
    Choice best{own, own_contrast};
    for (int pc = 0; pc < 16; ++pc) {
        const Ink ink = ink_for(pc, colours);
        const double c = worst_contrast(ink, bg_colour, colours);
        if (c > best.contrast) best = {ink, c};
    }
    return best;
}

// How readable fg is on bg in the colours sent at that depth.
double sent_contrast(int fg, int bg, int colours) {
    const Luminances& l = luminances();
    if (colours >= COLOURS_DIRECT) return contrast_of(l.pc[fg], l.pc[bg]);
    if (colours >= 256) return contrast_of(l.nearest[fg], l.nearest[bg]);
    return choose_ink(fg, bg, colours).contrast;
}

}  // namespace

uint32_t pc_rgb(int pc) { return VGA[pc & 15]; }

double contrast_ratio(uint32_t a, uint32_t b) { return contrast_of(luminance(a), luminance(b)); }

int ansi_colour(int pc) {
    static constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return order[pc & 7] + (pc & 8);
}

int palette_colour(int pc) { return NEAREST[pc & 15]; }

int shown_background(uint8_t attr, int colours) {
    const int fg = attr & 0x0F, bg = (attr >> 4) & 7;
    if (!(attr & 0x80) || colours < 16) return bg;
    return sent_contrast(fg, bg + 8, colours) >= sent_contrast(fg, bg, colours) ? bg + 8 : bg;
}

TermStyle colour_style(uint8_t attr, int colours) {
    TermStyle s;
    const int fg = attr & 0x0F, bg = shown_background(attr, colours);
    if (colours >= COLOURS_DIRECT) {
        s.fg = RGB_COLOUR | static_cast<int>(pc_rgb(fg));
        s.bg = RGB_COLOUR | static_cast<int>(pc_rgb(bg));
    } else if (colours >= 256) {
        s.fg = palette_colour(fg);
        s.bg = palette_colour(bg);
    } else {
        const Ink ink = choose_ink(fg, bg, colours).ink;
        s.fg = ink.colour;
        s.bg = colours >= 16 ? ansi_colour(bg) : ansi_colour(bg & 7);
        s.bold = ink.bold;
    }
    return s;
}

TermStyle mono_style(uint8_t attr) {
    TermStyle s;
    int fg = attr & 7, bg = (attr >> 4) & 7;
    s.bold = attr & 0x88;
    // Black on any non-black background counts as reverse, not just on 7.
    s.reverse = bg == 7 || (bg != 0 && fg == 0);
    s.underline = !s.reverse && fg == 1;
    s.hidden = fg == 0 && bg == 0;
    return s;
}
