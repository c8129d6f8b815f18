// The calculator's one screen: its window, the loan or savings entry form
// with its key legends and results, the main loop, and the key reader that
// every part of the library reads keys through.
#pragma once

#include "textwin/forms.h"
#include "textwin/windows.h"

// Runs the calculator in loan mode ('L') or savings mode (any other letter,
// stored as 'A') until the user leaves with Esc or Alt-X; the window is
// closed and the screen under it restored then. The mode's start values come
// from the working record as it stands (the start-up has filled the page
// length; every other text is set here).
void run_calculator(int mode);

// The calculator window while run_calculator runs, else null.
extern WNREC* calc_window;

// The calculator's key reader: waits for a key or a mouse event (held-button
// codes included) without spinning. F1 runs the help reader over the whole
// screen and gives 0, which ends the field being edited.
int get_key();

// Validate callback of the entry form and the print set-up form: refuses the
// choice field (type word 0x210) unless it holds one of the mode's two
// letters; everything is accepted when the key that left it is Esc.
int check_type_field(int index, FieldSet* set);
