// Putting windows to sleep and waking them, raising a window to the top of
// the stack, moving a window with the arrow keys, and redrawing a frame.
#include <cstring>

#include "textwin/input.h"
#include "textwin/memory.h"
#include "textwin/video.h"
#include "textwin/window_cells.h"
#include "textwin/window_checks.h"
#include "textwin/windows.h"

namespace {

// A window under 24 others can be raised; with 25 above it the array is full and wntop reports a
// Logic Error.
constexpr int STACK_REACH = 25;   // wntop looks this far down the stack

// Swaps the cells of r on the screen with buf through a scratch buffer;
// 1 when there is no memory for it.
int swap_with_screen(const CellRect& r, Cell* buf) {
    int n = rect_cells(r);
    Cell* scratch = static_cast<Cell*>(mem_alloc(n * sizeof(Cell)));
    if (!scratch) return 1;
    // The old contents of buf are set aside first, since screen_to_cells writes over them.
    std::memcpy(scratch, buf, n * sizeof(Cell));
    screen_to_cells(r, buf);
    cells_to_screen(r, scratch);
    mem_free(scratch);
    return 0;
}

// The callers have already switched to the parent's area, so if wnfatal returns (fatalon 0) the
// window that was current is selected again.
int fatal_back(const char* name, int code, WNREC* before) {
    int result = wnfatal(name, code);
    wnselect(before);
    return result;
}

}  // namespace

// Afterwards the buffer holds the window's own picture and the screen shows what lay beneath,
// until wnawake swaps them back. The picture is read from the screen, so w must not be covered. A
// window without a buffer stays awake, and the result is still 0.
int wnsleep(WNREC* w, WNREC* next) {
    check_window(w, "wnsleep");
    if (!w || !w->buffer || !w->awake) return 0;
    WNREC* before = wncurrent;
    select_parent_area(w);
    if (swap_with_screen(cell_rect(w), w->buffer) != 0) return fatal_back("wnsleep", WN_NOMEM, before);
    if (w->kind == WN_TOPLEVEL) unlink_window(w);
    w->awake = 0;
    // CUR_INVALID keeps wnselect from storing the present output state in the parent's record or
    // in wnscreen.
    vidstate.cursor = CUR_INVALID;
    wnselect(next == w ? nullptr : next);
    return 0;
}

int wnawake(WNREC* w, int left, int top) {
    check_window(w, "wnawake");
    if (!w || w->awake) return 0;
    WNREC* before = wncurrent;
    select_parent_area(w);
    // The new place is worked out on a copy, so w is unchanged if memory runs out. A left or top
    // of 0 keeps the old value; otherwise the size is kept: columns 5 to 14 with left 8 become 8
    // to 17.
    WNREC moved = *w;
    if (left) {
        moved.right = static_cast<uint8_t>(w->right + left - w->left);
        moved.left = static_cast<uint8_t>(left);
    }
    if (top) {
        moved.bottom = static_cast<uint8_t>(w->bottom + top - w->top);
        moved.top = static_cast<uint8_t>(top);
    }
    CellRect r = cell_rect(&moved);
    int n = rect_cells(r);
    Cell* image = static_cast<Cell*>(mem_alloc(n * sizeof(Cell)));
    if (!image) return fatal_back("wnawake", WN_NOMEM, before);
    w->left = moved.left;
    w->top = moved.top;
    w->right = moved.right;
    w->bottom = moved.bottom;
    w->awake = 1;
    std::memcpy(image, w->buffer, n * sizeof(Cell));
    // The buffer now takes the cells at the new place, which the next sleep or close has to put
    // back.
    screen_to_cells(r, w->buffer);
    cells_to_screen(r, image);
    mem_free(image);
    if (w->kind == WN_TOPLEVEL) {
        w->link = wnlist;
        wnlist = w;
    }
    vidstate.cursor = CUR_INVALID;
    wnselect(w);
    return 0;
}

int wntop(WNREC* w) {
    check_window(w, "wntop");
    if (!w || !w->awake || w->kind != WN_TOPLEVEL) return wnfatal("wntop", WN_LOGIC);
    if (w == wnlist) {
        wnselect(w);
        return 0;
    }
    WNREC* above[STACK_REACH];
    int n = 0;
    for (WNREC* p = wnlist; p && p != w && n < STACK_REACH; p = p->link) above[n++] = p;
    WNREC* at = wnlist;
    for (int i = 0; i < n; ++i) at = at->link;
    if (at != w || n >= STACK_REACH) return wnfatal("wntop", WN_LOGIC);
    // wnsleep and wnawake report their own failures.
    for (int i = 0; i < n; ++i)
        if (int code = wnsleep(above[i], nullptr)) return code;
    if (int code = wnsleep(w, nullptr)) return code;
    for (int i = n - 1; i >= 0; --i)
        if (int code = wnawake(above[i], 0, 0)) return code;
    return wnawake(w, 0, 0);
}

