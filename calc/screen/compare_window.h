// F9 on the entry screen: the first F9 after a compute holds that loan (or
// savings plan) as A, its terms and results as the compute left them; the
// user changes the values and computes B; F9 then shows A and B side by
// side with B - A, and for loans a refinance of A by B; F7 there draws
// both balances on one chart. F10 lets A go.
#pragma once

#include "textwin/windows.h"

// What the bottom edge of the calculator window says while A is held.
inline constexpr const char* HELD_MARK = " A held: F9 compares ";

// F9 in the calculator window. computed: the results shown are those of a
// compute of the values shown.
void compare_key(WNREC* calc_window, bool computed);
// A compute succeeded: what the record holds now is a B to compare.
void compare_computed();
// F10: A is let go and the mark taken off the window's edge.
void compare_drop(WNREC* calc_window);
// Program start: nothing held, the window's fields at their start.
void compare_reset();
