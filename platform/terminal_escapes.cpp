#include "platform/terminal_escapes.h"

#include <charconv>

namespace {

// The parameters of one control sequence; the longest is an SGR that
// resets and sets a bold, underlined, reversed pen in two direct colours.
struct Params {
    int v[16];
    int n = 0;
    void add(int p) { v[n++] = p; }
};

// A control sequence put together in place, then appended in one go.
struct Sequence {
    char bytes[96];
    char* end = bytes;
    void add(char c) { *end++ = c; }
    void add_number(int n) { end = std::to_chars(end, bytes + sizeof bytes, n).ptr; }
};

void append_number(std::string& out, int n) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

void append_csi(std::string& out, const Params& params, char final_byte) {
    Sequence s;
    s.add('\033');
    s.add('[');
    for (int i = 0; i < params.n; ++i) {
        if (i) s.add(';');
        s.add_number(params.v[i]);
    }
    s.add(final_byte);
    out.append(s.bytes, s.end);
}

// SGR parameters for a colour: base is 30 for the foreground, 40 for the
// background (the first 16 in their short forms).
void colour_params(int colour, int base, Params& params) {
    if (colour < 8) {
        params.add(base + colour);
    } else if (colour < 16) {
        params.add(base + 60 + colour - 8);
    } else if (colour < 256) {
        params.add(base + 8);
        params.add(5);
        params.add(colour);
    } else {
        params.add(base + 8);
        params.add(2);
        params.add((colour >> 16) & 0xFF);
        params.add((colour >> 8) & 0xFF);
        params.add(colour & 0xFF);
    }
}

// Something on in from is off in to: only a reset turns it off in one go.
bool needs_reset(const Pen& from, const Pen& to) {
    return (from.bold && !to.bold) || (from.reverse && !to.reverse) ||
           (from.underline && !to.underline) || (from.fg >= 0 && to.fg < 0) || (from.bg >= 0 && to.bg < 0);
}

// CSI n X, n left out where it is 1.
void append_count_form(std::string& out, int n, char final_byte) {
    out += "\033[";
    if (n != 1) append_number(out, n);
    out += final_byte;
}

void append_absolute_move(std::string& out, int col, int row) {
    out += "\033[";
    if (row != 1 || col != 1) append_number(out, row);
    if (col != 1) {
        out += ';';
        append_number(out, col);
    }
    out += 'H';
}

void append_relative_move(std::string& out, int from_col, int from_row, int to_col, int to_row) {
    if (to_col == 1 && from_col != 1) out += '\r';
    else if (to_col > from_col) append_count_form(out, to_col - from_col, 'C');
    else if (to_col < from_col) append_count_form(out, from_col - to_col, 'D');
    if (to_row > from_row) append_count_form(out, to_row - from_row, 'B');
    else if (to_row < from_row) append_count_form(out, from_row - to_row, 'A');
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

void append_pen_change(std::string& out, const Pen& from, bool known, const Pen& to) {
    if (known && from == to) return;
    bool reset = !known || needs_reset(from, to);
    Pen base = reset ? Pen{} : from;
    Params params;
    if (reset) params.add(0);
    if (to.bold && !base.bold) params.add(1);
    if (to.underline && !base.underline) params.add(4);
    if (to.reverse && !base.reverse) params.add(7);
    if (to.fg >= 0 && to.fg != base.fg) colour_params(to.fg, 30, params);
    if (to.bg >= 0 && to.bg != base.bg) colour_params(to.bg, 40, params);
    if (params.n == 1 && reset) out += "\033[m";
    else append_csi(out, params, 'm');
}

std::string pen_change(const Pen& from, bool known, const Pen& to) {
    std::string s;
    append_pen_change(s, from, known, to);
    return s;
}

void append_cursor_move(std::string& out, int from_col, int from_row, int to_col, int to_row) {
    if (from_col == to_col && from_row == to_row) return;
    const size_t start = out.size();
    append_absolute_move(out, to_col, to_row);
    if (from_col <= 0 || from_row <= 0) return;
    const size_t absolute = out.size() - start;
    append_relative_move(out, from_col, from_row, to_col, to_row);
    const size_t relative = out.size() - start - absolute;
    if (relative < absolute) out.erase(start, absolute);
    else out.resize(start + absolute);
}

std::string cursor_move_escape(int from_col, int from_row, int to_col, int to_row) {
    std::string s;
    append_cursor_move(s, from_col, from_row, to_col, to_row);
    return s;
}

int cursor_style(uint16_t shape) {
    constexpr int BLINKING_BLOCK = 1, BLINKING_UNDERLINE = 3;
    int start = (shape >> 8) & 0x1F, end = shape & 0x1F;
    return start <= end && end - start <= 2 ? BLINKING_UNDERLINE : BLINKING_BLOCK;
}
