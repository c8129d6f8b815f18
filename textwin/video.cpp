// The screen layer: video state, colour table and drawing primitives.
#include "textwin/video.h"

#include <algorithm>
#include <cstring>

#include "textwin/input.h"

namespace {
constexpr VIDSTATE START_STATE = {1, 0, SCREEN_ROWS, SCREEN_COLS, 1, SCREEN_ROWS, 1, SCREEN_COLS, 0x07};
constexpr uint16_t START_SHAPE = 0x0607;
}  // namespace

VIDSTATE vidstate = START_STATE;
uint16_t vidshape = START_SHAPE;
uint8_t vidtype = ADAPTER_CGA;
uint16_t vidmethod = VID_CONSOLE;
uint8_t shadows = 0;
uint8_t relief = 0;
const uint8_t frametab[2][8] = {
    {0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xB3, 0xC4, 0xC4},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xBA, 0xCD, 0xCD},
};
uint8_t clrtab[CLR_COUNT];

namespace {

constexpr uint8_t colour_start[CLR_COUNT] = {
    0x07, 0x17, 0x1F, 0x1E, 0x17, 0x70, 0x4F, 0xCF, 0xCF, 0x30,  // 0-9
    0x3F, 0x3F, 0x3E, 0x30, 0x3F, 0x3F, 0xCF, 0xBF, 0x30, 0x17,  // 10-19
    0x18, 0x1F, 0x28, 0x1F, 0x2F, 0x17, 0x70, 0x78, 0x7F, 0x7F,  // 20-29
    0x7F, 0x7F, 0x08, 0x17, 0x70, 0x4F, 0x4F, 0x2F, 0x78, 0x71,  // 30-39
    0x70, 0x07, 0x76, 0x0F, 0x70, 0x08, 0x70, 0x7F, 0x7E, 0x71,  // 40-49
    0x17, 0x2F,                                                  // 50-51
};

constexpr uint8_t mono_colours[CLR_COUNT] = {
    0x07, 0x0F, 0x07, 0x07, 0x07, 0x70, 0x0F, 0x8F, 0x8F, 0x07,  // 0-9
    0x0F, 0x07, 0x07, 0x07, 0x70, 0x0F, 0x8F, 0x8F, 0x07, 0x07,  // 10-19
    0x07, 0x07, 0x70, 0x0F, 0x70, 0x07, 0x07, 0x07, 0x07, 0x70,  // 20-29
    0x0F, 0x70, 0x07, 0x07, 0x07, 0x07, 0x07, 0x70, 0x07, 0x07,  // 30-39
    0x07, 0x70, 0x70, 0x0F, 0x07, 0x07, 0x07, 0x0F, 0x07, 0x0F,  // 40-49
    0x0F, 0x70,                                                  // 50-51
};

// The colour table holds its start values before anything runs.
[[maybe_unused]] const bool clrtab_filled = (std::memcpy(clrtab, colour_start, sizeof clrtab), true);

constexpr uint8_t INTENSITY = 0x08;

// What padfield takes for blanks at the end of a field.
constexpr const char* PAD_BLANKS = " ";

int area_width() { return vidstate.right - vidstate.left + 1; }
int area_height() { return vidstate.bottom - vidstate.top + 1; }

// Direct writes land only on the screen, whatever the place.
void poke(int col, int row, int ch, uint8_t attr) {
    if (on_screen(col, row)) screen_cell(col, row) = {static_cast<uint8_t>(ch), attr};
}

uint8_t detect_adapter() {
    uint8_t type = ADAPTER_CGA;
    if ((bios_equipment() & 0x30) == 0x30) type = ADAPTER_MONO;
    if ((bios_ega_info(0xFF10) & 0xFEFC) == 0) type = ADAPTER_EGA;
    return type;
}

// Reads the characters of a text for a given count: after its first NUL
// they read as NUL, so a text shorter than the count is never read past.
struct TextReader {
    const char* p;
    bool ended = false;
    uint8_t next() {
        if (ended || *p == '\0') {
            ended = true;
            return 0;
        }
        return static_cast<uint8_t>(*p++);
    }
};

void puts_direct(TextReader& text, int x, int row, int n, uint8_t attr) {
    int col = vidstate.left + x - 1;
    int r = vidstate.top + row - 1;
    for (int i = 0; i < n; ++i) {
        uint8_t ch = text.next();
        if (ch == '\n' || col > vidstate.right) {
            col = vidstate.left;
            ++r;
        }
        if (r > vidstate.bottom) {
            bios_scroll_up(vidstate.left, vidstate.top, vidstate.right, vidstate.bottom, 1, attr);
            r = vidstate.bottom;
        }
        if (ch != '\n') poke(col++, r, ch, attr);
    }
    bios_set_cursor_pos(col, r);
}

void puts_console(TextReader& text, int x, int row, int n, uint8_t attr) {
    int count = n;
    if (row == area_height() && x + count > area_width()) count = std::max(area_width() - x, 0);
    con_gotoxy(x, row);
    con_textattr(attr);
    for (int i = 0; i < count; ++i) con_putch(text.next());
    for (int i = count; i < n; ++i) text.next();
}

uint8_t shadowed(int x, int y) {
    con_gotoxy(x, y);
    uint8_t attr;
    return static_cast<uint8_t>(vidgetc(&attr));
}

}  // namespace

