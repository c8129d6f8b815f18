/*
 * Writes the cell grid as lines of text, row by row, looking each character up in a small table
 * for its UTF-8 or ASCII form. Colours are a running state within a row: a sequence is written
 * where the wanted colour changes, and a row that ends in colour is reset before its newline.
 */
#include "chart/chart_text.h"

namespace {

struct Glyph {
    uint8_t ch;
    const char* utf8;
    char ascii;
};

// The code page 437 characters the chart draws with.
constexpr Glyph GLYPHS[] = {
    {CH_FULL, "\u2588", '#'},  {CH_LOWER, "\u2584", '.'}, {CH_MEDIUM, "\u2592", ':'},
    {CH_DARK, "\u2593", '='},  {CH_VLINE, "\u2502", '|'}, {CH_VTICK, "\u2524", '+'},
    {CH_CORNER, "\u2514", '+'}, {CH_HLINE, "\u2500", '-'},
};

// The colours of the 16 by role, as SGR parameters; none for the rest.
const char* sgr_of(CellRole role) {
    switch (role) {
    case CellRole::title: return "1";
    case CellRole::label: return "36";
    case CellRole::series1: return "34";
    case CellRole::series2: return "33";
    case CellRole::band: return "32";
    case CellRole::marker: return "1;31";
    default: return nullptr;
    }
}

}  // namespace

std::string cell_utf8(uint8_t ch) {
    for (const Glyph& g : GLYPHS)
        if (g.ch == ch) return g.utf8;
    // Characters outside the table go through the ASCII form, so the single byte written here is
    // valid UTF-8.
    return std::string(1, cell_ascii(ch));
}

char cell_ascii(uint8_t ch) {
    for (const Glyph& g : GLYPHS)
        if (g.ch == ch) return g.ascii;
    return ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '?';
}

std::string chart_text(const CellChart& c, ChartTextStyle style) {
    std::string out;
    for (int y = 0; y < c.height; ++y) {
        int end = c.width;
        while (end > 0 && c.at(end - 1, y).ch == ' ') --end;
        const char* current = nullptr;
        for (int x = 0; x < end; ++x) {
            const ChartCell& cell = c.at(x, y);
            if (style.colour) {
                const char* want = cell.ch == ' ' ? nullptr : sgr_of(cell.role);
                // Compares addresses, not texts; two equal texts at different addresses would only
                // repeat a sequence.
                if (want != current) {
                    // The leading 0 clears what came before, or the bold of a title or marker
                    // would carry over into the next role.
                    out += want ? std::string("\x1b[0;") + want + "m" : std::string("\x1b[0m");
                    current = want;
                }
            }
            if (style.utf8) out += cell_utf8(cell.ch);
            else out += cell_ascii(cell.ch);
        }
        if (current) out += "\x1b[0m";
        out += '\n';
    }
    return out;
}
