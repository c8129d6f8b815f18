#include "platform/terminal_escapes.h"

#include <vector>

namespace {

std::string csi(const std::vector<int>& params, char final_byte) {
    std::string s = "\033[";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) s += ';';
        s += std::to_string(params[i]);
    }
    return s + final_byte;
}

// SGR parameters for a colour: base is 30 for the foreground, 40 for the
// background (the first 16 in their short forms).
void colour_params(int colour, int base, std::vector<int>& params) {
    if (colour < 8) {
        params.push_back(base + colour);
    } else if (colour < 16) {
        params.push_back(base + 60 + colour - 8);
    } else if (colour < 256) {
        params.insert(params.end(), {base + 8, 5, colour});
    } else {
        params.insert(params.end(), {base + 8, 2, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF});
    }
}

// Something on in from is off in to: only a reset turns it off in one go.
bool needs_reset(const Pen& from, const Pen& to) {
    return (from.bold && !to.bold) || (from.reverse && !to.reverse) ||
           (from.underline && !to.underline) || (from.fg >= 0 && to.fg < 0) || (from.bg >= 0 && to.bg < 0);
}

std::string count_form(int n, char final_byte) {
    return n == 1 ? std::string("\033[") + final_byte : csi({n}, final_byte);
}

std::string absolute_move(int col, int row) {
    if (col == 1) return row == 1 ? "\033[H" : csi({row}, 'H');
    return csi({row, col}, 'H');
}

std::string relative_move(int from_col, int from_row, int to_col, int to_row) {
    std::string s;
    if (to_col == 1 && from_col != 1) s += '\r';
    else if (to_col > from_col) s += count_form(to_col - from_col, 'C');
    else if (to_col < from_col) s += count_form(from_col - to_col, 'D');
    if (to_row > from_row) s += count_form(to_row - from_row, 'B');
    else if (to_row < from_row) s += count_form(from_row - to_row, 'A');
    return s;
}

}  // namespace

Pen pen_for(uint8_t attr, int colours) {
    TermStyle s = colours ? colour_style(attr, colours) : mono_style(attr);
    Pen p;
    if (colours) {
        p.fg = s.fg;
        p.bg = s.bg;
    }
    p.bold = s.bold;
    p.reverse = s.reverse;
    p.underline = s.underline;
    return p;
}

std::string pen_change(const Pen& from, bool known, const Pen& to) {
    if (known && from == to) return "";
    bool reset = !known || needs_reset(from, to);
    Pen base = reset ? Pen{} : from;
    std::vector<int> params;
    if (reset) params.push_back(0);
    if (to.bold && !base.bold) params.push_back(1);
    if (to.underline && !base.underline) params.push_back(4);
    if (to.reverse && !base.reverse) params.push_back(7);
    if (to.fg >= 0 && to.fg != base.fg) colour_params(to.fg, 30, params);
    if (to.bg >= 0 && to.bg != base.bg) colour_params(to.bg, 40, params);
    if (params.size() == 1 && reset) return "\033[m";
    return csi(params, 'm');
}

std::string cursor_move_escape(int from_col, int from_row, int to_col, int to_row) {
    if (from_col == to_col && from_row == to_row) return "";
    std::string absolute = absolute_move(to_col, to_row);
    if (from_col <= 0 || from_row <= 0) return absolute;
    std::string relative = relative_move(from_col, from_row, to_col, to_row);
    return relative.size() < absolute.size() ? relative : absolute;
}

int cursor_style(uint16_t shape) {
    constexpr int BLINKING_BLOCK = 1, BLINKING_UNDERLINE = 3;
    int start = (shape >> 8) & 0x1F, end = shape & 0x1F;
    return start <= end && end - start <= 2 ? BLINKING_UNDERLINE : BLINKING_BLOCK;
}
