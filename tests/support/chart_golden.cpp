#include "support/chart_golden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/cell_bytes.h"
#include "platform/cp437.h"
#include "testkit/headless.h"

namespace {

// The characters as xterm shows them in a locale without UTF-8: letters of
// its line-drawing set drawn as that set's glyphs, the rest the platform's
// ASCII stand-ins.
std::string line_drawing_text(uint8_t ch) {
    static const std::map<char, const char*> DEC = {
        {'a', "\u2592"}, {'j', "\u2518"}, {'k', "\u2510"}, {'l', "\u250C"}, {'m', "\u2514"}, {'n', "\u253C"},
        {'q', "\u2500"}, {'t', "\u251C"}, {'u', "\u2524"}, {'v', "\u2534"}, {'w', "\u252C"}, {'x', "\u2502"},
        {'~', "\u00B7"}, {'f', "\u00B0"}, {'g', "\u00B1"}, {'`', "\u25C6"}};
    static CellBytes table = [] {
        char acs[128] = {};
        const std::string acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";  // xterm's
        for (size_t i = 0; i + 1 < acsc.size(); i += 2) acs[static_cast<unsigned char>(acsc[i])] = acsc[i + 1];
        CellBytes t;
        cell_bytes_init(t, 16, false, acs);
        return t;
    }();
    const Glyph& g = table.glyph[ch];
    if (g.acs) {
        const auto it = DEC.find(g.bytes[0]);
        return it == DEC.end() ? std::string(1, g.bytes[0]) : it->second;
    }
    return std::string(g.bytes, g.size);
}

}  // namespace

// The whole screen: its text (as blocks, or as a terminal without UTF-8
// shows it), then its attributes, a letter for each, named at the top.
std::string golden_dump(const Cells& cells, bool line_drawing) {
    std::map<uint8_t, char> letters;
    for (const Cell& c : cells) letters[c.attr] = 0;
    char next = 'a';
    std::string out = "attributes:";
    for (auto& [attr, letter] : letters) {
        letter = next++;
        char name[8];
        std::snprintf(name, sizeof name, " %c=%02X", letter, attr);
        out += name;
    }
    out += "\n";
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        std::string line;
        for (int col = 0; col < SCREEN_COLS; ++col) {
            const uint8_t ch = cells[static_cast<size_t>(row) * SCREEN_COLS + col].ch;
            line += line_drawing ? line_drawing_text(ch) : cp437_utf8(ch ? ch : ' ');
        }
        out += line + "\n";
    }
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        std::string line;
        for (int col = 0; col < SCREEN_COLS; ++col) line += letters[cells[static_cast<size_t>(row) * SCREEN_COLS + col].attr];
        out += line + "\n";
    }
    return out;
}

void expect_golden(const std::string& got, const std::string& name) {
    std::ifstream in(std::string(TEST_DATA_DIR) + "/chart/" + name, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != got) {
        std::ofstream(name + ".seen", std::ios::binary) << got;
        ADD_FAILURE() << "the screen differs from tests/data/chart/" << name << ": see " << name << ".seen";
    }
}

