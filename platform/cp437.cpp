#include "platform/cp437.h"

namespace {

// 0x00-0x1F shown as glyphs, 0x20-0x7E ASCII, 0x7F the house.
constexpr char16_t low_glyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char16_t high_glyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Line-drawing letters for 0xB0-0xDF; double lines fall back to single.
constexpr char acs_blocks[] =
    "haaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl0    ";

constexpr char ascii_low[] = " oov***.#o#mfdd*><|!PS_|^v><L-^v";
constexpr char ascii_high[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_||-"
    "aBgpSsmtFTOd8pen"
    "=+><||/~o..vn2# ";

static_assert(sizeof acs_blocks == 48 + 1);
static_assert(sizeof ascii_low == 32 + 1);
static_assert(sizeof ascii_high == 128 + 1);

}  // namespace

char32_t cp437_unicode(uint8_t ch) {
    if (ch < 0x20) return low_glyphs[ch];
    if (ch < 0x7F) return ch;
    if (ch == 0x7F) return 0x2302;
    return high_glyphs[ch - 0x80];
}

void cp437_append_utf8(std::string& out, uint8_t ch) {
    char32_t u = cp437_unicode(ch);
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string cp437_utf8(uint8_t ch) {
    std::string s;
    cp437_append_utf8(s, ch);
    return s;
}

int cp437_from_unicode(char32_t u) {
    if (u >= 0x20 && u < 0x7F) return static_cast<int>(u);
    for (int i = 0; i < 128; ++i)
        if (high_glyphs[i] == u) return 0x80 + i;
    return -1;
}

char cp437_acs(uint8_t ch) {
    if (ch >= 0xB0 && ch <= 0xDF) {
        char c = acs_blocks[ch - 0xB0];
        return c == ' ' ? 0 : c;
    }
    switch (ch) {
    case 0x07: case 0xF9: case 0xFA: return '~';   // bullet
    case 0x10: case 0x1A: return '+';              // right arrow
    case 0x11: case 0x1B: return ',';              // left arrow
    case 0x18: case 0x1E: return '-';              // up arrow
    case 0x19: case 0x1F: return '.';              // down arrow
    case 0x9C: return '}';                         // pound sign
    case 0xE3: return '{';                         // pi
    case 0xF1: return 'g';                         // plus/minus
    case 0xF2: return 'z';                         // greater or equal
    case 0xF3: return 'y';                         // less or equal
    case 0xF8: return 'f';                         // degree
    case 0xFE: return '0';                         // square
    default: return 0;
    }
}

char cp437_ascii(uint8_t ch) {
    if (ch < 0x20) return ascii_low[ch];
    if (ch < 0x7F) return static_cast<char>(ch);
    if (ch == 0x7F) return '^';
    return ascii_high[ch - 0x80];
}
