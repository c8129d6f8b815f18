#include "platform/cell_bytes.h"

#include <string>

#include "platform/colours.h"
#include "platform/cp437.h"

namespace {

Glyph glyph_of(uint8_t ch, bool utf8, const char acs[128]) {
    Glyph g;
    if (ch == 0) ch = ' ';
    if (utf8) {
        std::string bytes;
        cp437_append_utf8(bytes, ch);
        g.size = static_cast<uint8_t>(bytes.size());
        for (size_t i = 0; i < bytes.size() && i < sizeof g.bytes; ++i) g.bytes[i] = bytes[i];
    } else if (ch >= 0x20 && ch < 0x7F) {
        g.bytes[0] = static_cast<char>(ch);
    } else {
        const char letter = cp437_acs(ch);
        const char shown = letter ? acs[static_cast<unsigned char>(letter)] : 0;
        g.bytes[0] = shown ? shown : cp437_ascii(ch);
        g.acs = shown != 0;
    }
    g.repeatable = !g.acs && g.size == 1 && g.bytes[0] >= 0x20 && g.bytes[0] < 0x7F;
    return g;
}

}  // namespace

void cell_bytes_init(CellBytes& table, int colours, bool utf8, const char acs[128]) {
    for (int i = 0; i < 256; ++i) {
        const uint8_t v = static_cast<uint8_t>(i);
        table.pen[i] = pen_for(v, colours);
        table.blank[i] = colours == 0 && mono_style(v).hidden;
        table.glyph[i] = glyph_of(v, utf8, acs);
    }
}
