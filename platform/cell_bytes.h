// What each attribute and each character of a cell is sent as on one
// terminal, worked out once when the terminal is opened (its colour depth,
// locale and line-drawing set), so that drawing a cell is two look-ups.
#pragma once
#include <cstdint>

#include "platform/terminal_escapes.h"

// The bytes that show a character: UTF-8 (up to three bytes), a byte of
// the terminal's line-drawing set, or a plain ASCII stand-in.
struct Glyph {
    char bytes[3] = {' '};
    uint8_t size = 1;
    bool acs = false;         // in the line-drawing set
    bool repeatable = false;  // plain printable ASCII, which CSI n b may repeat
};

struct CellBytes {
    Pen pen[256];             // by attribute
    bool blank[256] = {};     // by attribute: shown as a blank (monochrome black on black)
    Glyph glyph[256];         // by character; 0 shows as a blank
};

// colours as colours.h counts them; acs: line-drawing letter to the
// terminal's byte, 0 where it has none (used only without UTF-8).
void cell_bytes_init(CellBytes& table, int colours, bool utf8, const char acs[128]);

inline const Glyph& cell_glyph(const CellBytes& table, uint8_t ch, uint8_t attr) {
    return table.glyph[table.blank[attr] ? ' ' : ch];
}
