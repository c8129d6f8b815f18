#include "textwin/critical_error.h"

#include "platform/platform.h"
#include "textwin/dialogs.h"
#include "textwin/forms.h"
#include "textwin/help_place.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/window_cells.h"
#include "textwin/windows.h"

namespace {

// The error code is the index. The null entry at 10 holds a place, so that "Read Fault Error"
// stays at 11 and "General Failure Error" at 12.
const char* const MESSAGES[] = {
    "Write Protected Disk", "Unknown Unit",     "Drive not Ready",    "Unknown Command",
    "CRC Error",            "Drive-request Error", "Seek Error",      "Unknown Media Type",
    "Sector Not Found",     "Out of Paper",     nullptr,              "Read Fault Error",
    "General Failure Error",
};
constexpr int MESSAGE_COUNT = sizeof MESSAGES / sizeof MESSAGES[0];

constexpr const char* ABORT_TEXT = "Program Aborted.";

// The box: its frame, its inner area and the cells it saves (with the shadow).
constexpr int BOX_LEFT = 20, BOX_TOP = 10, BOX_RIGHT = 60, BOX_BOTTOM = 15;
constexpr int SAVE_RIGHT = 61, SAVE_BOTTOM = 16;
constexpr int SAVE_CELLS = (SAVE_RIGHT - BOX_LEFT + 1) * (SAVE_BOTTOM - BOX_TOP + 1);
Cell save_area[SAVE_CELLS];

constexpr int16_t KEYS[] = {'A', 'R', 'I', 'C'};
// Columns and rows count from the corner of the screen, not of the box. Their nonzero first
// entries keep show_buttons from placing the buttons itself.
uint8_t cols[] = {22, 31, 40, 50};
uint8_t rows[] = {13, 13, 13, 13};
const char* const LABELS[] = {" ~Abort ", " ~Retry ", " ~Ignore ", " ~Cancel "};
ButtonBar bar = {4, 1, 3, KEYS, cols, rows, LABELS, nullptr};

void draw_box(const char* text) {
    con_gettext(BOX_LEFT, BOX_TOP, SAVE_RIGHT, SAVE_BOTTOM, save_area);
    vidbox(BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM, FRAME_DOUBLE, clrtab[CLR_CRITICAL]);
    vidshadow(BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM);
    // The inner area serves the clearing and the centred message. Selecting the screen further
    // down ends it, as the buttons need screen coordinates.
    set_area(BOX_LEFT + 1, BOX_TOP + 1, BOX_RIGHT - 1, BOX_BOTTOM - 1);
    vidstate.attr = clrtab[CLR_DLG_TEXT];
    vidclear();
    msgline(text, 1, 1, 0, ML_CENTRE, clrtab[CLR_ERROR]);
    vidstate.cursor = CUR_INVALID;
    wnselect(nullptr);
    show_buttons(&bar, nullptr);
    // Selecting the screen brought the screen's own cursor back.
    vidcursor(0, CUR_KEEP);
}

// The cursor as the box found it: shown or not, its shape and its place.
struct CursorState {
    uint8_t state;
    uint16_t shape;
    int col, row;
};

CursorState cursor_now() {
    CursorState c{vidstate.cursor, bios_cursor_shape(), 1, 1};
    bios_cursor_pos(&c.col, &c.row);
    return c;
}

void put_cursor_back(const CursorState& c) {
    bios_set_cursor_shape(c.shape);
    bios_set_cursor_pos(c.col, c.row);
    vidstate.cursor = c.state;
}

// Keys straight from the keyboard and the mouse (kbwait): the program's own
// key reader might open other screens over the box. A held button is waited
// out: only a click chooses. Esc, and Ctrl-C where it comes as a key (while
// a report is written), answer Cancel, as they cancel the report behind.
// F1 runs the program's help for the box, which comes back as it was.
int16_t wait_for_answer() {
    HelpPlace place(HELP_PLACE_CRITICAL_ERROR);
    for (;;) {
        int16_t key = static_cast<int16_t>(kbwait());
        if (key == KEY_ESC || key == KEY_CTRL_C) return 'C';
        if (key == KEY_F1) {
            if (HelpRunner help = help_runner()) help();
            continue;
        }
        if (button_key(key, &bar, nullptr)) return key;
    }
}

[[noreturn]] void abort_program() {
    vidstate.attr = clrtab[CLR_NORMAL];
    vidclear();
    vidputs(ABORT_TEXT, 1, 2, 0, clrtab[CLR_NORMAL]);
    vidcursor(1, CUR_KEEP);
    vidflush();
    platform_exit(CRIT_ABORT_STATUS, ABORT_TEXT);
}

}  // namespace

const char* criterr_message(int code, unsigned devinfo) {
    if (code == CRIT_WRITE_FAULT) return devinfo & CRIT_NOT_DISK ? "Printer Error" : "Disk Write Error";
    if (code < 0 || code >= MESSAGE_COUNT) code = CRIT_GENERAL_FAILURE;
    return MESSAGES[code];
}

int criterr(int errcode, unsigned devinfo) {
    if (lastkey == KEY_ESC) return CRIT_FAIL;
    const CursorState cursor = cursor_now();
    WNREC* before = wncurrent;
    {
        MouseHide hide;
        vidstate.cursor = CUR_INVALID;
        wnselect(nullptr);
        draw_box(criterr_message(errcode, devinfo));
    }
    const int16_t answer = wait_for_answer();
    {
        MouseHide hide;
        con_puttext(BOX_LEFT, BOX_TOP, SAVE_RIGHT, SAVE_BOTTOM, save_area);
        if (answer == 'A') abort_program();
        vidstate.cursor = CUR_INVALID;
        wnselect(before);
        put_cursor_back(cursor);
    }
    // The box leaves the terminal now: the caller may wait a long time
    // before it reads a key again.
    vidflush();
    if (answer == 'R') return CRIT_RETRY;
    if (answer == 'I') return CRIT_IGNORE;
    lastkey = KEY_ESC;
    return CRIT_FAIL;
}

void criterr_reset() { bar.current = 1; }
