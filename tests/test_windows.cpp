#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/screen_fixture.h"
#include "testkit/alloc_hook.h"
#include "testkit/headless.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/lend.h"
#include "textwin/memory.h"
#include "textwin/reset.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

bool same(const Cell& a, const Cell& b) { return a.ch == b.ch && a.attr == b.attr; }

// Every cell different from its neighbours, so a misplaced restore shows.
void paint_screen() {
    Cell* mem = video_memory();
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c)
            mem[r * SCREEN_COLS + c] = {static_cast<uint8_t>('A' + (r * 7 + c) % 26),
                                        static_cast<uint8_t>(0x01 + r % 7)};
}

Cell at(const Cells& s, int col, int row) { return s[(row - 1) * SCREEN_COLS + col - 1]; }

int allocations_left;
void* limited_alloc(std::size_t bytes) { return allocations_left-- > 0 ? std::malloc(bytes) : nullptr; }

// In a child process that is about to end: the fatal screen's first rows.
void dump_fatal_screen() {
    std::fprintf(stderr, "screen[%s|%s|%s]\n", ScreenTest::row_text(1).c_str(), ScreenTest::row_text(2).c_str(),
                 ScreenTest::row_text(3).c_str());
}

class Windows : public ScreenTest {
protected:
    void TearDown() override {
        set_alloc_hook(nullptr);
        while (wnlist) wnclose(wnlist, nullptr);
    }

    static WNREC* open_saved(int l, int t, int r, int b, uint8_t attr, char fill) {
        WNREC* w = wnopen(l, t, r, b, WN_SAVE | 1, 0x1F, attr, nullptr);
        std::string row(r - l - 1, fill);
        for (int y = 1; y <= b - t - 1; ++y) vidputs(row.c_str(), 1, y, 0, attr);
        return w;
    }
    static HeadlessCursor cursor() { return headless_cursor(); }
};

TEST_F(Windows, DialogWindowWithShadowAndTitle) {
    shadows = 1;
    WNREC* w = wnopen2(20, 3, 2, 1, 1, "Title");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ((std::vector<int>{w->left, w->top, w->right, w->bottom}), (std::vector<int>{29, 10, 50, 14}));
    EXPECT_EQ(w->shadow, 1);
    std::string expected = R"(
╔═══════Title════════╗
║                    ║
║                    ║
║                    ║
╚════════════════════╝
)";
    std::string shown = "\n";
    for (int r = 10; r <= 14; ++r) shown += text(29, r, 22) + "\n";
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(attr(37, 10), clrtab[CLR_DLG_TITLE]);
    EXPECT_EQ(attr(29, 10), clrtab[CLR_DLG_FRAME]);
    for (int r = 11; r <= 13; ++r)
        for (int c = 30; c <= 49; ++c) ASSERT_EQ(attr(c, r), clrtab[CLR_DLG_TEXT]) << c << "," << r;
    for (int r = 11; r <= 15; ++r) EXPECT_EQ(attr(51, r), clrtab[CLR_SHADOW]) << r;
    for (int c = 30; c <= 51; ++c) EXPECT_EQ(attr(c, 15), clrtab[CLR_SHADOW]) << c;
    EXPECT_EQ(attr(29, 15), 0x07);
    EXPECT_EQ(wncurrent, w);
    EXPECT_EQ(con_wherex(), 1);
    EXPECT_EQ(con_wherey(), 1);
    EXPECT_EQ(cursor().col, 30);
    EXPECT_EQ(cursor().row, 11);
    wnclose(w, w);
    for (int c = 29; c <= 51; ++c) EXPECT_EQ(attr(c, 15), 0x07) << c;
}

