// Forms: showing a set of fields and moving the user from field to field.
#include "textwin/forms.h"

#include <cstring>

#include "textwin/help_place.h"
#include "textwin/input.h"
#include "textwin/video.h"

namespace {

int text_width(const FieldSet* set, int i) {
    return static_cast<int>(std::strlen(set->texts[i]));
}

int field_width(const FieldSet* set, int i) {
    return set->widths && set->widths[i] ? set->widths[i] : text_width(set, i);
}

// The characters a field holds: more than its width for one that scrolls.
int field_capacity(const FieldSet* set, int i) {
    const int width = field_width(set, i);
    const int given = set->capacities ? set->capacities[i] : 0;
    return given > width ? given : width;
}

int field_col(const FieldSet* set, int i) { return set->cols ? set->cols[i] : 0; }
int field_row(const FieldSet* set, int i) { return set->rows ? set->rows[i] : 0; }

// Fills in zero widths, columns and rows as show_fields documents.
void complete_tables(FieldSet* set) {
    for (int i = 0; i < set->count; ++i) {
        if (set->widths && set->widths[i] == 0) set->widths[i] = static_cast<uint8_t>(text_width(set, i));
        if (i == 0) continue;
        if (set->cols && set->cols[i] == 0)
            set->cols[i] = static_cast<uint8_t>(set->cols[i - 1] + field_width(set, i - 1));
        if (set->rows && set->rows[i] == 0) set->rows[i] = set->rows[i - 1];
    }
}

uint8_t set_attr(const FieldSet* set) { return set->attr ? *set->attr : vidstate.attr; }

void show_field(const FieldSet* set, int i) {
    vidputs(set->texts[i], field_col(set, i), field_row(set, i), set->widths ? field_width(set, i) : 0,
            set_attr(set));
}

// The first field whose cells hold the mouse, or -1.
int field_under_mouse(const FieldSet* set) {
    if (!set->rows || !set->cols) return -1;
    int col = mscol - vidstate.left + 1, row = msrow - vidstate.top + 1;
    for (int i = 0; i < set->count; ++i) {
        int c = set->cols[i];
        if ((set->rows[i] & 0xFF) == row && col >= c && col < c + field_width(set, i)) return i;
    }
    return -1;
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

int row_up(const FieldSet* set, int i) {
    if (i == 0) return set->count - 1;
    uint16_t row = set->rows[i];
    while (i > 0 && set->rows[i] == row) --i;
    row = set->rows[i];
    while (i > 0 && set->rows[i - 1] == row) --i;
    return i;
}

int row_down(const FieldSet* set, int i) {
    if (i == set->count - 1) return 0;
    uint16_t row = set->rows[i];
    while (i < set->count && set->rows[i] == row) ++i;
    return i < set->count ? i : 0;
}

bool printable(int key) { return key >= ' ' && key <= '~'; }

struct Place {
    int field, pos;
    bool done;
};

// Moves to the previous field, or returns Up from before the first.
Place previous(const FieldSet* set, Place p, int key) {
    bool wraps = set->rows && set->cols;
    if (p.field > 0 || wraps) {
        int f = p.field > 0 ? p.field - 1 : set->count - 1;
        return {f, field_width(set, f) - 1, false};
    }
    int last = set->count - 1;
    lastkey = KEY_UP;
    return {last, key == KEY_SHIFT_TAB ? 0 : field_width(set, last) - 1, true};
}

Place next(const FieldSet* set, Place p) {
    if (p.field < set->count - 1) return {p.field + 1, 0, false};
    if (set->rows && set->cols) return {0, 0, false};
    lastkey = KEY_DOWN;
    return {0, 0, true};
}

// Where a key that left a field leads; done when edit_form returns.
Place place_after(const FieldSet* set, Place p, int key) {
    bool grid = set->rows && set->cols;
    switch (key) {
    case KEY_BACKSPACE: case KEY_SHIFT_TAB: case KEY_LEFT: case KEY_CTRL_LEFT:
        return previous(set, p, key);
    case KEY_TAB: case KEY_ENTER: case KEY_RIGHT: case KEY_CTRL_RIGHT:
        return next(set, p);
    case KEY_UP: return set->rows ? Place{row_up(set, p.field), 0, false} : Place{p.field, p.pos, true};
    case KEY_DOWN: return set->rows ? Place{row_down(set, p.field), 0, false} : Place{p.field, p.pos, true};
    case KEY_CTRL_PGDN: return grid ? Place{set->count - 1, 0, false} : Place{p.field, p.pos, true};
    case KEY_CTRL_PGUP: return grid ? Place{0, 0, false} : Place{p.field, p.pos, true};
    default: return {p.field, p.pos, true};
    }
}

}  // namespace

void show_fields(FieldSet* set) {
    complete_tables(set);
    for (int i = 0; i < set->count; ++i) show_field(set, i);
}

void edit_form(FieldSet* set) {
    complete_tables(set);
    Place p = {set->state >> 8, set->state & 0xFF, false};
    insert_mode = false;
    vidcursor(1, CUR_NORMAL);
    if (lastkey == KEY_MOUSE_LEFT) {
        int clicked = field_under_mouse(set);
        if (clicked >= 0) p.field = clicked;
    }
    p.field = clamp(p.field, 0, set->count - 1);
    while (!p.done) {
        int i = p.field, width = field_width(set, i), capacity = field_capacity(set, i);
        HelpField help_field(i);
        p.pos = edit_field(clamp(p.pos, 0, capacity - 1), set->texts[i], field_col(set, i), field_row(set, i),
                           width, set->types[i], clrtab[CLR_FIELD_EDIT], capacity > width ? capacity : 0);
        if (set->validate && set->validate(i, set)) {
            p.pos = 0;
            continue;
        }
        int key = printable(lastkey) ? int{KEY_RIGHT} : int{lastkey};
        show_field(set, i);
        p = place_after(set, p, key);
    }
    // A scrolled field is resumed at its start when the cursor was beyond
    // what the state's byte holds.
    set->state = static_cast<uint16_t>(p.field << 8 | (p.pos > 0xFF ? 0 : p.pos));
}
