// Video memory and the BIOS video services over it.
#include <algorithm>
#include <array>

#include "platform/backend.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace {

constexpr Cell BLANK = {' ', 0x07};
constexpr uint16_t DEFAULT_SHAPE = 0x0607;

struct VideoBios {
    std::array<Cell, SCREEN_ROWS * SCREEN_COLS> cells;
    int col = 1, row = 1;
    uint16_t shape = DEFAULT_SHAPE;
    int ega = -1;   // -1: as the display suggests
};

VideoBios bios = [] {
    VideoBios b;
    b.cells.fill(BLANK);
    return b;
}();

bool colour_display() {
    Backend* b = current_backend();
    return !b || b->colour;
}

}  // namespace

Cell* video_memory() { return bios.cells.data(); }

void screen_buffer_reset() {
    bios.cells.fill(BLANK);
    bios.col = bios.row = 1;
    bios.shape = DEFAULT_SHAPE;
    bios.ega = -1;
}

void screen_buffer_set_ega(bool present) { bios.ega = present; }

// Both text modes are 80 x 25; setting either starts the screen afresh.
void bios_set_mode(int) { screen_buffer_reset(); }

uint16_t bios_cursor_shape() { return bios.shape; }

void bios_set_cursor_shape(uint16_t shape) { bios.shape = shape; }

void bios_cursor_pos(int* col, int* row) {
    *col = bios.col;
    *row = bios.row;
}

// The cursor always names a cell of the screen, so reads through it stay inside.
void bios_set_cursor_pos(int col, int row) {
    bios.col = std::clamp(col, 1, SCREEN_COLS);
    bios.row = std::clamp(row, 1, SCREEN_ROWS);
}

Cell bios_read_cell() { return screen_cell(bios.col, bios.row); }

void bios_scroll_up(int left, int top, int right, int bottom, int lines, uint8_t attr) {
    left = std::max(left, 1);
    top = std::max(top, 1);
    right = std::min(right, SCREEN_COLS);
    bottom = std::min(bottom, SCREEN_ROWS);
    if (left > right || top > bottom) return;
    int height = bottom - top + 1;
    if (lines <= 0 || lines > height) lines = height;
    // Row by row: the rows that stay move up, the rest are blanked.
    const int width = right - left + 1;
    for (int r = top; r <= bottom; ++r) {
        Cell* row = &screen_cell(left, r);
        if (r + lines <= bottom) std::copy_n(&screen_cell(left, r + lines), width, row);
        else std::fill_n(row, width, Cell{' ', attr});
    }
}

// Bits 4-5: 10 for 80x25 colour, 11 for 80x25 monochrome; bit 0: diskettes.
uint16_t bios_equipment() { return colour_display() ? 0x0021 : 0x0031; }

// An EGA/VGA with 256K answers BH 0 on a colour display, 1 on a monochrome
// one, and BL 3; without one BX comes back as it was passed.
uint16_t bios_ega_info(uint16_t bx) {
    bool ega = bios.ega < 0 ? colour_display() : bios.ega == 1;
    if (!ega) return bx;
    return colour_display() ? 0x0003 : 0x0103;
}