TEST_F(Windows, DialogAtCursorNearCornerMovesUntilItsShadowFits) {
    shadows = 1;
    con_gotoxy(75, 24);
    WNREC* w = wnopen2(10, 2, 1, 0, 1, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ((std::vector<int>{w->left, w->top, w->right, w->bottom}), (std::vector<int>{68, 21, 79, 24}));
    EXPECT_EQ(ch(68, 21), 0xDA);
    EXPECT_EQ(ch(79, 24), 0xD9);
    EXPECT_EQ(attr(80, 25), clrtab[CLR_SHADOW]);
    wnclose(w, w);
}

struct PlaceCase {
    int placement;
    uint8_t kind;
    int left, top;
};

TEST_F(Windows, DialogPlacementTakesTheCursorOrTheCentre) {
    WNREC* parent = wnopen(5, 3, 40, 12, WN_SAVE | 2, 0x1F, 0x17, nullptr);  // inner 34 x 8 from (6, 4)
    // The cursor at (3, 5) of the parent is (8, 8) on the screen.
    const PlaceCase cases[] = {
        {0, WN_FREE, 8, 8}, {1, WN_FREE, 34, 10}, {2, WN_FREE, 8, 10}, {3, WN_FREE, 34, 8},
        {4, WN_CHILDWIN, 3, 5}, {5, WN_CHILDWIN, 11, 2}, {6, WN_CHILDWIN, 3, 2}, {7, WN_CHILDWIN, 11, 5},
    };
    for (const PlaceCase& p : cases) {
        SCOPED_TRACE(p.placement);
        con_gotoxy(3, 5);
        WNREC* w = wnopen2(10, 2, 1, p.placement, 1, nullptr);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->kind, p.kind);
        EXPECT_EQ(w->link, parent);
        EXPECT_EQ((std::vector<int>{w->left, w->top, w->right, w->bottom}),
                  (std::vector<int>{p.left, p.top, p.left + 11, p.top + 3}));
        wnclose(w, parent);
    }
    wnclose(parent, nullptr);
}

TEST_F(Windows, WindowWithoutSaveCannotSleepOrMove) {
    paint_screen();
    WNREC* w = wnopen(10, 5, 30, 10, 1, 0x1F, 0x17, nullptr);
    Cells opened = snapshot();
    EXPECT_EQ(wnsleep(w, nullptr), 0);
    EXPECT_EQ(w->awake, 1);
    EXPECT_EQ(wnlist, w);
    headless_push_key(KEY_LEFT);
    headless_push_key(KEY_UP);
    headless_push_key(KEY_ESC);
    EXPECT_EQ(wnmove(w), 0);
    EXPECT_EQ(w->left, 10);
    EXPECT_EQ(w->top, 5);
    EXPECT_EQ(differences(snapshot(), opened), 0);
    wnclose(w, nullptr);
    EXPECT_EQ(differences(snapshot(), opened), 0);
    EXPECT_EQ(wnlist, nullptr);
}

TEST_F(Windows, OpenAndCloseRestoresScreenCursorAndAttribute) {
    shadows = 1;
    paint_screen();
    con_gotoxy(12, 7);
    vidstate.attr = 0x1E;
    con_textattr(0x1E);
    vidcursor(0, CUR_KEEP);
    Cells before = snapshot();
    WNREC* w = wnopen(5, 3, 40, 12, WN_SAVE | 2, 0x1F, 0x17, "Saved");
    vidputs("inside", 1, 1, 0, 0x17);
    vidcursor(1, CUR_KEEP);
    EXPECT_GT(differences(snapshot(), before), 0);
    wnclose(w, w);
    EXPECT_EQ(differences(snapshot(), before), 0);
    EXPECT_EQ(wncurrent, nullptr);
    EXPECT_EQ(cursor().col, 12);
    EXPECT_EQ(cursor().row, 7);
    EXPECT_FALSE(cursor().visible);
    EXPECT_EQ(vidstate.attr, 0x1E);
    EXPECT_EQ(vidstate.cursor, 0);
    EXPECT_EQ(console_attr(), 0x1E);
}

