// Pieces the window manager's files share: the current area, the cells a
// window covers and the window stack.
#pragma once
#include "platform/platform.h"
#include "textwin/windows.h"

struct CellRect {
    int left, top, right, bottom;  // absolute, inclusive
};

// Sets the current area and the console window together.
void set_area(int left, int top, int right, int bottom);
// Makes the area a window lives in current: its parent's inner area for a
// child, else the whole screen.
void select_parent_area(const WNREC* w);
// The cells w and its shadow cover, with the current area as w's parent area.
CellRect cell_rect(const WNREC* w);
int rect_cells(const CellRect& r);
void screen_to_cells(const CellRect& r, Cell* buf);
void cells_to_screen(const CellRect& r, const Cell* buf);
void unlink_window(WNREC* w);
// The title, cut to the width, centred on a row between left and right of
// the current area.
void put_title(const char* title, int left, int right, int row, uint8_t attr);
