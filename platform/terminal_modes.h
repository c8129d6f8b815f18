// The terminal's private modes the program changes while it runs, and how
// they are given back exactly as they were.
#pragma once
#include <string>
#include <string_view>

struct PrivateModes {
    std::string save;     // first thing sent on taking the terminal: its values kept
    std::string set;      // the program's modes
    std::string reset;    // the usual values, for terminals that keep none
    std::string restore;  // last: the kept values back
};

// For a terminal of type term; mouse: the program asks it for mouse reports.
// Mouse reports are asked for button presses and releases only: nothing
// follows the pointer's motion, which would wake the program at every move.
// xterm sends Alt as an eighth bit or a Latin-1 character unless asked for
// ESC-prefixed keys (its mode 1036); the others send ESC-prefixed keys.
PrivateModes private_modes(const char* term, bool mouse);

// A terminal description's sequence without its cursor-blink switch
// (mode 12, as in xterm's "\E[?12l\E[?25h"): the program never changes
// how the terminal blinks.
std::string without_cursor_blink(std::string_view seq);