TEST_F(Windows, SleepThenWakeElsewhereCarriesTheImageAndShadow) {
    shadows = 1;
    paint_screen();
    Cells before = snapshot();
    WNREC* w = open_saved(10, 5, 29, 9, 0x17, '#');
    Cells opened = snapshot();
    EXPECT_EQ(wnsleep(w, nullptr), 0);
    EXPECT_EQ(w->awake, 0);
    EXPECT_EQ(wnlist, nullptr);
    EXPECT_EQ(wncurrent, nullptr);
    EXPECT_EQ(differences(snapshot(), before), 0);
    EXPECT_EQ(wnawake(w, 5, 3), 0);
    EXPECT_EQ((std::vector<int>{w->left, w->top, w->right, w->bottom}), (std::vector<int>{5, 3, 24, 7}));
    EXPECT_EQ(wncurrent, w);
    EXPECT_EQ(wnlist, w);
    Cells woken = snapshot();
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        for (int c = 1; c <= SCREEN_COLS; ++c) {
            bool inside = c >= 5 && c <= 25 && r >= 3 && r <= 8;  // the shadow included
            Cell want = inside ? at(opened, c + 5, r + 2) : at(before, c, r);
            ASSERT_TRUE(same(at(woken, c, r), want)) << c << "," << r;
        }
    wnclose(w, w);
    EXPECT_EQ(differences(snapshot(), before), 0);
}

TEST_F(Windows, RaisingTheWindowBelowTheTopKeepsTheOthersInOrder) {
    Cells bare = snapshot();
    WNREC* a = open_saved(5, 3, 30, 12, 0x17, 'a');
    WNREC* c = open_saved(20, 8, 50, 18, 0x47, 'c');
    WNREC* d = open_saved(36, 2, 60, 11, 0x57, 'd');
    WNREC* b = open_saved(12, 5, 40, 15, 0x27, 'b');
    Cells expected = snapshot();
    for (WNREC* w : {b, d, c, a}) wnclose(w, nullptr);
    ASSERT_EQ(differences(snapshot(), bare), 0);

    a = open_saved(5, 3, 30, 12, 0x17, 'a');
    b = open_saved(12, 5, 40, 15, 0x27, 'b');
    c = open_saved(20, 8, 50, 18, 0x47, 'c');
    d = open_saved(36, 2, 60, 11, 0x57, 'd');
    EXPECT_EQ(wntop(b), 0);
    EXPECT_EQ(differences(snapshot(), expected), 0);
    EXPECT_EQ(wncurrent, b);
    ASSERT_EQ(wnlist, b);
    EXPECT_EQ(b->link, d);
    EXPECT_EQ(d->link, c);
    EXPECT_EQ(c->link, a);
    EXPECT_EQ(a->link, nullptr);
    std::string shown = "\n";
    for (int r = 2; r <= 18; ++r) shown += row_text(r).substr(4) + "\n";
    EXPECT_EQ(shown, R"(
                               ┌───────────────────────┐
┌────────────────────────┐     │ddddddddddddddddddddddd│
│aaaaaaaaaaaaaaaaaaaaaaaa│     │ddddddddddddddddddddddd│
│aaaaaa┌───────────────────────────┐ddddddddddddddddddd│
│aaaaaa│bbbbbbbbbbbbbbbbbbbbbbbbbbb│ddddddddddddddddddd│
│aaaaaa│bbbbbbbbbbbbbbbbbbbbbbbbbbb│ddddddddddddddddddd│
│aaaaaa│bbbbbbbbbbbbbbbbbbbbbbbbbbb│ddddddddddddddddddd│
│aaaaaa│bbbbbbbbbbbbbbbbbbbbbbbbbbb│ddddddddddddddddddd│
│aaaaaa│bbbbbbbbbbbbbbbbbbbbbbbbbbb│ddddddddddddddddddd│
│aaaaaa│bbbbbbbbbbbbbbbbbbbbbbbbbbb│───────────────────┘
└──────│bbbbbbbbbbbbbbbbbbbbbbbbbbb│ccccccccc│
       │bbbbbbbbbbbbbbbbbbbbbbbbbbb│ccccccccc│
       │bbbbbbbbbbbbbbbbbbbbbbbbbbb│ccccccccc│
       └───────────────────────────┘ccccccccc│
               │ccccccccccccccccccccccccccccc│
               │ccccccccccccccccccccccccccccc│
               └─────────────────────────────┘
)");
    for (WNREC* w : {b, d, c, a}) wnclose(w, nullptr);
    EXPECT_EQ(differences(snapshot(), bare), 0);
}

