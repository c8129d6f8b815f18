// PC text attributes as terminal colours and styles.
#pragma once
#include <cstdint>

// How many colours a terminal can show: 0 (monochrome), 8, 16, 256, or
// COLOURS_DIRECT for any 24-bit colour.
constexpr int COLOURS_DIRECT = 1 << 24;

// A terminal colour: a palette index (0-255) or, with RGB_COLOUR added, a
// 24-bit 0xRRGGBB value.
constexpr int RGB_COLOUR = 1 << 24;

// The least contrast a text keeps against its background wherever the
// PC's exact colours cannot be sent.
constexpr double READABLE_CONTRAST = 3.0;

// The PC's own colour (0 black ... 15 bright white) as 0xRRGGBB.
uint32_t pc_rgb(int pc);
// WCAG contrast ratio of two 0xRRGGBB colours, 1 to 21.
double contrast_ratio(uint32_t a, uint32_t b);

// PC colour number (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 white; + 8 bright) to the terminal's (ANSI order: 0 black,
// 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white; + 8 bright).
int ansi_colour(int pc);
// The entry of the 256-colour palette (its colour cube and grey ramp,
// which terminals do not redefine) nearest to a PC colour.
int palette_colour(int pc);

// The PC background (0-15) an attribute shows on at that colour depth. The
// blink bit gives the bright background, as the PC shows it with blinking
// switched off, unless the text is harder to read on it than on the normal
// one in the colours the terminal is sent; then the normal background.
// With 8 colours there is no bright background.
int shown_background(uint8_t attr, int colours);

struct TermStyle {
    int fg = 7, bg = 0;     // terminal colours
    bool bold = false;
    bool reverse = false;   // monochrome only
    bool underline = false; // monochrome only
    bool hidden = false;    // monochrome only: black on black
};

// On a terminal with colours. Direct and 256 colours are the PC's own (the
// nearest of the 256). With 16, or 8 where bright foregrounds become bold,
// the terminal's palette is not known: each text is sent in its own colour
// where that is readable, at least READABLE_CONTRAST, in every palette
// terminals ship with (xterm's, the Linux console's and VGA's, bold shown
// bright or not), else in the first stand-in that is. Nothing ever blinks:
// blinking text is unreadable half of the time.
TermStyle colour_style(uint8_t attr, int colours);
// On a monochrome terminal, the way a monochrome adapter shows the
// attribute; the blink bit shows as bold.
TermStyle mono_style(uint8_t attr);
