// One stream of key codes from the keyboard and the mouse: characters as
// themselves, extended keys as 256 + scan code, mouse buttons as 994-999.
#pragma once
#include <cstdint>

enum : int16_t {
    // No key: none is waiting (kbpoll, mspoll), or the program's key reader
    // acted on the input itself (set_key_reader); it ends a field being
    // edited and answers no question.
    KEY_NONE = 0,
    KEY_CTRL_A = 1, KEY_CTRL_C = 3, KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_CTRL_L = 12, KEY_ENTER = 13,
    KEY_CTRL_Y = 25, KEY_ESC = 27,
    KEY_SHIFT_TAB = 271, KEY_ALT_X = 301, KEY_ALT_M = 306,
    KEY_F1 = 315, KEY_F2 = 316, KEY_F3 = 317, KEY_F4 = 318, KEY_F5 = 319,
    KEY_F6 = 320, KEY_F7 = 321, KEY_F8 = 322, KEY_F9 = 323, KEY_F10 = 324,
    KEY_HOME = 327, KEY_UP = 328, KEY_PGUP = 329, KEY_LEFT = 331,
    KEY_RIGHT = 333, KEY_END = 335, KEY_DOWN = 336, KEY_PGDN = 337,
    KEY_INS = 338, KEY_DEL = 339,
    KEY_CTRL_LEFT = 371, KEY_CTRL_RIGHT = 372, KEY_CTRL_END = 373,
    KEY_CTRL_PGDN = 374, KEY_CTRL_HOME = 375, KEY_CTRL_PGUP = 388,
    KEY_WHEEL_UP = 990, KEY_WHEEL_DOWN = 991,
    KEY_MOUSE_RIGHT_HELD = 994, KEY_MOUSE_MIDDLE_HELD = 995,
    KEY_MOUSE_LEFT_HELD = 996, KEY_MOUSE_RIGHT = 997,
    KEY_MOUSE_MIDDLE = 998, KEY_MOUSE_LEFT = 999
};
// Alt + letter is 256 + the letter key's scan code; Alt + 1..9, 0 are 376-385.
inline constexpr int KEY_ALT_FIRST = 272, KEY_ALT_LAST = 306;
inline constexpr int KEY_ALT_DIGIT_FIRST = 376, KEY_ALT_DIGIT_LAST = 385;

extern int16_t lastkey;
extern uint8_t msactive;
extern uint8_t mscol, msrow;

// The next key, without waiting (kbpoll, KEY_NONE for none) or waiting (kbread).
// Ctrl-L is no key: it repaints the whole terminal (platform_repaint)
// wherever a key is read.
int kbpoll();
int kbread();
// kbpoll as a field that takes letters reads (read_text_key); *alt, when
// not null, the Alt key the character read is everywhere else, or 0.
int kbpoll_text(int* alt = nullptr);
// A held-button code of mspoll (994 to 996), not a click.
inline bool held_code(int code) { return code >= KEY_MOUSE_RIGHT_HELD && code <= KEY_MOUSE_LEFT_HELD; }
int kbwait();
// kbwait that also gives the mouse wheel's notches, one KEY_WHEEL_UP or
// KEY_WHEEL_DOWN each: for a program that binds the wheel.
// Everywhere else the wheel does nothing.
int kbwait_wheel();
int kbletter(int code);
// Sends the screen out and sleeps until input, a signal or a timer the
// platform set may have changed what kbpoll and mspoll answer. Pollers call
// it when both gave nothing, so waiting never spins.
void input_idle();
// Operations of msfunc: reset (the number of buttons, 0 without a mouse),
// show and hide the pointer, the position and the MS_ button bits held, and
// each button's release count since its last query.
inline constexpr int MS_RESET = 0, MS_SHOW = 1, MS_HIDE = 2, MS_STATUS = 3;
inline constexpr int MS_LEFT_RELEASES = 8, MS_MIDDLE_RELEASES = 9, MS_RIGHT_RELEASES = 10;
inline constexpr int MS_LEFT = 1, MS_RIGHT = 2, MS_MIDDLE = 4;
int msfunc(int op);
int mspoll();

// While one lives, mspoll gives the mouse wheel's notches too, one
// KEY_WHEEL_UP or KEY_WHEEL_DOWN each, ahead of the buttons: for a place
// that binds the wheel and reads its keys through the program's key
// reader (read_key). They nest.
struct WheelKeys {
    WheelKeys();
    ~WheelKeys();
    WheelKeys(const WheelKeys&) = delete;
    WheelKeys& operator=(const WheelKeys&) = delete;
};

// century, year in the century, month, day; overwritten by each call.
const uint8_t* today();

// The program's wait-for-key, used by the library's dialogs and forms:
// kbwait unless the program sets a reader of its own, which may act on a
// key itself and give KEY_NONE for it.
using KeyReader = int (*)();
void set_key_reader(KeyReader reader);
int read_key();
// read_key for a field that takes letters (a text field). A character that
// a terminal sending Alt through the meta bit also sends for Alt with a
// letter or digit ("í" for Alt-M, kb_push_meta) is that character
// here, and the Alt key everywhere else: numeric fields, menus, boxes,
// moving a window, and whatever a program reads with read_key.
int read_text_key();

// Brackets screen output so the mouse pointer is hidden while cells change;
// brackets nest. Construct one around every write to the screen.
struct MouseHide {
    MouseHide();
    ~MouseHide();
    MouseHide(const MouseHide&) = delete;
    MouseHide& operator=(const MouseHide&) = delete;
};

// Start-of-program state: no mouse, lastkey 0, kbwait as the key reader.
void input_reset();