// The stack full: 26 windows open, the first one opened at the bottom.
std::vector<WNREC*> open_full_stack() {
    std::vector<WNREC*> windows;
    for (int i = 0; i < 26; ++i) windows.push_back(wnopen(1 + i, 1, 10 + i, 3, WN_SAVE, 0, 0x17, nullptr));
    return windows;
}

TEST_F(Windows, StackDepthRaisingThe26thWindowIsALogicError) {
    const std::vector<WNREC*> windows = open_full_stack();
    fatalon = 0;
    Cells before = snapshot();
    EXPECT_EQ(wntop(windows[0]), WN_LOGIC);
    EXPECT_EQ(wnlist, windows[25]);
    EXPECT_EQ(differences(snapshot(), before), 0);
    EXPECT_EQ(wntop(windows[1]), 0);
    EXPECT_EQ(wnlist, windows[1]);
    EXPECT_EQ(wnlist->link, windows[25]);
}

TEST_F(Windows, StackDepthRaisingThe26thWindowEndsTheProgram) {
    const std::vector<WNREC*> windows = open_full_stack();
    EXPECT_EXIT(wntop(windows[0]), testing::ExitedWithCode(255), "Fatal Error\\.\\.\\.wntop\nLogic Error");
}

TEST_F(Windows, CorruptRecordIsFatalEvenWithFatalonOff) {
    WNREC* w = wnopen(5, 5, 20, 10, WN_SAVE | 1, 0x1F, 0x17, nullptr);
    wnselect(nullptr);
    for (int bottom : {0, 26}) {
        SCOPED_TRACE(bottom);
        fatalon = 0;
        w->bottom = static_cast<uint8_t>(bottom);
        EXPECT_EXIT(
            {
                std::atexit(dump_fatal_screen);
                wnselect(w);
            },
            testing::ExitedWithCode(99), "screen\\[Fatal Error\\.\\.\\.Window Corrupt\\|Error Code = 99\\|\\]");
    }
    w->bottom = 10;
    wnclose(w, nullptr);
}

struct MoveCase {
    int left, top, right, bottom;
    std::vector<int> keys;
    int want_left, want_top;
};

TEST_F(Windows, ArrowKeysMoveInsideTheScreenAndEscStops) {
    shadows = 1;
    const MoveCase cases[] = {
        {2, 2, 11, 5, {KEY_UP, KEY_UP, KEY_LEFT, KEY_LEFT}, 1, 1},
        {70, 21, 79, 24, {KEY_RIGHT, KEY_DOWN}, 70, 21},
        {70, 20, 78, 23, {KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_UP}, 71, 20},
        {30, 10, 40, 12, {KEY_F2, 'x'}, 30, 10},
    };
    for (const MoveCase& m : cases) {
        SCOPED_TRACE(m.left);
        paint_screen();
        Cells before = snapshot();
        WNREC* w = open_saved(m.left, m.top, m.right, m.bottom, 0x17, '*');
        for (int key : m.keys) headless_push_key(key);
        headless_push_key(KEY_ESC);
        EXPECT_EQ(wnmove(w), 0);
        EXPECT_EQ(lastkey, KEY_ESC);
        EXPECT_EQ(w->left, m.want_left);
        EXPECT_EQ(w->top, m.want_top);
        EXPECT_EQ(w->right - w->left, m.right - m.left);
        EXPECT_EQ(wncurrent, w);
        EXPECT_EQ(ch(m.want_left, m.want_top), 0xDA);
        wnclose(w, nullptr);
        EXPECT_EQ(differences(snapshot(), before), 0);
    }
}

// While a move waits for its next key: the rows of the window's frame as
// the screen shows them, each time; the keys given one a wait.
std::vector<std::string> held_tops, held_bottoms;
std::vector<int> move_keys;
int held_top_row, held_bottom_row;
void record_and_press() {
    held_tops.push_back(ScreenTest::row_text(held_top_row));
    held_bottoms.push_back(ScreenTest::row_text(held_bottom_row));
    if (move_keys.empty()) return;
    headless_push_key(move_keys.front());
    move_keys.erase(move_keys.begin());
}

