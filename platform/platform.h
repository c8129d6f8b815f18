// The machine as the library sees it: a cell screen with the services a PC
// video BIOS gave, a text console drawn into that screen, the keyboard, the
// mouse driver, the speaker and the clock. Everything here works the same on
// the terminal backend and the headless one; only backends touch a terminal.
//
// The platform is the only code that calls the operating system. Its
// conventions, in every header of this folder:
// - An operation that can fail returns int: 0, or the positive errno value
//   saying why; what it gives back comes through out-parameters, and a
//   message for the user, where there is one, through a std::string& why.
// - A question (is it ready, was it found, did the size change) answers
//   bool; a count or a value that may be missing says so with its value
//   (-1 for none), as documented beside it; an enum only where there are
//   more than two outcomes (PrinterStatus).
// - A backend is a handle: null when there is none.
// - command_line.h alone returns exit statuses, for main to return.
// Each piece of state belongs to the one file that keeps it; a backend that
// starts over (the tests' headless one) starts the whole emulated machine
// afresh with the resets of machine.h.
#pragma once
#include <sys/types.h>

#include <cstdint>

struct Cell {
    uint8_t ch;    // code page 437
    uint8_t attr;  // PC text attribute
};

constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;

// The exit status after a user break, as shells expect of a program that
// Ctrl-C ended.
constexpr int USER_BREAK_STATUS = 130;

// ---- Lifecycle (backend.cpp) ----
// The first call that needs the terminal picks the backend: the one a test
// made current (its headless backend), else the terminal. Without a
// terminal the program can use, it says why on standard error ("AMORTA:
// needs a terminal: ...") and ends with status 1.
// Sends the screen to the terminal (only what changed). Called by the layer
// itself before any wait; callers may call it to show output early.
void platform_present();
// Forgets what the terminal is thought to show and draws the whole screen
// on it again, now: for a terminal something else wrote to (Ctrl-L).
void platform_repaint();
// Restores the terminal (modes, cursor, main screen). Idempotent; every
// way out of the program calls it.
void platform_shutdown();
// Draws nothing more: restores the terminal, then writes message and a line
// end (when message is not null, the program's last screen, which shows it,
// did not stay on the terminal, and no program of ours that ran this one
// will paint over it) where the user sees it after the program, the
// controlling terminal or else standard error, and ends the program with
// status.
[[noreturn]] void platform_exit(int status, const char* message);
// Ctrl-C: called from the main flow (never inside the signal handler) the
// next time input is polled. Without a hook Ctrl-C ends the program cleanly.
// Returns the hook it replaces, so a caller can put it back.
using BreakHook = void (*)();
BreakHook platform_set_break_hook(BreakHook hook);
// A Ctrl-C not acted on yet is acted on now, as the next look at the input
// would: for work that reads no input for a while (loading a file).
void platform_check_break();
// How many rows of the screen the terminal shows at once: 25, or 24 or 23
// on a terminal of that many rows (23 on fewer: the size notice is up),
// where one or two rows are left out of view. A page of a report on the
// screen holds at most one row less, with its prompt on the last row, so
// that all of it is seen.
int screen_rows_shown();

// ---- Video memory and BIOS video services (screen_buffer.cpp) ----
// SCREEN_ROWS x SCREEN_COLS cells, row-major: absolute 1-based (c, r) is
// video_memory()[(r - 1) * SCREEN_COLS + c - 1]. Written directly.
Cell* video_memory();
inline bool on_screen(int col, int row) {
    return col >= 1 && col <= SCREEN_COLS && row >= 1 && row <= SCREEN_ROWS;
}
// The cell at absolute (col, row), which must be on the screen.
inline Cell& screen_cell(int col, int row) { return video_memory()[(row - 1) * SCREEN_COLS + col - 1]; }
void bios_set_mode(int mode);                  // 3 colour, 7 mono: clears, cursor home
uint16_t bios_cursor_shape();                  // start line << 8 | end line
void bios_set_cursor_shape(uint16_t shape);    // start bit 5 (0x20) hides the cursor
void bios_cursor_pos(int* col, int* row);      // absolute, 1-based
void bios_set_cursor_pos(int col, int row);
Cell bios_read_cell();                         // the cell under the cursor
// Scrolls the absolute rectangle up by lines (0 = blank it); new lines blank in attr.
void bios_scroll_up(int left, int top, int right, int bottom, int lines, uint8_t attr);
uint16_t bios_equipment();                     // bits 4-5 both set: 80x25 monochrome
uint16_t bios_ega_info(uint16_t bx);           // BX after the EGA information call

