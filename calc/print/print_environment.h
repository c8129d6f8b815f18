// What the environment tells the calculator about printing: where each
// printer port leads, and how long a destination may take nothing.
//
// The printer ports LPT1 to LPT3. Each port maps, through the environment
// variable AMORTA_LPT1, AMORTA_LPT2 or AMORTA_LPT3, onto a device file (a
// value starting with '/') or a queue of the print spooler (any other
// value), reached through the spooler's `lp` command (platform/printer.h).
// Without a setting LPT1 is the spooler's default printer, and LPT2 and
// LPT3 have no printer.
#pragma once

#include "platform/printer.h"

inline constexpr int PRINTER_PORTS = 3;

// What port 1 to 3 is set to lead to; any other port leads nowhere.
PrinterTarget printer_target(int port);

// The name of the setting that chooses port 1 to 3 ("AMORTA_LPT1"...).
const char* printer_setting(int port);

// How long a destination may take nothing before the user is asked what to
// do: AMORTA_PRINT_TIMEOUT seconds (a whole number from 1), else 30.
int report_stall_ms();
