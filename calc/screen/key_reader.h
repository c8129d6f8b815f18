// The calculator's key reader, which every part of the library reads keys
// through while the calculator runs.
#pragma once

// Waits for a key or a mouse event (held-button codes included) without
// spinning. F1 runs the help reader over the whole screen and gives
// KEY_NONE, which ends the field being edited and answers no question.
int get_key();

// Program start: no held button given out.
void key_reader_reset();
