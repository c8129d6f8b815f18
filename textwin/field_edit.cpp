// The field editor: one fixed-width text field edited in place, re-formatted
// by its type word when the user leaves it. A one-line field whose text is
// longer than its width scrolls sideways under the cursor.
#include <cstring>

#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/numtext.h"
#include "textwin/video.h"

bool insert_mode;

namespace {

struct Field {
    char* text;
    int col, row;   // row as vidputs takes it: the first line's, more lines in its high byte
    int width;      // of one line
    int end;        // the characters it holds: width x lines, or more on one line
    int first = 0;  // the first character shown, for a scrolled field
};

// Scrolls a field of one line so that pos is in view, and shows it.
void show(Field& f, int pos, uint8_t attr) {
    if (f.end > f.width) {
        const int cursor = pos < 0 ? 0 : pos >= f.end ? f.end - 1 : pos;
        if (cursor < f.first) f.first = cursor;
        if (cursor >= f.first + f.width) f.first = cursor - f.width + 1;
    }
    vidputs(f.text + f.first, f.col, f.row, f.width, attr);
}

bool blank(char c) { return c == ' '; }

void delete_at(Field& f, int pos) {
    std::memmove(f.text + pos, f.text + pos + 1, f.end - pos - 1);
    f.text[f.end - 1] = ' ';
}

void type_at(Field& f, int pos, char ch) {
    if (insert_mode) std::memmove(f.text + pos + 1, f.text + pos, f.end - pos - 1);
    f.text[pos] = ch;
}

int end_position(const Field& f) {
    int last = f.end - 1;
    while (last >= 0 && blank(f.text[last])) --last;
    if (last < 0) return 0;
    return last + 1 < f.end ? last + 1 : last;
}

int word_left(const Field& f, int pos) {
    if (--pos < 0) return pos;
    while (pos > 0 && blank(f.text[pos])) --pos;
    while (pos > 0 && !blank(f.text[pos - 1])) --pos;
    return pos;
}

int word_right(const Field& f, int pos) {
    while (pos < f.end && !blank(f.text[pos])) ++pos;
    while (pos < f.end && blank(f.text[pos])) ++pos;
    return pos;
}

int apply_case(int key, uint16_t type) {
    if ((type & FMT_UPPER) && key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if ((type & FMT_LOWER) && key >= 'A' && key <= 'Z') key += 'a' - 'A';
    return key;
}

// Acts on one key; false when the key leaves the field with pos unchanged.
bool edit_key(Field& f, int key, int& pos) {
    if (key >= ' ' && key <= '~') {
        type_at(f, pos++, static_cast<char>(key));
        return true;
    }
    switch (key) {
    case KEY_BACKSPACE:
        if (--pos >= 0) delete_at(f, pos);
        return true;
    case KEY_DEL: delete_at(f, pos); return true;
    case KEY_CTRL_A: std::memset(f.text + pos, ' ', f.end - pos); return true;
    case KEY_CTRL_Y:
        std::memset(f.text, ' ', f.end);
        pos = 0;
        return true;
    case KEY_HOME: pos = 0; return true;
    case KEY_END: pos = end_position(f); return true;
    case KEY_LEFT: --pos; return true;
    case KEY_RIGHT: ++pos; return true;
    case KEY_INS:
        insert_mode = !insert_mode;
        vidcursor(1, insert_mode ? CUR_INSERT : CUR_NORMAL);
        return true;
    case KEY_CTRL_LEFT: pos = word_left(f, pos); return true;
    case KEY_CTRL_RIGHT: pos = word_right(f, pos); return true;
    default: return false;
    }
}

void reformat(Field& f, uint16_t type) {
    // An amount too large for 32 bits keeps its typed text, so the program
    // reading the field sees it and refuses it instead of working on a
    // capped value.
    if (type & FMT_NUMERIC) reformat_number(f.text, f.end, type);
    justify_by_flags(f.text, f.end, type);
}

}  // namespace

int edit_field(int pos, char* text, int col, int row, int width, uint16_t type, uint8_t attr, int capacity) {
    if (width == 0) width = static_cast<int>(std::strlen(text));
    if (col == 0) col = con_wherex();
    if (row == 0) row = con_wherey();
    const int lines = (row >> 8) + 1;
    const bool scrolls = lines == 1 && capacity > width;
    Field f = {text, col, row, width, scrolls ? capacity : width * lines};
    show(f, pos, attr);
    while (pos >= 0 && pos < f.end) {
        con_gotoxy(col + (scrolls ? pos - f.first : pos % width), (row & 0xFF) + (scrolls ? 0 : pos / width));
        const int key = type & FMT_NUMERIC ? read_key() : read_text_key();
        lastkey = static_cast<int16_t>(apply_case(key, type));
        if (!edit_key(f, lastkey, pos)) break;
        show(f, pos, attr);
    }
    if (type != 0) reformat(f, type);
    f.first = 0;
    vidputs(text, col, f.row, width, attr);
    return pos;
}
