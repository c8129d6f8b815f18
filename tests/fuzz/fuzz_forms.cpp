// The field editor and edit_form under any keys and mouse clicks, on the
// headless screen: each pass ends, nothing is written outside the window or
// (when the form has its positions) outside the fields, the texts keep their
// length and the bytes after them, the window stays sound and closing it
// gives the screen back as it was.
//
// Input: byte 0 options (bits 0-1 field count - 1, bit 2 no column table,
// bit 3 no width table, bit 4 a check that refuses '!', bit 5 edit_field
// alone, bit 6 a second line for the first field), bytes 1-2 the window's
// corner, then three bytes for each field (column, row, width and type)
// and the keys, one byte each.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "testkit/headless.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/reset.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

constexpr int INNER_W = 40, INNER_H = 8;   // the window's inner area
constexpr int MAX_FIELDS = 4;
constexpr int GUARD = 8;                  // bytes checked after each text
constexpr int MAX_ESCAPES = 4;

const uint16_t types[] = {
    0, FMT_NUMERIC | 2 | FMT_BLANK_ZEROS | FMT_THOUSANDS, FMT_NUMERIC | FMT_BLANK_ZEROS, FMT_NUMERIC | 4,
    FMT_CHOICE | FMT_UPPER, FMT_LOWER, FMT_LEFT, FMT_RIGHT, FMT_LEFT | FMT_RIGHT, FMT_NUMERIC | FMT_LEFT | 1,
};

const int16_t keys[] = {
    KEY_BACKSPACE, KEY_TAB, KEY_ENTER, KEY_ESC, KEY_SHIFT_TAB, KEY_HOME, KEY_END, KEY_LEFT, KEY_RIGHT,
    KEY_UP, KEY_DOWN, KEY_INS, KEY_DEL, KEY_CTRL_LEFT, KEY_CTRL_RIGHT, KEY_CTRL_A, KEY_CTRL_Y,
    KEY_CTRL_PGUP, KEY_CTRL_PGDN, KEY_PGUP, KEY_PGDN, KEY_F1, KEY_F2, KEY_F10, KEY_ALT_X, 0x7F, 0xE1,
};

int escapes = 0;

void on_starve() {
    if (++escapes > MAX_ESCAPES) std::abort();  // Esc does not end the pass
    headless_push_key(KEY_ESC);
}

int refuse_bang(int index, FieldSet* set) { return lastkey != KEY_ESC && set->texts[index][0] == '!'; }

// Byte b of the key stream: printable characters as themselves, 0x80 to
// 0x9F other keys, 0xA0 up a click (left or right) at a cell near the window.
void push_input(uint8_t b, int left, int top) {
    if (b >= 32 && b <= 126) {
        headless_push_key(b);
    } else if (b >= 0x80 && b < 0x80 + sizeof keys / sizeof keys[0]) {
        headless_push_key(keys[b - 0x80]);
    } else if (b >= 0xA0) {
        const int col = left + (b & 0x3F) % (INNER_W + 4) - 1, row = top + ((b >> 1) & 0x0F) % (INNER_H + 4) - 1;
        const int button = b & 0x40 ? 2 : 1;
        headless_push_mouse(std::max(1, std::min(col, SCREEN_COLS)), std::max(1, std::min(row, SCREEN_ROWS)), button);
        headless_push_mouse(std::max(1, std::min(col, SCREEN_COLS)), std::max(1, std::min(row, SCREEN_ROWS)), 0);
    } else {
        headless_push_key(b);  // control characters
    }
}

