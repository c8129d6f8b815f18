// The in-memory backend: tests feed input and read the screen back. It is
// the tests' and the fuzz targets' (the testkit library), not the programs'.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HeadlessCursor {
    int col, row;      // absolute, 1-based
    bool visible;
    uint16_t shape;    // start line << 8 | end line
};

// Makes the headless backend current with a fresh blank screen, empty input
// and the given display: colour or monochrome, with or without a mouse. The
// whole emulated machine starts afresh (screen, console, keyboard, key
// decoder, mouse driver), Ctrl-C has no break hook, and the window
// library's allocator is malloc (alloc_hook.h).
void headless_begin(bool colour = true, bool mouse = true);
// The headless backend (platform/backend.h), current after headless_begin.
struct Backend;
Backend* headless_backend();

// Pushed input waits in one queue, in order, and arrives over time: keys
// ahead of any mouse event arrive with the next poll; a mouse event arrives
// only while the program waits, one per wait, and the program gets one more
// poll to see it before the keys behind it arrive.
void headless_push_key(int code);                   // a library key code
void headless_push_keys(std::string_view text);     // characters as keys
void headless_push_bytes(std::string_view bytes);   // raw terminal input
void headless_push_mouse(int col, int row, int buttons);  // absolute cell

std::string headless_row(int row);        // UTF-8 text of one row (1-based)
std::string headless_screen();            // all rows, '\n' after each
uint8_t headless_char(int col, int row);  // code page 437 byte
uint8_t headless_attr(int col, int row);
HeadlessCursor headless_cursor();
int headless_bells();                     // speaker tones so far
int headless_repaints();                  // platform_repaint calls so far
// The argument list of the last platform_run_program that found its
// program (empty if none); headless runs nothing and answers status 0.
std::vector<std::string> headless_last_program();

// The rows screen_rows_shown() reports, as on a terminal of that many rows
// (25 until a test sets it).
void headless_set_rows_shown(int rows);

// Called each time the program sends the screen out (the test reads what
// the user would see at that moment); null for none.
void headless_on_present(void (*hook)());

// What happens when the program waits for input and none is left:
// by default the test aborts with a message instead of hanging.
void headless_on_starve(void (*hook)());
