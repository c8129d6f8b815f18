// The screen layer: the video state, the colour table and the drawing
// primitives. Every place is relative to the current area (the current
// window's inner area, or the whole screen).
#pragma once
#include <cstdint>

#include "platform/platform.h"

inline constexpr uint8_t CUR_INVALID = 99;

inline constexpr int CUR_KEEP = 0;
inline constexpr int CUR_NORMAL = -1;
inline constexpr int CUR_INSERT = -2;
inline constexpr int CUR_BLOCK = -3;

struct VIDSTATE {
    uint8_t cursor;   // 0 hidden, 1 shown, CUR_INVALID: not trusted
    uint8_t block;    // the user prefers block cursors
    uint8_t rows, cols;
    uint8_t top, bottom, left, right;  // the current area, absolute, inclusive
    uint8_t attr;
};

extern VIDSTATE vidstate;
extern uint16_t vidshape;    // kept cursor shape: start line << 8 | end line
extern uint8_t vidtype;      // one of the ADAPTER_ types
inline constexpr uint8_t ADAPTER_CGA = 3, ADAPTER_EGA = 4, ADAPTER_MONO = 7;
extern uint16_t vidmethod;   // one of the VID_ output methods
extern uint8_t shadows;
extern uint8_t relief;
extern const uint8_t frametab[2][8];

// Colour table entries. Those without a name are drawn with by no part and
// keep their place in the table; so are the spare ones, which a program
// may set to start values of its own.
enum : int {
    CLR_NORMAL = 0, CLR_CRITICAL = 1, CLR_FIELD_EDIT = 5, CLR_SPARE_6 = 6,
    CLR_ERROR = 7, CLR_PROMPT = 8, CLR_DLG_TEXT = 9, CLR_DLG_FRAME = 10,
    CLR_DLG_TITLE = 11, CLR_DLG_ACCENT = 12, CLR_SPARE_14 = 14,
    CLR_ATTENTION = 17, CLR_BUTTON = 26,
    CLR_BUTTON_FOCUS = 29, CLR_BUTTON_HOT = 30, CLR_BUTTON_FOCUS_HOT = 31,
    CLR_BUTTON_SHADOW = 32, CLR_PROGRESS = 42, CLR_RELIEF_LIGHT = 43,
    CLR_RELIEF_DARK = 44, CLR_SHADOW = 45, CLR_HELP_TEXT = 46,
    CLR_HELP_FRAME = 47, CLR_HELP_ALT = 50, CLR_HELP_ALT_FOCUS = 51,
    CLR_COUNT = 52
};
extern uint8_t clrtab[CLR_COUNT];
// Every entry of clrtab back to its start value (vidreset does it too).
void clrtab_reset();

// Output methods of vidinit: through the console (the second writes video
// memory itself, against snow), or straight into video memory. Negative:
// the same method, the video mode left as it is.
inline constexpr int VID_CONSOLE = 0, VID_CONSOLE_DIRECT = 1, VID_DIRECT = 2;
// Adapter flags of vidinit: detect the adapter; on a monochrome display put
// the monochrome colours into clrtab.
inline constexpr int VID_DETECT = 8, VID_MONO_COLOURS = 16;
// Frame types of vidbox, which are also the line kinds of vidline.
inline constexpr int FRAME_SINGLE = 1, FRAME_DOUBLE = 2;
// Directions of vidline.
inline constexpr int LINE_LEFT = 0, LINE_RIGHT = 1, LINE_UP = 2, LINE_DOWN = 3;
// vidputs's row argument: row + k * VID_MORE_ROWS writes k + 1 rows, from
// row on.
inline constexpr int VID_MORE_ROWS = 256;

void vidinit(int method, int adapter);
void vidcursor(int on, int shape);
void vidputc(int ch, int x, int y, uint8_t attr);
int vidgetc(uint8_t* attr_out);
void vidputs(const char* text, int x, int y, int n, uint8_t attr);
void vidputhot(const char* text, int x, int y, uint8_t attr, uint8_t hotattr);
void vidline(int x, int y, int n, int dir, int kind, uint8_t attr);
void vidbox(int x1, int y1, int x2, int y2, int type, uint8_t attr);
void vidshadow(int x1, int y1, int x2, int y2);
void vidclear();
void vidfill(int ch, uint8_t attr);
void padfield(char* buf, char ch, int len);
// Writes n bytes at the cursor through the console in the current
// attribute, the way a program's standard output reaches the screen: CR and
// LF move the cursor, text wraps at the right edge of the current area and
// scrolls it at the bottom.
void vidwrite(const char* text, int n);
// Sends what changed on the screen to the terminal now, for output that
// must show while the program works (busy texts); waits for input do it too.
void vidflush();

// Start-of-program state of this layer (the values before vidinit), for
// tests and for programs that start over.
void vidreset();