void vidreset() {
    vidstate = START_STATE;
    vidshape = START_SHAPE;
    vidtype = ADAPTER_CGA;
    vidmethod = VID_CONSOLE;
    shadows = 0;
    relief = 0;
    clrtab_reset();
    con_window(1, 1, SCREEN_COLS, SCREEN_ROWS);
    con_textattr(0x07);
}

void clrtab_reset() { std::memcpy(clrtab, colour_start, sizeof clrtab); }

void vidinit(int method, int adapter) {
    int magnitude = method < 0 ? -method : method;
    vidmethod = static_cast<uint16_t>(magnitude == 3 ? VID_CONSOLE : magnitude);
    bool mono_colours_wanted = adapter & VID_MONO_COLOURS;
    adapter &= ~VID_MONO_COLOURS;
    uint8_t type = (adapter & VID_DETECT) ? detect_adapter() : static_cast<uint8_t>(adapter);
    if (type != ADAPTER_MONO) mono_colours_wanted = false;
    if (mono_colours_wanted) std::memcpy(clrtab, mono_colours, sizeof clrtab);
    vidtype = type;
    if (method >= 0) {
        if (type == ADAPTER_EGA) bios_set_mode(3);
        con_textmode(type == ADAPTER_MONO ? 7 : 3);
    }
    con_set_rows(SCREEN_ROWS);
    vidshape = bios_cursor_shape();
}

void vidcursor(int on, int shape) {
    int end = vidshape & 0xFF;
    if (shape < 0) {
        int start = vidshape >> 8;
        if (shape == CUR_NORMAL) start = vidstate.block ? end / 2 : end - 1;
        else if (shape == CUR_INSERT) start = vidstate.block ? 0 : end / 2;
        else if (shape == CUR_BLOCK) start = 0;
        shape = (start & 0xFF) << 8 | end;
    }
    if (shape != 0 && shape != vidshape) {
        vidshape = static_cast<uint16_t>(shape);
        bios_set_cursor_shape(vidshape);
    }
    if (on == vidstate.cursor) return;
    vidstate.cursor = static_cast<uint8_t>(on);
    uint16_t now = bios_cursor_shape();
    int start = (now >> 8) & 0x0F;
    if (!on) start |= 0x20;
    bios_set_cursor_shape(static_cast<uint16_t>(start << 8 | (now & 0xFF)));
}

void vidputc(int ch, int x, int y, uint8_t attr) {
    MouseHide hide;
    if (vidmethod == VID_DIRECT) {
        poke(vidstate.left + x - 1, vidstate.top + y - 1, ch, attr);
        return;
    }
    if (x == area_width() && y == area_height()) return;
    con_gotoxy(x, y);
    con_textattr(attr);
    con_putch(ch);
    con_textattr(vidstate.attr);
}

int vidgetc(uint8_t* attr_out) {
    Cell c = bios_read_cell();
    *attr_out = c.attr;
    return c.ch;
}

void vidputs(const char* text, int x, int y, int n, uint8_t attr) {
    MouseHide hide;
    if (n == 0) n = static_cast<int>(std::strlen(text));
    if (x == 0) x = con_wherex();
    int rows = y / VID_MORE_ROWS + 1;
    int row = y % VID_MORE_ROWS;
    if (row == 0) row = con_wherey();
    TextReader reader{text};
    for (int i = 0; i < rows; ++i, ++row) {
        if (vidmethod == VID_DIRECT) puts_direct(reader, x, row, n, attr);
        else puts_console(reader, x, row, n, attr);
    }
    con_textattr(vidstate.attr);
}

