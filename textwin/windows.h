// Overlapping text windows with frames, titles, drop shadows and save-under.
// A handle is a WNREC pointer; the null handle is the bare screen. The
// current window's inner area is the drawing area of the video routines.
//
// The window library's conventions, in every header of this folder:
// - A routine that can fail returns int: 0 on success, 1 (or the code it
//   names, such as WN_NOMEM) on failure; one that opens something returns
//   its handle, null when it did not open; pickmenu gives -1 when its
//   window did not open. The library's own fatal conditions go to wnfatal,
//   unless fatalon is off around the call; each is reported once, where it
//   happens, and a routine that calls another passes that one's failure
//   on as it came.
// - A question (does it fit, is it held) answers bool; the user's answer
//   comes back as the key or the letter chosen, and is left in lastkey.
// - The library-wide state (vidstate, clrtab, wncurrent, wnlist, lastkey,
//   the mouse state, button_style) belongs to the file that
//   defines it, and textwin_reset (reset.h) gives all of it its start value.
#pragma once
#include <cstdint>

#include "platform/platform.h"

// Window kinds.
inline constexpr uint8_t WN_TOPLEVEL = 0;  // screen coordinates, on wnlist while awake
inline constexpr uint8_t WN_CHILDWIN = 1;  // relative to the parent's inner area
inline constexpr uint8_t WN_FREE = 2;      // screen coordinates, never on wnlist

// Flags of wnopen; the low byte is the frame type.
inline constexpr uint16_t WN_SAVE = 0x100;
inline constexpr uint16_t WN_CHILD = 0x200;
inline constexpr uint16_t WN_POPUP = 0x400;

// Fatal error codes.
inline constexpr int WN_LOGIC = -1;
inline constexpr int WN_NOMEM = 1;
inline constexpr int WN_CORRUPT = 99;

struct WNREC {
    uint8_t kind;
    uint8_t left, top, right, bottom;  // outer rectangle, frame included
    uint8_t curcol, currow;            // cursor within the inner area
    uint8_t curstate;
    uint16_t curshape;
    uint8_t attr;
    uint8_t frame;   // 0 none, 1 single, 2 double, else a character
    uint8_t awake;
    uint8_t shadow;
    WNREC* link;     // next down the stack, the parent, or the window current at open
    Cell* buffer;    // (width + shadow) x (height + shadow) cells, row by row
};

// The bare screen's output state, kept while a window is current.
struct WNSCREEN {
    uint8_t row, col, attr, curstate;
    uint16_t curshape;
};

extern WNREC* wnlist;      // topmost awake top-level window
extern WNREC* wncurrent;   // null: the bare screen
extern WNSCREEN wnscreen;
extern uint8_t fatalon;    // 0: wnfatal returns its code instead of ending

WNREC* wnopen(int left, int top, int right, int bottom, uint16_t flags,
              uint8_t frameattr, uint8_t attr, const char* title);
// A window without a frame; the others are vidbox's FRAME_ types.
inline constexpr int WN_NOFRAME = 0;
// Placements of wnopen2: the top-left corner at the console cursor, centred
// on the screen, at the cursor's column (centred down), at its row (centred
// across). WN_INSIDE added places a child inside the current window.
inline constexpr int WN_AT_CURSOR = 0, WN_CENTRED = 1, WN_AT_COLUMN = 2, WN_AT_ROW = 3, WN_INSIDE = 4;

// save: WN_SAVE (any non-zero value) saves what the window covers.
WNREC* wnopen2(int width, int height, int frame, int placement, int save, const char* title);
void wnselect(WNREC* w);
// The bare screen made current while it lives, for writing at absolute
// cells; then the window that was current and the cursor put back.
struct BareScreen {
    BareScreen();
    ~BareScreen();
    BareScreen(const BareScreen&) = delete;
    BareScreen& operator=(const BareScreen&) = delete;

  private:
    WNREC* before;
    uint8_t cursor;
};
void wnclose(WNREC* w, WNREC* next);
int wnsleep(WNREC* w, WNREC* next);
int wnawake(WNREC* w, int left, int top);
int wntop(WNREC* w);
// Moves w with the arrow keys until Enter or Esc (left in lastkey), inside
// its parent or the screen. Meanwhile a framed window that can move shows
// it is held: its frame's lines in the other weight (double single, single
// double) and MOVE_HINT on its bottom edge; its own look comes back when
// the move ends.
int wnmove(WNREC* w);
inline constexpr const char* MOVE_HINT = " Move: arrows, Enter or Esc ends ";
void wntitle(WNREC* w, const char* title, uint8_t frameattr, uint8_t titleattr, int bottom);
// Ends the program with code as exit status after the fatal-error screen,
// unless fatalon is 0: then returns code and changes nothing.
int wnfatal(const char* name, int code);

// Start-of-program state: no windows, bare screen current, fatalon 1. Does
// not free windows still open.
void wnreset();