// ---- Text console (console.cpp) ----
// A console window with its own cursor (the BIOS cursor, window-relative),
// attribute, wrap at the right edge and scroll at the bottom.
void con_window(int left, int top, int right, int bottom);   // absolute, inclusive
void con_gotoxy(int x, int y);                              // window-relative
int con_wherex();
int con_wherey();
void con_textattr(uint8_t attr);
void con_putch(int ch);                  // CR, LF, BS and BEL as a PC console does
void con_write(const char* text, int n); // n characters through con_putch
void con_clrscr();                       // window blank in the attribute, cursor (1, 1)
void con_gettext(int left, int top, int right, int bottom, Cell* buf);        // absolute
void con_puttext(int left, int top, int right, int bottom, const Cell* buf);  // absolute
void con_textmode(int mode);
void con_set_rows(int rows);

// ---- Keyboard (keyboard.cpp) ----
// Keys arrive as PC key words: scan code << 8 | character (character 0 for
// extended keys), queued in arrival order.
bool kb_ready();               // console input status; never waits
uint16_t kb_bios_read();       // waits for a key word
int kb_dos_getch();            // waits; extended keys come as 0 then the scan code
void kb_push(uint16_t word);   // backends queue decoded keys here
// A character that may be an Alt key through the meta bit: a terminal that
// sends Alt by setting a key's eighth bit, in a UTF-8 stream, sends Alt-M as
// U+00ED ("í", 'm' | 0x80), the character a user may also have typed. Queued
// with both readings: word the character (0 when the PC has none for it),
// alt the Alt key's word. kb_bios_read and kb_dos_getch give the character,
// or the Alt key when there is no character; kb_take gives both.
void kb_push_meta(uint16_t word, uint16_t alt);
// Takes the next key without waiting: false when none is there. *alt is
// the Alt key word the key also reads as (kb_push_meta), else 0; *word may
// then be 0.
bool kb_take(uint16_t* word, uint16_t* alt);
// Library key code (1-255 character, 256 + scan extended) to a key word.
uint16_t key_word(int code);
// Blocks until input may be there or ms pass (ms < 0: no limit); presents
// the screen first.
// Pollers call this when a poll found nothing, so waiting never spins.
void wait_input(int ms);

// ---- Mouse driver (mouse.cpp) ----
// Coordinates in driver units: 8 per cell, x 0-639, y 0-199.
int mouse_reset();                               // buttons, 0 without a mouse
void mouse_show();
void mouse_hide();
int mouse_status(int* x, int* y);                // bits: 1 left, 2 right, 4 middle
int mouse_release(int button, int* x, int* y);   // button 0 left, 1 right, 2 middle;
                                                 // releases since the last query
// Backends report events here: absolute 1-based cell, buttons held now.
void mouse_event(int col, int row, int buttons);
// The wheel: backends report each notch turned over the screen (-1 up,
// away from the user; 1 down); mouse_wheel_turns gives the sum of the
// notches since the last call, or since the reset.
void mouse_wheel_event(int notches);
int mouse_wheel_turns();

// ---- Child programs (backend.cpp; the starting and waiting in child.cpp) ----
// Runs a program directly, without a shell: argv[0] is its path (looked up
// as platform_find_program does, program_path.h), the list ends with null.
// caller_variable, when not null, names the environment variable the child
// finds set to this process's id, whatever it held: how a program of ours
// learns who runs it.
// The terminal is handed over to it and taken back with a full repaint;
// when it stops (Ctrl-Z) this program stops after it, and a fatal signal to
// this program ends it first. 0 with *status its exit status (128 + the signal that
// ended it), else the errno value saying why it did not start: ENOENT when
// there is no such program, the terminal then left untouched.
int platform_run_program(const char* const* argv, const char* caller_variable, int* status);
// The program of ours that runs this one, as its environment told the
// program (0 for none); called before platform_init. When it is this
// process's parent, this program ends with it (from the terminal's start
// on), and platform_exit leaves its message unsaid: the caller's screen
// comes back over it.
void platform_set_caller(pid_t pid);

// ---- Speaker and clock (backend.cpp) ----
void speaker_tone(int hz, int ms);               // the terminal bell
void system_date(int* year, int* month, int* day);  // local date
