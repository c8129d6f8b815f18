// Push-button bars: drawing them, and turning keys and clicks into the
// keys their buttons stand for.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/video.h"

uint8_t button_style = BUTTON_SHADOW;

namespace {

constexpr int LABEL_MAX = 80;

// The window and cursor a bar routine found, put back when it ends.
struct BarScope {
    WNREC* before;
    WNREC* window;
    int col, row;
    uint8_t cursor;
    bool woke;
};

BarScope enter_bar(WNREC* w) {
    BarScope s = {wncurrent, w, con_wherex(), con_wherey(), vidstate.cursor, false};
    if (w && !w->awake) {
        wnawake(w, 0, 0);
        s.woke = true;
    } else {
        wnselect(w);
    }
    vidcursor(0, CUR_KEEP);
    return s;
}

void leave_bar(const BarScope& s) {
    if (s.woke) wnsleep(s.window, s.before);
    else wnselect(s.before);
    con_gotoxy(s.col, s.row);
    vidcursor(s.cursor, CUR_KEEP);
}

bool has_button(const ButtonBar* bar, int i) {
    return bar->labels && i >= 0 && i < bar->count && bar->labels[i];
}

int button_col(const ButtonBar* bar, int i) { return bar->cols ? bar->cols[i] : 1; }
int button_row(const ButtonBar* bar, int i) { return bar->rows ? bar->rows[i] : 1; }

bool literal_labels() { return button_style & BUTTON_LITERAL; }

// The cells a whole label shows: its characters but the "~" before a hot
// letter.
int label_cells(const char* label) {
    const int length = static_cast<int>(std::strlen(label));
    return !literal_labels() && std::strchr(label, '~') ? length - 1 : length;
}

// Cuts text so that what it shows from column x ends at the current area's
// right edge; the number of cells it shows.
int cut_to_area(char* text, int x) {
    int room = vidstate.right - vidstate.left + 1 - x + 1, shown = 0, i = 0;
    for (bool marked = literal_labels(); text[i]; ++i) {
        if (text[i] == '~' && !marked) {
            marked = true;
            continue;
        }
        if (shown == room) break;
        ++shown;
    }
    text[i] = '\0';
    return shown;
}

// Draws the label; the cells it shows, 0 when it lies outside the area.
int draw_label(const ButtonBar* bar, int i, bool focus) {
    int x = button_col(bar, i), y = button_row(bar, i);
    if (x < 1 || y < 1 || y > vidstate.bottom - vidstate.top + 1) return 0;
    char text[LABEL_MAX + 1];
    std::strncpy(text, bar->labels[i], LABEL_MAX);
    text[LABEL_MAX] = '\0';
    int len = static_cast<int>(std::strlen(text));
    if (vidtype == ADAPTER_MONO && (button_style & BUTTON_FRAME) == 0 && len > 0) {
        text[0] = '[';
        text[len - 1] = ']';
    }
    int shown = cut_to_area(text, x);
    if (shown == 0) return 0;
    uint8_t attr = clrtab[focus ? CLR_BUTTON_FOCUS : CLR_BUTTON];
    uint8_t hot = clrtab[focus ? CLR_BUTTON_FOCUS_HOT : CLR_BUTTON_HOT];
    if (literal_labels()) vidputs(text, x, y, 0, attr);
    else vidputhot(text, x, y, attr, hot);
    return shown;
}

void draw_button(const ButtonBar* bar, int i) {
    int shown = draw_label(bar, i, i + 1 == bar->current);
    if (shown == 0) return;
    int frame = button_style & BUTTON_FRAME;
    int x = button_col(bar, i), y = button_row(bar, i);
    int last = x + shown - 1;
    if (frame) vidbox(x - 1, y - 1, last + 1, y + 1, frame, clrtab[CLR_BUTTON]);
    if (!(button_style & BUTTON_SHADOW)) return;
    if (frame) vidshadow(x - 1, y - 1, last + 1, y + 1);
    else vidshadow(x, y, last, y);
}

void spread(ButtonBar* bar) {
    int shadow = button_style & BUTTON_SHADOW ? 1 : 0;
    int free = vidstate.right - vidstate.left + 1, n = 0;
    for (int i = 0; i < bar->count; ++i) {
        if (!has_button(bar, i)) continue;
        free -= button_width(bar->labels[i], shadow);
        ++n;
    }
    if (n == 0) return;
    if (free < 0) free = 0;   // too wide: side by side from column 1, cut at the edge
    int gap = free / n;
    int col = (free - gap * (n - 1)) / 2 + 1;
    for (int i = 0; i < bar->count; ++i) {
        if (!has_button(bar, i)) continue;
        bar->cols[i] = static_cast<uint8_t>(std::min(col, UINT8_MAX));
        col += button_width(bar->labels[i], shadow) + gap;
    }
}

void place(ButtonBar* bar) {
    if (bar->cols && bar->cols[0] == 0) spread(bar);
    if (bar->rows && bar->rows[0] == 0)
        for (int i = 0; i < bar->count; ++i) bar->rows[i] = static_cast<uint8_t>(i + 1);
}

// The button the cursor moves to for key, or 0 when key does not move it.
int moved_button(const ButtonBar* bar, int key) {
    int n = bar->count, at = bar->current;
    if (n == 0) return 0;
    if (key == KEY_TAB || key == KEY_RIGHT || key == KEY_DOWN) return at >= n ? 1 : at + 1;
    if (key == KEY_SHIFT_TAB || key == KEY_LEFT || key == KEY_UP) return at <= 1 || at > n ? n : at - 1;
    return 0;
}

bool clicked(const ButtonBar* bar, int i) {
    if (!has_button(bar, i)) return false;
    int framed = (button_style & BUTTON_FRAME) ? 1 : 0;
    int col = mscol - vidstate.left + 1, row = msrow - vidstate.top + 1;
    int x = button_col(bar, i), y = button_row(bar, i);
    int last = x + label_cells(bar->labels[i]) - 1;
    return row >= y - framed && row <= y + framed && col >= x - framed && col <= last + framed;
}

int upper(int key) { return key >= 'a' && key <= 'z' ? key - ('a' - 'A') : key; }

// Matches key against the buttons in order, translating it on the way;
// the 1-based matched button, or 0.
int match_button(int16_t& key, const ButtonBar* bar) {
    for (int i = 0; i < bar->count; ++i) {
        if (bar->labels && !bar->labels[i]) continue;
        int16_t mine = bar->keys[i];
        if (key == KEY_MOUSE_LEFT && clicked(bar, i)) key = mine;
        if ((bar->match & 2) && kbletter(key) != 0 && kbletter(key) == mine) key = mine;
        if ((bar->match & 1) && upper(key) == upper(mine)) key = mine;
        if (key != KEY_NONE && key == mine) return i + 1;
    }
    return 0;
}

}  // namespace

