// The calculator's window as the measuring programs draw it: 35 columns by
// 23 rows, framed, over a shaded backdrop; its rows as the entry screen
// shows them after a compute (a row of dashes is a dividing line), under a
// title of the yardstick's own, which bench/run.sh waits for.
#pragma once

inline constexpr int WINDOW_COLS = 35, WINDOW_ROWS = 23, WINDOW_LEFT = 23;

inline constexpr const char* WINDOW_TEXT[WINDOW_ROWS - 2] = {
    "    A minimal curses program     ",
    "  [Compute: F2]    [Exit: Esc ]  ",
    "---------------------------------",
    "  [ Print: F8 ]    [Reset: F10]  ",
    "---------------------------------",
    "     Loan Amount:      10,000.00 ",
    "  Payment Amount:         888.49 ",
    " (Escrow Amount):            .00 ",
    " Number Payments:             12 ",
    " Annual Int Rate:        12.0000 ",
    "  # Periods/Year:             12 ",
    " Periods Desired:     1 Thru  12 ",
    "   Type Interest:              S ",
    "    (S=Stndard, 7=Rule of 78's)  ",
    "---------------------------------",
    "   Int in Period:         661.86 ",
    "  Prin in Period:      10,000.00 ",
    "  Period Balance:            .00 ",
    "---------------------------------",
    "    Last Payment:         888.47 ",
    "  Total Payments:      10,661.86 ",
};
