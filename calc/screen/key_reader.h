// The calculator's key reader, which every part of the library reads keys
// through while the calculator runs.
#pragma once

// Waits for a key or a mouse event (held-button codes included) without
// spinning. F1 runs the help reader over the whole screen and gives
// KEY_NONE, which ends the field being edited and answers no question.
int get_key();

// F7 on the entry screen (its help place): opens the chart over it, and
// the field being edited goes on as it was; without an opener (before a
// compute, after Reset or DATA IN ERROR) F7 beeps. Either way get_key
// waits on for the next key. Elsewhere F7 is a key like any other.
using ChartOpener = void (*)();
void set_chart_opener(ChartOpener open);

// Program start: no held button given out, no chart.
void key_reader_reset();
