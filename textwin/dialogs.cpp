// Message lines, message boxes, pick menus and yes/no questions.
#include "textwin/dialogs.h"

#include <cstdarg>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/numtext.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

constexpr int BEEP_HZ = 1000, BEEP_MS = 250;
constexpr int BUTTON_ROW = 3;
const char* const CONTINUE_PROMPT = "Hit Any Key to Continue";

int16_t pick_keys[PICK_MAX];
uint8_t pick_cols[PICK_MAX];
uint8_t pick_rows[PICK_MAX] = {BUTTON_ROW, BUTTON_ROW, BUTTON_ROW, BUTTON_ROW, BUTTON_ROW, BUTTON_ROW};
const char* pick_labels[PICK_MAX];
ButtonBar pick_bar = {0, 1, 3, pick_keys, pick_cols, pick_rows, pick_labels, nullptr};

static_assert(ML_LEFT == FMT_LEFT && ML_RIGHT == FMT_RIGHT);

int length(const char* text) { return static_cast<int>(std::strlen(text)); }

// Blanks at the end of the field, counted back to its second character.
int trailing_blanks(const char* field, int width) {
    int t = 0;
    for (int k = width - 1; k >= 1 && field[k] == ' '; --k) ++t;
    return t;
}

// The key that ends a wait: a held mouse button waits for its release, so
// one click answers once, and an input the program's key reader acted on
// itself (KEY_NONE) answers nothing.
int16_t answering_key() {
    for (;;) {
        const int key = read_key();
        if (key != KEY_NONE && !held_code(key)) return static_cast<int16_t>(key);
    }
}

void wait_and_blank(int x, int y, int width) {
    uint8_t cursor = vidstate.cursor;
    vidcursor(1, CUR_KEEP);
    lastkey = answering_key();
    char blanks[MSGLINE_MAX + 1];
    std::memset(blanks, ' ', width);
    blanks[width] = '\0';
    vidputs(blanks, x, y, width, vidstate.attr);
    vidcursor(cursor, CUR_KEEP);
}

int pick_loop(WNREC* w) {
    int16_t key = 0;
    for (;;) {
        if (int chosen = button_key(key, &pick_bar, w)) return chosen;
        if (key == KEY_ESC) return 0;
        key = static_cast<int16_t>(read_key());
        if (key >= 'a' && key <= 'z') key = static_cast<int16_t>(key - ('a' - 'A'));
    }
}

}  // namespace

void msgline(const char* text, int x, int y, int width, uint16_t flags, uint8_t attr) {
    if (x == 0) x = con_wherex();
    if (y == 0) y = con_wherey();
    if (width == 0) width = vidstate.right - vidstate.left + 1;
    if (width > MSGLINE_MAX) width = MSGLINE_MAX;
    if (width <= 0) return;
    char field[MSGLINE_MAX + 1];
    std::memset(field, ' ', width);
    field[width] = '\0';
    int n = length(text);
    std::memcpy(field, text, n < width ? n : width);
    justify_by_flags(field, width, flags);
    vidputs(field, x, y, width, attr);
    con_gotoxy(x + width - trailing_blanks(field, width), y);
    if (flags & ML_BEEP) speaker_tone(BEEP_HZ, BEEP_MS);
    if (flags & ML_WAIT) wait_and_blank(x, y, width);
}

void msgbox(const char* text, uint8_t attr, const char* detail) {
    int width = length(CONTINUE_PROMPT);
    for (const char* line : {text, detail})
        if (line && length(line) > width) width = length(line);
    const int rows = detail ? 3 : 2;
    WNREC* w = wnopen2(width + 2, rows, FRAME_DOUBLE, WN_CENTRED, WN_SAVE, "");
    if (!w) return;
    msgline(text, 1, 1, 0, ML_CENTRE, attr);
    if (detail) msgline(detail, 1, 2, 0, ML_CENTRE, clrtab[CLR_DLG_TEXT]);
    msgline(CONTINUE_PROMPT, 1, rows, 0, ML_CENTRE | ML_WAIT, clrtab[CLR_DLG_TEXT]);
    wnclose(w, w->link);
}

int pickmenu(int count, int placement, const char* prompt, ...) {
    WNREC* before = wncurrent;
    if (count > PICK_MAX) count = PICK_MAX;
    pick_bar.count = static_cast<uint8_t>(count);
    int width = 3;
    va_list args;
    va_start(args, prompt);
    for (int i = 0; i < count; ++i) {
        pick_labels[i] = va_arg(args, const char*);
        pick_keys[i] = static_cast<int16_t>(va_arg(args, int));
        pick_cols[i] = 0;
        width += length(pick_labels[i]) + 3;
    }
    va_end(args);
    if (length(prompt) + 2 > width) width = length(prompt) + 2;
    WNREC* w = wnopen2(width, 4, FRAME_DOUBLE, placement, WN_SAVE, "");
    if (!w) return -1;
    vidcursor(0, CUR_KEEP);
    msgline(prompt, 1, 1, 0, ML_CENTRE, clrtab[CLR_ATTENTION]);
    show_buttons(&pick_bar, w);
    int result = pick_loop(w);
    wnclose(w, before);
    return result;
}

int askyesno(const char* prompt, int yesfirst, int cancel) {
    const char* yes = "  ~Yes  ";
    const char* no = "  ~No  ";
    // A question opens on its first answer, whatever a pick menu chose last;
    // the menus keep their own highlight.
    const uint8_t menus_current = pick_bar.current;
    pick_bar.current = 1;
    int result = yesfirst ? pickmenu(cancel ? 3 : 2, WN_CENTRED, prompt, yes, 'Y', no, 'N', " ~Cancel ", 'C')
                          : pickmenu(cancel ? 3 : 2, WN_CENTRED, prompt, no, 'N', yes, 'Y', " ~Cancel ", 'C');
    pick_bar.current = menus_current;
    lastkey = static_cast<int16_t>(result == 0 || result == 'C' ? KEY_ESC : result);
    return result == 'Y' ? 1 : 0;
}

void pickmenu_reset() { pick_bar.current = 1; }
