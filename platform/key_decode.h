// Terminal input bytes to PC keys and mouse events, through one table of
// sequences, each entry naming the terminal that sends it.
#pragma once
#include <cstddef>

#include "platform/screen_view.h"

// Decodes bytes: each complete key goes to kb_push, each mouse report to
// mouse_event. Returns how many bytes were used. An incomplete sequence at
// the end is left for the next call unless final is true (the escape delay
// has passed), when what is there is taken as typed (a lone ESC is Esc).
size_t decode_input(const unsigned char* bytes, size_t n, bool final);

// Where the screen is: the terminal cell of the first row's column 1 (the
// centring offset; 1, 1 by default) and the screen rows left out of the
// terminal's rows (none by default, screen_view.h), so mouse reports land on the
// screen cells the user sees; shown false while the terminal shows
// something else (the size notice), when keys and mouse reports are dropped
// (all but Ctrl-L, which draws the notice again).
void decode_set_screen(int col, int row, bool shown, ScreenRows hidden_rows = 0);

// Terminal set-up. lookup gives a terminal description's string for a
// capability name (kf1, kcuu1, ...) or null; those sequences join the table,
// ahead of the built-in ones. Sequences of one byte are not taken.
void decode_add_terminfo(const char* (*lookup)(const char* capname));
// Bytes from 0x80 up: UTF-8 characters (true, the default) or Alt through
// the meta bit (false, for terminals that are not UTF-8). In UTF-8 the
// characters that are a letter or digit with the meta bit set (U+00B0 to
// U+00B9, U+00C1 to U+00DA, U+00E1 to U+00FA) are queued with both
// readings (kb_push_meta): the character, and Alt with that key.
void decode_set_utf8(bool on);
// Back to the start: built-in table only, UTF-8, no buttons held, the
// screen shown at 1, 1.
void decode_reset();
