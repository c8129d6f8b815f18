#include "platform/colours.h"

int ansi_colour(int pc) {
    static constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return order[pc & 7] + (pc & 8);
}

TermStyle colour_style(uint8_t attr, int colours) {
    TermStyle s;
    int fg = attr & 0x0F;
    s.bg = ansi_colour((attr >> 4) & 7);
    s.blink = attr & 0x80;
    if (colours >= 16) {
        s.fg = ansi_colour(fg);
    } else {
        s.fg = ansi_colour(fg & 7);
        s.bold = fg & 8;
    }
    return s;
}

TermStyle mono_style(uint8_t attr) {
    TermStyle s;
    int fg = attr & 7, bg = (attr >> 4) & 7;
    s.blink = attr & 0x80;
    s.bold = attr & 0x08;
    s.reverse = bg == 7 || (bg != 0 && fg == 0);
    s.underline = !s.reverse && fg == 1;
    s.hidden = fg == 0 && bg == 0;
    return s;
}

