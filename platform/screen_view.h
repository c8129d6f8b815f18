// The 80 x 25 screen on a terminal of 23 or 24 rows: every row but one or
// two is shown, the ones left out chosen afresh from what the screen holds,
// so that what the user needs stays in view (the calculator's rows, a
// message or a prompt on the bottom row, a help page with its text).
#pragma once
#include <cstdint>

#include "platform/platform.h"

// A set of screen rows (1-25): bit r for row r.
using ScreenRows = uint32_t;
inline constexpr ScreenRows row_bit(int row) { return ScreenRows{1} << row; }

// The count rows (0-2) left out of cells, a whole screen, one after
// another, each from the rows still shown: the last or the first of them
// where it holds nothing (one character in one attribute, such as the
// backdrop), else where it holds only frame lines, shades and blanks; else
// the lowest row between that holds nothing (the one above a prompt on the
// bottom row), else the lowest one between of frame lines, shades and
// blanks (an empty row of a framed page); else the first.
ScreenRows hidden_rows(const Cell* cells, int count);

// The screen row a view row shows (1-based; hidden empty when no row is
// left out), and the view row of a screen row (0 when it is left out).
// A view row past the view gives a row past the screen.
int screen_row_of(int view_row, ScreenRows hidden);
int view_row_of(int screen_row, ScreenRows hidden);
