// The reader's message row: the bottom line of the viewer's frame, where
// the search prompt and "Not found" show, over the frame, until the row is
// put back.
#pragma once

#include "platform/platform.h"
#include "textwin/windows.h"
#include "textwin/word_search.h"

struct MessageRow {
    WNREC* window = nullptr;    // the viewer's window, framed
    bool covered = false;       // the frame is under a text
    Cell frame[SCREEN_COLS];    // the row as the frame drew it
};

// Shows text at the start of the row until message_clear.
void message_show(MessageRow* row, const char* text);
// Puts the frame back where a text covered it.
void message_clear(MessageRow* row);

// "/" and a field on the row to type a word into: true when Enter ended it,
// with word (SEARCH_WORD_MAX + 1 bytes) holding what was typed, trailing
// blanks dropped; false for Esc, or Backspace with nothing before the
// cursor. The row stays covered until message_clear.
bool message_prompt(MessageRow* row, char* word);
