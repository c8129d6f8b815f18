/*
 * Turns a PC text attribute into the colours and flags a terminal can show. colour_style takes the
 * foreground from the low four bits and the background from a table chosen by contrast, then gives
 * both as 24-bit values, 256-colour entries or ANSI numbers, by the depth passed in. mono_style
 * works from the attribute's bits alone.
 */
#include "platform/colours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr uint32_t VGA[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr int CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};
constexpr int CUBE_START = 16, GREY_START = 232;

int channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

double linear(int c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(uint32_t rgb) {
    return 0.2126 * linear(channel(rgb, 16)) + 0.7152 * linear(channel(rgb, 8)) + 0.0722 * linear(channel(rgb, 0));
}

// index must be at least 16. Below 232 it splits into three base-6 digits: 196 leaves 180, digits
// 5, 0, 0, so 0xFF0000.
uint32_t palette_rgb(int index) {
    if (index >= GREY_START) {
        uint32_t v = static_cast<uint32_t>(8 + 10 * (index - GREY_START));
        return v << 16 | v << 8 | v;
    }
    int i = index - CUBE_START;
    return static_cast<uint32_t>(CUBE_LEVELS[i / 36] << 16 | CUBE_LEVELS[i / 6 % 6] << 8 | CUBE_LEVELS[i % 6]);
}

int distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d += std::abs(channel(a, shift) - channel(b, shift));
    return d;
}

// The strict comparison keeps the lowest index on a tie. Colour 7 (170 per channel) gets grey 248,
// at distance 6, over the cube's 175s, at 15.
int nearest_palette_entry(int pc) {
    int best = CUBE_START;
    for (int i = CUBE_START; i < 256; ++i)
        if (distance(palette_rgb(i), pc_rgb(pc)) < distance(palette_rgb(best), pc_rgb(pc))) best = i;
    return best;
}

int background_of(uint8_t attr) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 7;
    if (!(attr & 0x80)) return bg;
    double normal = contrast_ratio(pc_rgb(fg), pc_rgb(bg));
    double bright = contrast_ratio(pc_rgb(fg), pc_rgb(bg + 8));
    constexpr double READABLE = 3.0;
    // The min lets a pair already below 3 keep its bright background if that reads no worse. 0x9F
    // has about 5.1 on bright blue, so 9; 0xFF drops from about 2.3 to 1, so 7 stays.
    return bright >= std::min(READABLE, normal) ? bg + 8 : bg;
}

}  // namespace

uint32_t pc_rgb(int pc) { return VGA[pc & 15]; }

double contrast_ratio(uint32_t a, uint32_t b) {
    double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps black from dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int ansi_colour(int pc) {
    static constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return order[pc & 7] + (pc & 8);
}

// Both are asked for each cell sent: worked out once for every colour and
// attribute.
int palette_colour(int pc) {
    static const std::array<int, 16> nearest = [] {
        std::array<int, 16> table{};
        for (int c = 0; c < 16; ++c) table[c] = nearest_palette_entry(c);
        return table;
    }();
    return nearest[pc & 15];
}

int shown_background(uint8_t attr) {
    static const std::array<uint8_t, 256> background = [] {
        std::array<uint8_t, 256> table{};
        // The counter is an int because a uint8_t would wrap before reaching 256 and never end the
        // loop.
        for (int a = 0; a < 256; ++a) table[a] = static_cast<uint8_t>(background_of(static_cast<uint8_t>(a)));
        return table;
    }();
    return background[attr];
}

TermStyle colour_style(uint8_t attr, int colours) {
    TermStyle s;
    int fg = attr & 0x0F, bg = shown_background(attr);
    if (colours >= COLOURS_DIRECT) {
        // Without the flag, blue 0x0000AA would read as palette index 170.
        s.fg = RGB_COLOUR | static_cast<int>(pc_rgb(fg));
        s.bg = RGB_COLOUR | static_cast<int>(pc_rgb(bg));
    } else if (colours >= 256) {
        s.fg = palette_colour(fg);
        s.bg = palette_colour(bg);
    } else if (colours >= 16) {
        s.fg = ansi_colour(fg);
        s.bg = ansi_colour(bg);
    } else {
        s.fg = ansi_colour(fg & 7);
        s.bg = ansi_colour(bg & 7);
        s.bold = fg & 8;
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
