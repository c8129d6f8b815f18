// PC text attributes as terminal colours and styles.
#pragma once
#include <cstdint>

// PC colour number (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 white; + 8 bright) to the terminal's (ANSI order: 0 black,
// 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white; + 8 bright).
int ansi_colour(int pc);

struct TermStyle {
    int fg = 7, bg = 0;     // terminal colour numbers
    bool bold = false;
    bool blink = false;
    bool reverse = false;   // monochrome only
    bool underline = false; // monochrome only
    bool hidden = false;    // monochrome only: black on black
};

// On a terminal with colours (16, or 8 where bright foregrounds become bold).
TermStyle colour_style(uint8_t attr, int colours);
// On a monochrome terminal, the way a monochrome adapter shows the attribute.
TermStyle mono_style(uint8_t attr);