namespace {

// The rectangle a window may move in: its parent's inner area or the screen.
CellRect move_limit(WNREC* w) {
    if (w->kind != WN_CHILDWIN) return {1, 1, vidstate.cols, vidstate.rows};
    WNREC* before = wncurrent;
    wnselect(w->link);
    CellRect limit = {vidstate.left, vidstate.top, vidstate.right, vidstate.bottom};
    wnselect(before);
    return limit;
}

// One arrow key's step of the outer rectangle, kept inside the limit.
void step(CellRect& r, const CellRect& limit, int key) {
    int dx = 0, dy = 0;
    if (key == KEY_UP && r.top > limit.top) dy = -1;
    if (key == KEY_DOWN && r.bottom < limit.bottom) dy = 1;
    if (key == KEY_LEFT && r.left > limit.left) dx = -1;
    if (key == KEY_RIGHT && r.right < limit.right) dx = 1;
    r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// A frame's line character in the other weight: double lines single, single
// lines double; anything else (a title) as it is.
uint8_t other_weight(uint8_t ch) {
    static constexpr uint8_t pairs[][2] = {
        {0xC9, 0xDA}, {0xBB, 0xBF}, {0xC8, 0xC0}, {0xBC, 0xD9}, {0xCD, 0xC4}, {0xBA, 0xB3},
        {0xCC, 0xC3}, {0xB9, 0xB4}, {0xCB, 0xC2}, {0xCA, 0xC1}, {0xCE, 0xC5},
    };
    for (const auto& p : pairs) {
        if (ch == p[0]) return p[1];
        if (ch == p[1]) return p[0];
    }
    return ch;
}

// The look of a framed window while it is held for moving: its frame's
// lines in the other weight and what the keys do on its bottom edge, cut
// to fit between the corners. The window's own cells are kept in saved
// (those of frame, as a rectangle), to go back when the move ends.
void show_held(const CellRect& frame, Cell* saved) {
    screen_to_cells(frame, saved);
    const int width = frame.right - frame.left + 1, height = frame.bottom - frame.top + 1;
    const int n = rect_cells(frame);
    Cell* held = static_cast<Cell*>(mem_alloc(n * sizeof(Cell)));
    if (!held) return;   // the move goes on in the window's own look
    std::memcpy(held, saved, n * sizeof(Cell));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (y == 0 || y == height - 1 || x == 0 || x == width - 1)
                held[y * width + x].ch = other_weight(held[y * width + x].ch);
    const int room = width - 2;
    int len = static_cast<int>(std::strlen(MOVE_HINT));
    if (len > room) len = room;
    Cell* edge = held + (height - 1) * width + 1 + (room - len) / 2;
    for (int i = 0; i < len; ++i) edge[i].ch = static_cast<uint8_t>(MOVE_HINT[i]);
    cells_to_screen(frame, held);
    mem_free(held);
}

// The frame's rectangle (no shadow) of a window whose outer rectangle with
// its shadow is r.
CellRect frame_of(const WNREC* w, const CellRect& r) {
    return {r.left, r.top, r.right - w->shadow, r.bottom - w->shadow};
}

}  // namespace

int wnmove(WNREC* w) {
    if (!w) return wnfatal("wnmove", WN_LOGIC);
    check_window(w, "wnmove");
    CellRect limit = move_limit(w);
    // wntop, wnsleep and wnawake report their own failures.
    if (w->kind == WN_TOPLEVEL && w != wnlist)
        if (int code = wntop(w)) return code;
    wnselect(w);
    int inset = w->frame ? 1 : 0;
    CellRect r = {vidstate.left - inset, vidstate.top - inset, vidstate.right + inset + w->shadow,
                  vidstate.bottom + inset + w->shadow};
    // A window that can move and has a frame shows it is held.
    Cell* saved = nullptr;
    if (w->frame && w->buffer) {
        saved = static_cast<Cell*>(mem_alloc(rect_cells(frame_of(w, r)) * sizeof(Cell)));
        if (saved) show_held(frame_of(w, r), saved);
    }
    for (;;) {
        lastkey = static_cast<int16_t>(read_key());
        if (lastkey == KEY_ESC || lastkey == KEY_ENTER) break;
        step(r, limit, lastkey);
        if (int code = wnsleep(w, nullptr)) return code;
        if (int code = wnawake(w, r.left - limit.left + 1, r.top - limit.top + 1)) return code;
    }
    if (saved) {
        cells_to_screen(frame_of(w, r), saved);
        mem_free(saved);
        vidstate.cursor = CUR_INVALID;
    }
    return 0;
}

void wntitle(WNREC* w, const char* title, uint8_t frameattr, uint8_t titleattr, int bottom) {
    check_window(w, "wntitle");
    if (!w || !w->frame) return;
    WNREC* before = wncurrent;
    wnselect(w);
    CellRect r = {vidstate.left - 1, vidstate.top - 1, vidstate.right + 1, vidstate.bottom + 1};
    // The frame lies outside w's inner area, so it is drawn in screen coordinates with the bare
    // screen current.
    wnselect(nullptr);
    vidbox(r.left, r.top, r.right, r.bottom, w->frame, frameattr);
    put_title(title, r.left, r.right, bottom ? r.bottom : r.top, titleattr);
    vidstate.cursor = CUR_INVALID;
    wnselect(before);
}
