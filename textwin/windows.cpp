// The window manager: records, the window stack, selecting, opening and
// closing windows, and the fatal-error screen.
#include "textwin/windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textwin/input.h"
#include "textwin/memory.h"
#include "textwin/numtext.h"
#include "textwin/video.h"
#include "textwin/window_cells.h"
#include "textwin/window_checks.h"

WNREC* wnlist;
WNREC* wncurrent;
namespace {
constexpr WNSCREEN SCREEN_START = {1, 1, 0x07, 1, 0};
}  // namespace

WNSCREEN wnscreen = SCREEN_START;
uint8_t fatalon = 1;

namespace {

// The rectangle is stored as bytes; callers keep it on the screen.
uint8_t byte(int v) { return static_cast<uint8_t>(v); }

void save_output_state() {
    if (vidstate.cursor >= CUR_INVALID) return;
    uint8_t col = byte(con_wherex()), row = byte(con_wherey());
    if (wncurrent) {
        wncurrent->curcol = col;
        wncurrent->currow = row;
        wncurrent->attr = vidstate.attr;
        wncurrent->curstate = vidstate.cursor;
        wncurrent->curshape = vidshape;
    } else {
        wnscreen = {row, col, vidstate.attr, vidstate.cursor, vidshape};
    }
}

bool record_on_screen(const WNREC* w) {
    return w->top >= 1 && w->top <= vidstate.rows && w->bottom >= 1 && w->bottom <= vidstate.rows &&
           w->left >= 1 && w->left <= vidstate.cols && w->right >= 1 && w->right <= vidstate.cols;
}

void free_window(WNREC* w) {
    window_freed(w);
    mem_free(w->buffer);
    mem_free(w);
}

WNREC* new_record(int left, int top, int right, int bottom, uint16_t flags, uint8_t attr) {
    WNREC* w = static_cast<WNREC*>(mem_alloc(sizeof(WNREC)));
    if (!w) return nullptr;
    w->kind = (flags & WN_POPUP) ? WN_FREE : (flags & WN_CHILD) ? WN_CHILDWIN : WN_TOPLEVEL;
    w->left = byte(left);
    w->top = byte(top);
    w->right = byte(right);
    w->bottom = byte(bottom);
    w->curcol = w->currow = 1;
    w->curstate = vidstate.cursor;
    w->curshape = vidshape;
    w->attr = attr;
    w->frame = byte(flags & 0xFF);
    w->awake = 1;
    w->shadow = (w->frame && shadows) ? 1 : 0;
    w->link = w->kind == WN_TOPLEVEL ? wnlist : wncurrent;
    w->buffer = nullptr;
    window_opened(w);
    return w;
}

// A rectangle the right way round that lies on the screen (a child's made
// absolute through the current area) with its corner at 1, 1 or beyond.
bool placeable(int left, int top, int right, int bottom, uint16_t flags) {
    bool child = (flags & WN_CHILD) && !(flags & WN_POPUP);
    int dx = child ? vidstate.left - 1 : 0, dy = child ? vidstate.top - 1 : 0;
    return left >= 1 && top >= 1 && left <= right && top <= bottom && right + dx <= vidstate.cols &&
           bottom + dy <= vidstate.rows;
}

void set_attr(uint8_t attr) {
    vidstate.attr = attr;
    con_textattr(attr);
}

}  // namespace

void set_area(int left, int top, int right, int bottom) {
    vidstate.left = byte(left);
    vidstate.top = byte(top);
    vidstate.right = byte(right);
    vidstate.bottom = byte(bottom);
    con_window(left, top, right, bottom);
}

void select_parent_area(const WNREC* w) { wnselect(w->kind == WN_CHILDWIN ? w->link : nullptr); }

CellRect cell_rect(const WNREC* w) {
    return {vidstate.left + w->left - 1, vidstate.top + w->top - 1,
            vidstate.left + w->right + w->shadow - 1, vidstate.top + w->bottom + w->shadow - 1};
}

int rect_cells(const CellRect& r) { return (r.right - r.left + 1) * (r.bottom - r.top + 1); }

