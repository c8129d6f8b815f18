// The progress box: a line of text over a bar that fills as work goes on.
#pragma once

struct WNREC;

// With a text: opens the centred progress box with that text and an empty
// bar. Without (null): fills the current box's bar up to percent. Returns
// the box's window, which the caller closes.
WNREC* wnprogress(int percent, const char* text);

// Program start: no box open.
void progress_reset();