struct HeldCase {
    const char* name;
    int left, right;     // columns of the frame, rows 5 to 9
    uint16_t frame;
    const char* title;
    int end_key;
    const char* top, *bottom;   // while held, after one step right
};

TEST_F(Windows, AHeldWindowShowsItInItsFrameUntilTheMoveEnds) {
    const HeldCase cases[] = {
        {"double frame with a title", 10, 45, 2, "Title", KEY_ENTER,
         "          ┌──────────────Title───────────────┐",
         "          └ Move: arrows, Enter or Esc ends ─┘"},
        {"single frame", 10, 44, 1, nullptr, KEY_ESC,
         "          ╔═════════════════════════════════╗",
         "          ╚ Move: arrows, Enter or Esc ends ╝"},
        {"narrower than the keys", 10, 21, 2, nullptr, KEY_ESC,
         "          ┌──────────┐",
         "          └ Move: arr┘"},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        vidclear();
        const Cells before = snapshot();
        WNREC* w = wnopen(c.left, 5, c.right, 9, WN_SAVE | c.frame, 0x1F, 0x17, c.title);
        vidputs("inside", 1, 1, 0, 0x17);
        const Cells opened = snapshot();
        held_tops.clear();
        held_bottoms.clear();
        held_top_row = 5;
        held_bottom_row = 9;
        move_keys = {KEY_RIGHT, c.end_key};
        headless_on_starve(record_and_press);
        EXPECT_EQ(wnmove(w), 0);
        headless_on_starve(nullptr);
        EXPECT_EQ(lastkey, c.end_key);
        ASSERT_EQ(held_tops.size(), 2u);
        EXPECT_EQ(held_tops[1], c.top);
        EXPECT_EQ(held_bottoms[1], c.bottom);
        EXPECT_EQ(w->left, c.left + 1);
        // The move ended: the window's own look, one column on, and nothing
        // of the held look anywhere.
        const Cells after = snapshot();
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            for (int col = 1; col <= SCREEN_COLS; ++col) {
                const Cell want = col == 1 ? at(before, col, row) : at(opened, col - 1, row);
                ASSERT_TRUE(same(at(after, col, row), want)) << col << "," << row;
            }
        wnclose(w, nullptr);
        EXPECT_EQ(differences(snapshot(), before), 0);
    }
}

TEST_F(Windows, MovingACoveredWindowRaisesItFirst) {
    WNREC* low = open_saved(5, 3, 30, 12, 0x17, 'l');
    WNREC* high = open_saved(20, 8, 50, 18, 0x27, 'h');
    headless_push_key(KEY_ESC);
    EXPECT_EQ(wnmove(low), 0);
    EXPECT_EQ(wnlist, low);
    EXPECT_EQ(low->link, high);
    EXPECT_EQ(ch(25, 10), 'l');
    wnclose(low, nullptr);
    wnclose(high, nullptr);
}

TEST_F(Windows, ChildMovesOnlyInsideItsParent) {
    WNREC* parent = wnopen(5, 3, 40, 12, WN_SAVE | 2, 0x1F, 0x17, nullptr);
    WNREC* child = wnopen(1, 1, 5, 3, WN_CHILD | WN_SAVE | 1, 0x1F, 0x70, nullptr);
    for (int key : {KEY_UP, KEY_LEFT, KEY_RIGHT, KEY_DOWN}) headless_push_key(key);
    headless_push_key(KEY_ESC);
    EXPECT_EQ(wnmove(child), 0);
    EXPECT_EQ(child->left, 2);
    EXPECT_EQ(child->top, 2);
    EXPECT_EQ(ch(7, 5), 0xDA);
    EXPECT_EQ(ch(6, 4), 0x20);
    wnclose(child, parent);
    wnclose(parent, nullptr);
}