void screen_to_cells(const CellRect& r, Cell* buf) {
    MouseHide hide;
    con_gettext(r.left, r.top, r.right, r.bottom, buf);
}

void cells_to_screen(const CellRect& r, const Cell* buf) {
    MouseHide hide;
    con_puttext(r.left, r.top, r.right, r.bottom, buf);
}

void put_title(const char* title, int left, int right, int row, uint8_t attr) {
    if (!title || !*title) return;
    int width = right - left + 1;
    int len = static_cast<int>(std::strlen(title));
    if (len > width) len = width;
    vidputs(title, left + (width - len) / 2, row, len, attr);
}

void unlink_window(WNREC* w) {
    for (WNREC** p = &wnlist; *p; p = &(*p)->link) {
        if (*p == w) {
            *p = w->link;
            return;
        }
    }
}

void wnselect(WNREC* w) {
    check_window(w, "wnselect");
    save_output_state();
    if (!w) {
        set_area(1, 1, vidstate.cols, vidstate.rows);
        vidcursor(wnscreen.curstate, wnscreen.curshape);
        set_attr(wnscreen.attr);
        con_gotoxy(wnscreen.col, wnscreen.row);
        wncurrent = nullptr;
        return;
    }
    if (!record_on_screen(w)) {
        fatalon = 1;
        wnfatal("Window Corrupt", WN_CORRUPT);
        return;
    }
    if (w->kind == WN_CHILDWIN) {
        vidstate.cursor = CUR_INVALID;
        wnselect(w->link);
    } else {
        set_area(1, 1, vidstate.cols, vidstate.rows);
    }
    int inset = w->frame ? 1 : 0;
    set_area(vidstate.left + w->left + inset - 1, vidstate.top + w->top + inset - 1,
             vidstate.left + w->right - inset - 1, vidstate.top + w->bottom - inset - 1);
    set_attr(w->attr);
    con_gotoxy(w->curcol, w->currow);
    vidcursor(w->curstate, w->curshape);
    wncurrent = w;
}

BareScreen::BareScreen() : before(wncurrent) {
    wnselect(nullptr);
    cursor = vidstate.cursor;
}

BareScreen::~BareScreen() {
    vidcursor(cursor == 1, CUR_KEEP);
    wnselect(before);
}

WNREC* wnopen(int left, int top, int right, int bottom, uint16_t flags, uint8_t frameattr,
              uint8_t attr, const char* title) {
    WNREC* before = wncurrent;
    if (!placeable(left, top, right, bottom, flags)) {
        wnfatal("wnopen", WN_LOGIC);
        return nullptr;
    }
    WNREC* w = new_record(left, top, right, bottom, flags, attr);
    if (!w) {
        wnfatal("wnopen", WN_NOMEM);
        return nullptr;
    }
    if (w->kind == WN_CHILDWIN) {
        left += vidstate.left - 1;
        top += vidstate.top - 1;
        right += vidstate.left - 1;
        bottom += vidstate.top - 1;
    }
    wnselect(nullptr);
    if (flags & WN_SAVE) {
        CellRect r = {left, top, right + w->shadow, bottom + w->shadow};
        w->buffer = static_cast<Cell*>(mem_alloc(rect_cells(r) * sizeof(Cell)));
        if (!w->buffer) {
            free_window(w);
            wnfatal("wnopen", WN_NOMEM);
            wnselect(before);
            return nullptr;
        }
        screen_to_cells(r, w->buffer);
    }
    if (w->frame) {
        vidbox(left, top, right, bottom, w->frame, frameattr);
        if (w->shadow) vidshadow(left, top, right, bottom);
    }
    set_attr(attr);
    put_title(title, left, right, top, attr);
    vidstate.cursor = CUR_INVALID;
    wnselect(w);
    if (w->kind == WN_TOPLEVEL) wnlist = w;
    return w;
}

namespace {

int centred(int area, int size) { return area / 2 - size / 2; }

}  // namespace

