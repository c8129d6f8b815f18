// Terminal input bytes to PC keys and mouse events, through one table of
// sequences, each entry naming the terminal that sends it.
#pragma once
#include <cstddef>

// Decodes bytes: each complete key goes to kb_push, each mouse report to
// mouse_event. Returns how many bytes were used. An incomplete sequence at
// the end is left for the next call unless final is true (the escape delay
// has passed), when what is there is taken as typed (a lone ESC is Esc).
size_t decode_input(const unsigned char* bytes, size_t n, bool final);

// Terminal cell of screen column 1, row 1 (the centring offset), so mouse
// reports land on screen cells. 1, 1 by default.
void decode_set_origin(int col, int row);
