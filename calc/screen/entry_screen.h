// The calculator's one screen: its window, the loan or savings entry form
// with its key legends and results, and the main loop.
#pragma once

// Runs the calculator in loan mode ('L') or savings mode (any other letter,
// stored as 'A') until the user leaves with Esc or Alt-X; the window is
// closed and the screen under it restored then. The mode's start values come
// from the working record as it stands (the start-up has filled the page
// length; every other text is set here).
void run_calculator(int mode);

// Program start: no calculator window, the prompt not shown yet.
void entry_screen_reset();

