// Ctrl-C and Ctrl-Break: the screen cleared, "User Break...", the end.
#pragma once

// Clears the whole screen and writes "User Break..." at its top left, with
// nothing of the current window saved. Returns 0: the program is to end.
int userbreak();

// Makes Ctrl-C run userbreak and end the program with status 0, the
// terminal restored and "User Break..." left on the user's screen.
void install_userbreak();
