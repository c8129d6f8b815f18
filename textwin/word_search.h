// Looking for a word in what the screen shows: the prompt that asks for it
// ("/" and a field on one row), the match of a word in a row of cells,
// capitals and small letters alike, and the colour a word found shows in.
// Both programs' readers of long texts search with them.
#pragma once
#include <cstdint>

inline constexpr int SEARCH_WORD_MAX = 72;   // characters the prompt takes

// "/" at column left of row, then a field of width cells (at most
// SEARCH_WORD_MAX) to type the word into, in attr. true when Enter ended
// it, with word (SEARCH_WORD_MAX + 1 bytes) holding what was typed,
// trailing blanks dropped; false for Esc or Ctrl-C (lastkey says which),
// or Backspace with nothing before the cursor. Absolute screen cells; the caller puts the row back.
bool ask_search_word(int left, int row, int width, uint8_t attr, char* word);

// The first column from `from` to `to` (1-based) where the cells show
// word, capitals and small letters alike; 0 if none.
int find_word(const uint8_t* cells, int count, int from, int to, const char* word);

// The colour a word found shows in, for the adapter and the colour scheme:
// bright yellow on black, which the colour table holds nowhere, so no
// other text looks like it; in the high-contrast scheme bright green,
// which stays above 4.5:1 on black where a terminal of 8 colours shows
// bright yellow as brown; reverse video on a monochrome display.
uint8_t found_word_colour();
