// Critical errors: a box with the cause and the choices Abort, Retry,
// Ignore and Cancel. On this system they are the failed writes of the
// program's output; the platform's critical_cause gives their codes.
#pragma once

#include "platform/critical_cause.h"

// Answers of criterr. Abort never returns.
inline constexpr int CRIT_IGNORE = 0;
inline constexpr int CRIT_RETRY = 1;
inline constexpr int CRIT_FAIL = 3;

// Exit status of the program after Abort.
inline constexpr int CRIT_ABORT_STATUS = 2;

// The box's text for a code; codes beyond the table read as a general failure.
const char* criterr_message(int code, unsigned devinfo);

// Shows the box over the whole screen and waits for the answer: Retry and
// Ignore come back as CRIT_RETRY and CRIT_IGNORE with the screen as it was,
// and as the terminal shows it. Cancel (or Esc, or Ctrl-C when it comes as
// a key) sets lastkey to 27 and returns CRIT_FAIL; while lastkey stays 27,
// every further call returns CRIT_FAIL at once, without a box. Abort clears
// the screen, writes "Program Aborted." and ends the program with
// CRIT_ABORT_STATUS, the terminal restored and the text left visible.
int criterr(int errcode, unsigned devinfo);

// The box opens with Abort highlighted again.
void criterr_reset();
