// Ctrl-C and Ctrl-Break: the screen cleared, "User Break...", the end.
#pragma once

#include "platform/platform.h"

// Clears the whole screen and writes "User Break..." at its top left, with
// nothing of the current window saved. Returns 0: the program is to end.
int userbreak();

// Makes Ctrl-C run userbreak and end the program with USER_BREAK_STATUS,
// the terminal restored and "User Break..." left on the user's screen.
void install_userbreak();

// While one exists, Ctrl-C arrives as the key Ctrl-C (3) in the key stream
// instead of ending the program, so that a loop polling the keyboard (a
// report being written) can stop on it. The break handling in force before
// comes back when it ends.
class BreakAsKey {
public:
    BreakAsKey();
    ~BreakAsKey();
    BreakAsKey(const BreakAsKey&) = delete;
    BreakAsKey& operator=(const BreakAsKey&) = delete;

private:
    BreakHook saved_;
};