void vidputhot(const char* text, int x, int y, uint8_t attr, uint8_t hotattr) {
    MouseHide hide;
    const char* tilde = std::strchr(text, '~');
    if (!tilde) {
        vidputs(text, x, y, 0, attr);
        return;
    }
    int before = static_cast<int>(tilde - text);
    if (before > 0) {
        vidputs(text, x, y, before, attr);
        x += before;
    }
    if (tilde[1] == '\0') return;
    vidputc(static_cast<uint8_t>(tilde[1]), x, y, hotattr == attr ? hotattr | INTENSITY : hotattr);
    ++x;
    if (tilde[2] != '\0') vidputs(tilde + 2, x, y, 0, attr);
}

void vidline(int x, int y, int n, int dir, int kind, uint8_t attr) {
    MouseHide hide;
    bool horizontal = dir == LINE_LEFT || dir == LINE_RIGHT;
    int ch = kind;
    if (kind == 0 || kind == FRAME_SINGLE) ch = horizontal ? 0xC4 : 0xB3;
    else if (kind == FRAME_DOUBLE) ch = horizontal ? 0xCD : 0xBA;
    int step = dir == LINE_LEFT || dir == LINE_UP ? -1 : 1;
    if (n < 0) {
        step = -step;
        n = -n;
    }
    for (int i = 0; i < n; ++i) {
        vidputc(ch, x, y, attr);
        if (horizontal) x += step;
        else y += step;
    }
}

void vidbox(int x1, int y1, int x2, int y2, int type, uint8_t attr) {
    MouseHide hide;
    if (type == 0) type = FRAME_DOUBLE;
    uint8_t parts[8];
    int frame = type;
    if (type == FRAME_SINGLE || type == FRAME_DOUBLE) {
        frame = type - 1;
        std::memcpy(parts, frametab[frame], sizeof parts);
    } else {
        std::memset(parts, type, sizeof parts);
    }
    uint8_t lit = attr, dark = attr;
    if (frame < relief || relief > 2) {
        lit = (attr & 0xF0) | (clrtab[CLR_RELIEF_LIGHT] & 0x0F);
        dark = (attr & 0xF0) | (clrtab[CLR_RELIEF_DARK] & 0x0F);
    }
    int side = std::max(y2 - y1 - 1, 0);
    int across = std::max(x2 - x1 - 1, 0);
    vidline(x1, y2 - 1, side, LINE_UP, parts[4], lit);
    vidputc(parts[0], x1, y1, lit);
    vidline(x1 + 1, y1, across, LINE_RIGHT, parts[6], lit);
    vidputc(parts[1], x2, y1, lit);
    vidline(x2, y1 + 1, side, LINE_DOWN, parts[5], dark);
    vidputc(parts[3], x2, y2, dark);
    vidline(x2 - 1, y2, across, LINE_LEFT, parts[7], dark);
    vidputc(parts[2], x1, y2, dark);
}

void vidshadow(int x1, int y1, int x2, int y2) {
    if (vidstate.left + x2 - 1 >= vidstate.right || vidstate.top + y2 - 1 >= vidstate.bottom) return;
    MouseHide hide;
    int col = x2 + 1;
    for (int r = y1 + 1; r <= y2; ++r) vidputc(shadowed(col, r), col, r, clrtab[CLR_SHADOW]);
    uint8_t half = 0;
    if (y1 == y2) {
        con_gotoxy(col, y1);
        uint8_t under;
        vidgetc(&under);
        half = (under & 0xF0) | (clrtab[CLR_BUTTON_SHADOW] & 0x0F);
        vidputc(0xDC, col, y1, half);
    }
    for (int c = x1 + 1; c <= col; ++c) {
        if (y1 == y2) vidputc(0xDF, c, y2 + 1, half);
        else vidputc(shadowed(c, y2 + 1), c, y2 + 1, clrtab[CLR_SHADOW]);
    }
}

void vidclear() {
    MouseHide hide;
    con_textattr(vidstate.attr);
    con_clrscr();
}

void vidfill(int ch, uint8_t attr) {
    MouseHide hide;
    int cells = std::min(vidstate.rows * vidstate.cols, SCREEN_ROWS * SCREEN_COLS);
    Cell* mem = video_memory();
    for (int i = 0; i < cells; ++i) mem[i] = {static_cast<uint8_t>(ch), attr};
}

void vidwrite(const char* text, int n) {
    MouseHide hide;
    con_textattr(vidstate.attr);
    con_write(text, n);
}

void vidflush() { platform_present(); }

void padfield(char* buf, char ch, int len) {
    int i = 0;
    while (i < len && buf[i] != '\0') ++i;
    for (; i < len; ++i) buf[i] = '\0';
    for (i = len - 1; i >= 0; --i) {
        if (buf[i] != '\0' && !std::strchr(PAD_BLANKS, buf[i])) break;
        buf[i] = ch;
    }
}