TEST_F(Windows, ChildWindowLiesInsideItsParentsInnerArea) {
    paint_screen();
    WNREC* parent = wnopen(5, 3, 40, 12, WN_SAVE | 2, 0x1F, 0x17, nullptr);
    vidclear();
    Cells parent_only = snapshot();
    WNREC* child = wnopen(2, 2, 10, 5, WN_CHILD | WN_SAVE | 1, 0x1F, 0x70, "c");
    EXPECT_EQ(child->kind, WN_CHILDWIN);
    EXPECT_EQ(child->left, 2);
    EXPECT_EQ(child->link, parent);
    EXPECT_EQ(ch(7, 5), 0xDA);
    EXPECT_EQ(ch(15, 8), 0xD9);
    EXPECT_EQ(ch(6, 5), ' ');
    EXPECT_EQ(ch(16, 8), ' ');
    EXPECT_EQ(wnlist, parent);
    EXPECT_EQ((std::vector<int>{vidstate.left, vidstate.top, vidstate.right, vidstate.bottom}),
              (std::vector<int>{8, 6, 14, 7}));
    wnclose(child, parent);
    EXPECT_EQ(wncurrent, parent);
    EXPECT_EQ(differences(snapshot(), parent_only), 0);
    wnclose(parent, nullptr);
}

TEST_F(Windows, TitleRedrawsTheFrameAndKeepsTheCurrentWindow) {
    WNREC* w = wnopen(10, 5, 30, 10, WN_SAVE | 1, 0x1F, 0x17, "Old");
    WNREC* other = wnopen(40, 5, 60, 10, WN_SAVE, 0, 0x17, nullptr);
    wntitle(w, "New", 0x4F, 0x2E, 1);
    EXPECT_EQ(text(10, 5, 21), "┌───────────────────┐");
    EXPECT_EQ(text(10, 10, 21), "└────────New────────┘");
    EXPECT_EQ(attr(10, 5), 0x4F);
    EXPECT_EQ(attr(19, 10), 0x2E);
    EXPECT_EQ(wncurrent, other);
    Cells titled = snapshot();
    wntitle(other, "None", 0x4F, 0x2E, 0);
    EXPECT_EQ(differences(snapshot(), titled), 0);
    wnclose(other, nullptr);
    wnclose(w, nullptr);
}

struct FatalCase {
    const char* name;
    int code;
    int status;
    const char* screen;
};

TEST_F(Windows, FatalScreenAndExitStatus) {
    const FatalCase cases[] = {
        {"wnopen", 1, 1, "screen\\[Fatal Error\\.\\.\\.wnopen\\|Out of Memory\\|\\]"},
        {"wntop", -1, 255, "screen\\[Fatal Error\\.\\.\\.wntop\\|Logic Error\\|\\]"},
        {"wnsleep", 0, 0, "screen\\[Fatal Error\\.\\.\\.wnsleep\\|\\|\\]"},
        {"wnawake", 7, 7, "screen\\[Fatal Error\\.\\.\\.wnawake\\|Error Code = 07\\|\\]"},
    };
    paint_screen();
    WNREC* w = wnopen(5, 3, 40, 12, WN_SAVE | 2, 0x1F, 0x17, nullptr);
    for (const FatalCase& f : cases) {
        SCOPED_TRACE(f.name);
        EXPECT_EXIT(
            {
                std::atexit(dump_fatal_screen);
                wnfatal(f.name, f.code);
            },
            testing::ExitedWithCode(f.status), f.screen);
    }
    wnclose(w, nullptr);
}

TEST_F(Windows, FatalScreenGoesToStandardErrorToo) {
    EXPECT_EXIT(wnfatal("wnopen", 1), testing::ExitedWithCode(1), "Fatal Error\\.\\.\\.wnopen\nOut of Memory\n");
}

TEST_F(Windows, FatalWhileOffReturnsTheCodeAndChangesNothing) {
    paint_screen();
    WNREC* w = wnopen(5, 3, 40, 12, WN_SAVE | 2, 0x1F, 0x17, nullptr);
    Cells before = snapshot();
    fatalon = 0;
    EXPECT_EQ(wnfatal("wnopen", 1), 1);
    EXPECT_EQ(wnfatal("wntop", -1), -1);
    EXPECT_EQ(differences(snapshot(), before), 0);
    EXPECT_EQ(wncurrent, w);
    wnclose(w, nullptr);
}

