// The escape sequences the terminal output is made of, each the shortest
// that does the job (ECMA-48 forms, which every supported terminal takes).
#pragma once
#include <cstdint>
#include <string>

#include "platform/colours.h"

// The terminal's graphic rendition: colours as terminal colours (palette
// index or RGB_COLOUR value), -1 for the terminal's default.
struct Pen {
    int fg = -1, bg = -1;
    bool bold = false, reverse = false, underline = false;
    bool operator==(const Pen&) const = default;
};

// The pen for a PC attribute on a terminal with that many colours (colours.h).
Pen pen_for(uint8_t attr, int colours);

// SGR turning the terminal from one pen to the other ("" when equal);
// known false: the terminal's pen is not known. The append forms add it to out.
std::string pen_change(const Pen& from, bool known, const Pen& to);
void append_pen_change(std::string& out, const Pen& from, bool known, const Pen& to);

// Cursor motion between 1-based terminal cells; from_col 0: position unknown.
std::string cursor_move_escape(int from_col, int from_row, int to_col, int to_row);
void append_cursor_move(std::string& out, int from_col, int from_row, int to_col, int to_row);

// DECSCUSR for a PC cursor shape (start line << 8 | end line): up to three
// scan lines at the bottom show as an underline, anything taller as a block.
int cursor_style(uint16_t shape);
