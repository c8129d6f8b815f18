// The calculator's start-of-program state in one call.
#pragma once

// Everything the calculator keeps from one use to the next, back to its
// start value: the working record, the installed settings as the program
// image holds them, the help command, the print path (the print job, what
// an open destination keeps, the printer's job and held device, the
// dialog's place and check, the schedule engine's hooks and working
// fields), the entry screen (its window and
// prompt, the legends' places, the form's place, the key reader's held
// button) and the busy text. The window library has its own reset
// (textwin_reset); a test or a fuzz run calls both before it starts the
// calculator's parts.
void calc_reset();