TEST_F(Windows, OutOfMemoryWhileFatalonIsOffChangesNothing) {
    fatalon = 0;
    paint_screen();
    WNREC* under = wnopen(2, 2, 20, 8, WN_SAVE | 1, 0x1F, 0x17, nullptr);
    Cells before = snapshot();
    set_alloc_hook(limited_alloc);
    for (int allowed : {0, 1}) {
        SCOPED_TRACE(allowed);
        allocations_left = allowed;
        EXPECT_EQ(wnopen(10, 5, 30, 10, WN_SAVE | 2, 0x1F, 0x17, "T"), nullptr);
        allocations_left = allowed;
        EXPECT_EQ(wnopen2(20, 3, 2, 1, 1, "T"), nullptr);
        EXPECT_EQ(differences(snapshot(), before), 0);
        EXPECT_EQ(wncurrent, under);
        EXPECT_EQ(wnlist, under);
    }
    allocations_left = 0;
    EXPECT_EQ(wnsleep(under, nullptr), WN_NOMEM);
    EXPECT_EQ(under->awake, 1);
    EXPECT_EQ(differences(snapshot(), before), 0);
    set_alloc_hook(nullptr);
    ASSERT_EQ(wnsleep(under, nullptr), 0);
    Cells asleep = snapshot();
    set_alloc_hook(limited_alloc);
    EXPECT_EQ(wnawake(under, 30, 10), WN_NOMEM);
    EXPECT_EQ(under->awake, 0);
    EXPECT_EQ(under->left, 2);
    EXPECT_EQ(differences(snapshot(), asleep), 0);
    set_alloc_hook(nullptr);
    wnclose(under, nullptr);
}

// An allocator a test or a fuzz run put in (one that fails) does not
// outlive the reset every case starts with.
TEST_F(Windows, TheResetPutsMallocBack) {
    allocations_left = 0;
    set_alloc_hook(limited_alloc);
    {
        Lend<uint8_t> fatal(fatalon, 0);
        EXPECT_EQ(wnopen(10, 5, 30, 10, WN_SAVE | 2, 0x1F, 0x17, "T"), nullptr);
    }
    headless_begin();
    textwin_reset();
    WNREC* w = wnopen(10, 5, 30, 10, WN_SAVE | 2, 0x1F, 0x17, "T");
    ASSERT_NE(w, nullptr);
    wnclose(w, nullptr);
}

TEST_F(Windows, OutOfMemoryWhileFatalonIsOnEndsTheProgram) {
    set_alloc_hook(limited_alloc);
    for (int allowed : {0, 1}) {
        SCOPED_TRACE(allowed);
        allocations_left = allowed;
        EXPECT_EXIT(
            {
                std::atexit(dump_fatal_screen);
                wnopen2(20, 3, 2, 1, 1, "T");
            },
            testing::ExitedWithCode(1), "screen\\[Fatal Error\\.\\.\\.wnopen\\|Out of Memory\\|\\]");
    }
}

struct Rect {
    int left, top, right, bottom;
};

int allocations_made;
void* counting_alloc(std::size_t bytes) {
    ++allocations_made;
    return std::malloc(bytes);
}

