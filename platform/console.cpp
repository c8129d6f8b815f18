// The text console: a window on the screen with its own attribute; its
// cursor is the BIOS cursor, reported relative to the window.
#include <algorithm>

#include "platform/machine.h"
#include "platform/platform.h"

namespace {

struct Console {
    int left = 1, top = 1, right = SCREEN_COLS, bottom = SCREEN_ROWS;
    uint8_t attr = 0x07;
    int rows = SCREEN_ROWS;
};

Console con;

constexpr int BEL = 7, BS = 8, LF = 10, CR = 13;

void put_cell(int col, int row, uint8_t ch) {
    if (on_screen(col, row)) screen_cell(col, row) = {ch, con.attr};
}

}  // namespace

void console_reset() { con = Console{}; }

void con_window(int left, int top, int right, int bottom) {
    left = std::clamp(left, 1, SCREEN_COLS);
    right = std::clamp(right, left, SCREEN_COLS);
    top = std::clamp(top, 1, SCREEN_ROWS);
    bottom = std::clamp(bottom, top, SCREEN_ROWS);
    con.left = left;
    con.top = top;
    con.right = right;
    con.bottom = bottom;
    bios_set_cursor_pos(left, top);
}

// Places outside the window are ignored, as a PC console does.
void con_gotoxy(int x, int y) {
    if (x < 1 || y < 1 || x > con.right - con.left + 1 || y > con.bottom - con.top + 1) return;
    bios_set_cursor_pos(con.left + x - 1, con.top + y - 1);
}

int con_wherex() {
    int col, row;
    bios_cursor_pos(&col, &row);
    return col - con.left + 1;
}

int con_wherey() {
    int col, row;
    bios_cursor_pos(&col, &row);
    return row - con.top + 1;
}

void con_textattr(uint8_t attr) { con.attr = attr; }

// LF moves down without returning, CR returns, BS stops at the left edge.
// After a character the cursor wraps at the right edge and the window
// scrolls at once when the cursor leaves its bottom.
void con_putch(int ch) {
    int col, row;
    bios_cursor_pos(&col, &row);
    switch (ch) {
    case BEL:
        speaker_tone(1000, 250);
        return;
    case BS:
        if (col > con.left) --col;
        break;
    case CR:
        col = con.left;
        break;
    case LF:
        ++row;
        break;
    default:
        put_cell(col, row, static_cast<uint8_t>(ch));
        ++col;
        break;
    }
    if (col > con.right) {
        col = con.left;
        ++row;
    }
    if (row > con.bottom) {
        bios_scroll_up(con.left, con.top, con.right, con.bottom, 1, con.attr);
        row = con.bottom;
    }
    bios_set_cursor_pos(col, row);
}

void con_write(const char* text, int n) {
    for (int i = 0; i < n; ++i) con_putch(static_cast<unsigned char>(text[i]));
}

void con_clrscr() {
    bios_scroll_up(con.left, con.top, con.right, con.bottom, 0, con.attr);
    bios_set_cursor_pos(con.left, con.top);
}

namespace {

// The part of row r's columns left..right that is on the screen, as the
// first column and a count; count 0 when none is.
struct RowSpan {
    int first, count;
};
RowSpan on_screen_span(int left, int right, int r) {
    if (r < 1 || r > SCREEN_ROWS) return {left, 0};
    const int first = std::max(left, 1), last = std::min(right, SCREEN_COLS);
    return {first, std::max(last - first + 1, 0)};
}

}  // namespace

void con_gettext(int left, int top, int right, int bottom, Cell* buf) {
    const int width = right - left + 1;
    if (width <= 0) return;
    for (int r = top; r <= bottom; ++r, buf += width) {
        const RowSpan span = on_screen_span(left, right, r);
        if (span.count > 0) std::copy_n(&screen_cell(span.first, r), span.count, buf + (span.first - left));
    }
}

void con_puttext(int left, int top, int right, int bottom, const Cell* buf) {
    const int width = right - left + 1;
    if (width <= 0) return;
    for (int r = top; r <= bottom; ++r, buf += width) {
        const RowSpan span = on_screen_span(left, right, r);
        if (span.count > 0) std::copy_n(buf + (span.first - left), span.count, &screen_cell(span.first, r));
    }
}

// Switching the mode clears the screen; the window becomes the whole
// screen and the attribute normal.
void con_textmode(int mode) {
    bios_set_mode(mode);
    con.left = con.top = 1;
    con.right = SCREEN_COLS;
    con.bottom = std::min(con.rows, SCREEN_ROWS);
    con.attr = 0x07;
}

// Direct or through the BIOS, the cells written are the same here.
void con_set_rows(int rows) { con.rows = std::clamp(rows, 1, SCREEN_ROWS); }