struct Form {
    int count = 1;
    std::vector<std::vector<char>> buffers;
    std::vector<char*> texts;
    uint8_t cols[MAX_FIELDS] = {}, widths[MAX_FIELDS] = {};
    uint16_t rows[MAX_FIELDS] = {}, type[MAX_FIELDS] = {};
    int length[MAX_FIELDS] = {};
    uint8_t attr = 0x1F;
    FieldSet set{};
};

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t options = data[0];
    Form f;
    f.count = (options & 3) + 1;
    if (size < 3 + 3 * static_cast<size_t>(f.count)) return 0;
    const bool with_cols = !(options & 4), with_widths = !(options & 8);
    const int left = 1 + data[1] % (SCREEN_COLS - INNER_W - 2), top = 1 + data[2] % (SCREEN_ROWS - INNER_H - 2);

    headless_begin(true, true);
    textwin_reset();
    vidinit(VID_DIRECT, VID_DETECT | VID_MONO_COLOURS);
    if (msfunc(0)) msfunc(1);
    shadows = 1;
    escapes = 0;
    headless_on_starve(on_starve);
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int col = 1; col <= SCREEN_COLS; ++col) screen_cell(col, row) = {static_cast<uint8_t>('a' + (col + row) % 26), 0x07};
    std::vector<Cell> before(video_memory(), video_memory() + SCREEN_COLS * SCREEN_ROWS);

    WNREC* w = wnopen(left, top, left + INNER_W + 1, top + INNER_H + 1, WN_SAVE | 2, 0x1E, 0x17, "Form");
    check(w != nullptr);
    for (int i = 0; i < f.count; ++i) {
        const uint8_t* d = data + 3 + 3 * i;
        const int lines = (i == 0 && (options & 64) && with_widths) ? 2 : 1;
        const int width = 1 + d[2] % (with_widths ? 20 : 12);
        f.cols[i] = static_cast<uint8_t>(1 + d[0] % (INNER_W - width + 1));
        f.rows[i] = static_cast<uint16_t>(1 + d[1] % (INNER_H - lines + 1) + ((lines - 1) << 8));
        f.widths[i] = static_cast<uint8_t>(width);
        f.type[i] = types[(d[1] >> 4) % (sizeof types / sizeof types[0])];
        f.length[i] = width * lines;
        f.buffers.emplace_back(f.length[i] + 1 + GUARD, '#');
        std::memset(f.buffers.back().data(), ' ', f.length[i]);
        f.buffers.back()[f.length[i]] = '\0';
        f.texts.push_back(f.buffers.back().data());
    }
    f.set = {static_cast<int16_t>(f.count), f.texts.data(), with_cols ? f.cols : nullptr, f.rows,
             with_widths ? f.widths : nullptr, f.type, &f.attr, (options & 16) ? refuse_bang : nullptr, 0};
    show_fields(&f.set);
    std::vector<Cell> shown(video_memory(), video_memory() + SCREEN_COLS * SCREEN_ROWS);

    for (size_t k = 3 + 3 * f.count; k < size; ++k) push_input(data[k], left, top);
    const bool single = options & 32;
    do {
        if (single) {
            const int i = f.set.state >> 8 < f.count ? f.set.state >> 8 : 0;
            edit_field(0, f.texts[i], f.cols[i], f.rows[i], f.widths[i], f.type[i], f.attr);
        } else {
            edit_form(&f.set);
            check((f.set.state >> 8) < f.count && (f.set.state & 0xFF) < f.length[f.set.state >> 8]);
        }
    } while (!(escapes > 0 && lastkey == KEY_ESC));

    for (int i = 0; i < f.count; ++i) {
        const std::vector<char>& b = f.buffers[i];
        check(b[f.length[i]] == '\0');
        for (int g = 1; g <= GUARD; ++g) check(b[f.length[i] + g] == '#');
        check(std::memchr(b.data(), '\0', f.length[i]) == nullptr);
    }
    // Cells the form may write: its fields when their places are known,
    // else the window's inner area.
    const int in_left = left + 1, in_top = top + 1;
    auto writable = [&](int col, int row) {
        if (col < in_left || col >= in_left + INNER_W || row < in_top || row >= in_top + INNER_H) return false;
        if (!with_cols) return true;
        for (int i = 0; i < f.count; ++i) {
            const int c = in_left + f.cols[i] - 1, r = in_top + (f.rows[i] & 0xFF) - 1, lines = (f.rows[i] >> 8) + 1;
            if (col >= c && col < c + f.widths[i] && row >= r && row < r + lines) return true;
        }
        return false;
    };
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int col = 1; col <= SCREEN_COLS; ++col) {
            if (writable(col, row)) continue;
            const Cell& now = screen_cell(col, row);
            const Cell& was = shown[(row - 1) * SCREEN_COLS + col - 1];
            check(now.ch == was.ch && now.attr == was.attr);
        }

    check(wncurrent == w && wnlist == w);
    wnselect(w);
    wnclose(w, nullptr);
    for (int k = 0; k < SCREEN_COLS * SCREEN_ROWS; ++k)
        check(video_memory()[k].ch == before[k].ch && video_memory()[k].attr == before[k].attr);
    headless_on_starve(nullptr);
    return 0;
}