TEST_F(Windows, InvertedOrOffScreenRectangleIsALogicErrorBeforeAnyAllocation) {
    fatalon = 0;
    paint_screen();
    WNREC* parent = wnopen(20, 5, 60, 15, WN_SAVE | 2, 0x1F, 0x17, nullptr);   // inner area from (21, 6)
    Cells before = snapshot();
    const Rect refused[] = {{0, 1, 10, 5}, {1, 0, 10, 5}, {70, 1, 81, 5}, {1, 20, 10, 26},
                            {10, 5, 5, 8}, {10, 8, 20, 5}, {-5, -5, 300, 300}};
    set_alloc_hook(counting_alloc);
    allocations_made = 0;
    for (const Rect& r : refused) {
        SCOPED_TRACE(::testing::Message() << r.left << "," << r.top << "-" << r.right << "," << r.bottom);
        EXPECT_EQ(wnopen(r.left, r.top, r.right, r.bottom, WN_SAVE | 1, 0x1F, 0x17, nullptr), nullptr);
    }
    // A child inside the current window: on the screen only through its parent's place.
    EXPECT_EQ(wnopen(55, 2, 62, 4, WN_CHILD | WN_SAVE, 0x1F, 0x17, nullptr), nullptr);
    EXPECT_EQ(wnopen(2, 16, 8, 21, WN_CHILD | WN_SAVE, 0x1F, 0x17, nullptr), nullptr);
    EXPECT_EQ(allocations_made, 0);
    EXPECT_EQ(differences(snapshot(), before), 0);
    EXPECT_EQ(wncurrent, parent);
    WNREC* fits = wnopen(55, 2, 60, 4, WN_CHILD | WN_SAVE, 0x1F, 0x17, nullptr);
    EXPECT_NE(fits, nullptr);
    wnclose(fits, parent);
    set_alloc_hook(nullptr);
    wnclose(parent, nullptr);
    fatalon = 1;
    EXPECT_EXIT(wnopen(10, 5, 5, 8, 1, 0x1F, 0x17, nullptr), testing::ExitedWithCode(255),
                "Fatal Error\\.\\.\\.wnopen\nLogic Error");
}

struct OversizeCase {
    int width, height;
    bool shadow;
    Rect expected;
};

TEST_F(Windows, DialogTooLargeForTheScreenIsCutToIt) {
    const OversizeCase cases[] = {
        {200, 40, false, {1, 1, 80, 25}},
        {200, 40, true, {1, 1, 79, 24}},   // its shadow on the last column and row
        {79, 3, false, {1, 10, 80, 14}},
        {20, 24, false, {29, 1, 50, 25}},
    };
    for (const OversizeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " shadow " << c.shadow);
        shadows = c.shadow;
        WNREC* w = wnopen2(c.width, c.height, 2, 1, 1, "");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ((std::vector<int>{w->left, w->top, w->right, w->bottom}),
                  (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
        wnclose(w, nullptr);
    }
    shadows = 0;
    WNREC* parent = wnopen(20, 5, 60, 15, WN_SAVE | 2, 0x1F, 0x17, nullptr);   // inner 39 x 9
    con_gotoxy(30, 7);
    WNREC* child = wnopen2(60, 20, 1, 4, 1, "");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ((std::vector<int>{child->left, child->top, child->right, child->bottom}),
              (std::vector<int>{1, 1, 39, 9}));
    wnclose(child, parent);
    wnclose(parent, nullptr);
}

TEST_F(Windows, TitleLongerThanItsFrameIsCutAtTheFrame) {
    std::string title;
    for (int i = 0; i < 120; ++i) title += static_cast<char>('A' + i % 26);
    WNREC* w = wnopen2(20, 3, 2, 1, 1, title.c_str());   // columns 29 to 50
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(29, 10, 22), title.substr(0, 22));
    EXPECT_EQ(text(28, 10, 1), " ");
    EXPECT_EQ(text(51, 10, 1), " ");
    EXPECT_EQ(row_text(11), "                            ║                    ║");
    wntitle(w, title.c_str(), 0x1F, 0x1E, 1);
    EXPECT_EQ(text(29, 14, 22), title.substr(0, 22));
    EXPECT_EQ(text(51, 14, 1), " ");
    wnclose(w, nullptr);
}

}  // namespace

TEST_F(Windows, LendPutsTheValueBackOnEveryWayOut) {
    button_style = BUTTON_SHADOW;
    fatalon = 1;
    auto lend = [](bool leave_early) {
        Lend<uint8_t> style(button_style, 0);
        Lend<uint8_t> fatal(fatalon, 0);
        if (leave_early) return 1;
        return button_style + fatalon;
    };
    EXPECT_EQ(lend(false), 0);
    EXPECT_EQ(button_style, BUTTON_SHADOW);
    EXPECT_EQ(lend(true), 1);
    EXPECT_EQ(button_style, BUTTON_SHADOW);
    EXPECT_EQ(fatalon, 1);
}