WNREC* wnopen2(int width, int height, int frame, int placement, int save, const char* title) {
    WNREC* before = wncurrent;
    bool child = placement >= WN_INSIDE;
    uint16_t flags = static_cast<uint16_t>((child ? WN_CHILD : WN_POPUP) | (frame & 0xFF) | (save ? WN_SAVE : 0));
    int col = con_wherex(), row = con_wherey();
    if (!child) {
        col += vidstate.left - 1;
        row += vidstate.top - 1;
        wnselect(nullptr);
    }
    if (frame) {
        width += 2;
        height += 2;
    }
    // The area is the screen, or a child's parent: what does not fit it is cut.
    const int across = vidstate.right - vidstate.left + 1, down = vidstate.bottom - vidstate.top + 1;
    const int extra = (frame && shadows) ? 1 : 0;
    width = std::min(width, across - extra);
    height = std::min(height, down - extra);
    int code = placement & (WN_INSIDE - 1);
    if (code != WN_AT_CURSOR && code != WN_AT_COLUMN) col = centred(across, width);
    if (code != WN_AT_CURSOR && code != WN_AT_ROW) row = centred(down, height);
    if (col < 1) col = 1;
    if (row < 1) row = 1;
    int right = col + width - 1 + extra, bottom = row + height - 1 + extra;
    for (; right > across; --right) --col;
    for (; bottom > down; --bottom) --row;
    wnselect(before);
    WNREC* w = wnopen(col, row, right - extra, bottom - extra, flags, clrtab[CLR_DLG_FRAME],
                      clrtab[CLR_DLG_TITLE], title);
    if (!w) return nullptr;   // wnopen reported it
    set_attr(clrtab[CLR_DLG_TEXT]);
    vidclear();
    return w;
}

namespace {

void close_window(WNREC* w, WNREC* next) {
    if (w->awake) {
        if (w->buffer) {
            select_parent_area(w);
            CellRect r = cell_rect(w);
            cells_to_screen(r, w->buffer);
        }
        if (w->kind == WN_TOPLEVEL) unlink_window(w);
        wnselect(next == w ? nullptr : next);
    }
    if (wncurrent == w) {
        vidstate.cursor = CUR_INVALID;
        wnselect(nullptr);
    }
    free_window(w);
}

}  // namespace

void wnclose(WNREC* w, WNREC* next) {
    if (!w) return;
    check_close(w);
    check_window(next, "wnclose");
    close_window(w, next);
}

namespace {

void fatal_line(const char* lead, const char* rest, int row) {
    uint8_t attr = clrtab[CLR_ERROR];
    int len = static_cast<int>(std::strlen(lead));
    if (len) vidputs(lead, 1, row, len, attr);
    if (*rest) vidputs(rest, len + 1, row, 0, attr);
}

}  // namespace

int wnfatal(const char* name, int code) {
    if (!fatalon) return code;
    static bool ending = false;
    std::fflush(nullptr);
    // A corrupt record is not closed: its rectangle no longer fits its buffer.
    if (!ending && wncurrent && record_on_screen(wncurrent)) {
        ending = true;
        close_window(wncurrent, nullptr);
    }
    if (wncurrent) wnselect(nullptr);
    if (msactive) msfunc(MS_HIDE);
    vidclear();
    vidcursor(1, CUR_KEEP);
    const char* second = "";
    const char* number = "";
    if (code == WN_LOGIC) second = "Logic Error";
    else if (code == WN_NOMEM) second = "Out of Memory";
    else if (code != 0) {
        second = "Error Code = ";
        number = format_long(code, 2, 0);
    }
    fatal_line("Fatal Error...", name, 1);
    fatal_line(second, number, 2);
    platform_present();
    platform_shutdown();
    std::fprintf(stderr, "Fatal Error...%s\n", name);
    if (*second) std::fprintf(stderr, "%s%s\n", second, number);
    std::exit(code & 0xFF);
}

void wnreset() {
    windows_forgotten();
    wnlist = nullptr;
    wncurrent = nullptr;
    wnscreen = SCREEN_START;
    fatalon = 1;
}