int button_width(const char* label, int shadow) { return label_cells(label) + (shadow ? 1 : 0); }

int find_key(const int16_t* list, int key) {
    if (!list) return -1;
    for (int i = 0; list[i]; ++i)
        if (list[i] == key) return i;
    return -1;
}

void show_buttons(ButtonBar* bar, WNREC* w) {
    if (!bar->labels) return;
    BarScope scope = enter_bar(w);
    place(bar);
    for (int i = 0; i < bar->count; ++i)
        if (has_button(bar, i)) draw_button(bar, i);
    leave_bar(scope);
}

int button_key(int16_t& key, ButtonBar* bar, WNREC* w) {
    if (find_key(bar->ignore, key) >= 0) return 0;
    BarScope scope = enter_bar(w);
    int moved = 0;
    if (bar->current) {
        moved = moved_button(bar, key);
        if (key == KEY_ENTER && bar->current <= bar->count) key = bar->keys[bar->current - 1];
    }
    int matched = match_button(key, bar);
    int chosen = matched ? matched : moved ? moved : bar->current;
    if (bar->current && chosen != bar->current && has_button(bar, bar->current - 1))
        draw_label(bar, bar->current - 1, false);
    if (has_button(bar, chosen - 1)) draw_label(bar, chosen - 1, true);
    if (bar->current && chosen) bar->current = static_cast<uint8_t>(chosen);
    leave_bar(scope);
    return matched ? bar->keys[matched - 1] : 0;
}
