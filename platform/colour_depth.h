// How many colours the terminal can show, from what its environment and its
// description say.
#pragma once

struct ColourClues {
    const char* term = nullptr;           // TERM
    const char* colorterm = nullptr;      // COLORTERM
    const char* xterm_version = nullptr;  // XTERM_VERSION, set by xterm for its programs
    const char* no_color = nullptr;       // NO_COLOR
    int colors = -1;                      // the description's colour count, -1 none
    bool rgb = false;                     // the description's RGB or Tc flag
};

// 0 (monochrome), 8, 16, 256 or COLOURS_DIRECT (colours.h).
int colour_depth(const ColourClues& clues);
// The clues for the terminal whose description is loaded (terminfo.h).
ColourClues terminal_colour_clues(const char* term);
