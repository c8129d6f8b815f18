#include "platform/key_decode.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_table.h"
#include "platform/platform.h"
#include "platform/screen_view.h"

namespace {

constexpr unsigned char ESC = 0x1B;

struct DecoderState {
    std::vector<std::pair<std::string, int>> terminfo;  // the terminal's own keys
    bool utf8 = true;
    int buttons = 0;   // held now: 1 left, 2 right, 4 middle
    int reported = 0;  // of those, the ones pressed on the screen
    int origin_col = 1, origin_row = 1;
    ScreenRows hidden_rows = 0;
    bool screen_shown = true;
};

DecoderState state;

constexpr int CTRL_L = 12;

// Keys typed while the screen is not shown are dropped: the user cannot
// see what they would do. Ctrl-L, which only draws again what is shown,
// is kept.
void push_key(int code) {
    if (state.screen_shown || code == CTRL_L) kb_push(key_word(code));
}

void push_meta(int ch, int alt) {
    if (state.screen_shown) kb_push_meta(ch ? key_word(ch) : 0, key_word(alt));
}

// How the bytes at the start of the buffer relate to the sequence table.
struct TableMatch {
    size_t length = 0;    // longest sequence the bytes begin with, 0 if none
    int code = 0;
    bool partial = false; // the bytes are the start of a longer sequence
};

void match_one(std::string_view seq, int code, std::string_view in, TableMatch& m) {
    if (seq.size() <= in.size()) {
        if (in.substr(0, seq.size()) == seq && seq.size() > m.length) {
            m.length = seq.size();
            m.code = code;
        }
    } else if (seq.substr(0, in.size()) == in) {
        m.partial = true;
    }
}

TableMatch match_table(std::string_view in) {
    TableMatch m;
    for (const auto& [seq, code] : state.terminfo) match_one(seq, code, in, m);
    size_t from_terminfo = m.length;
    for (const KeySequence& k : key_sequences()) {
        TableMatch built_in;
        match_one(k.bytes, k.code, in, built_in);
        m.partial = m.partial || built_in.partial;
        if (built_in.length > from_terminfo && built_in.length > m.length) {
            m.length = built_in.length;
            m.code = built_in.code;
        }
    }
    return m;
}

int table_code(std::string_view seq) {
    TableMatch m = match_table(seq);
    return m.length == seq.size() ? m.code : 0;
}

std::string_view view(const unsigned char* p, size_t n) {
    return {reinterpret_cast<const char*>(p), n};
}

// A scanned escape sequence.
enum class Kind { incomplete, key, junk, none };
struct Scan {
    Kind kind;
    size_t used = 0;
    int code = 0;
};

// Length of a control sequence (ESC [ params final, or ESC O params final),
// 0 while incomplete; a malformed one ends before the offending byte.
size_t control_length(const unsigned char* p, size_t n, bool* malformed) {
    size_t i = 2;
    while (i < n && p[i] >= 0x30 && p[i] <= 0x3F) ++i;
    if (p[1] == '[')
        while (i < n && p[i] >= 0x20 && p[i] <= 0x2F) ++i;
    if (i >= n) return 0;
    *malformed = p[i] < 0x40 || p[i] > 0x7E;
    return *malformed ? i : i + 1;
}

// Parameters of a control sequence: up to three numbers separated by ';'.
int parse_params(std::string_view params, int* out, int max) {
    int count = 0, value = 0;
    bool any = false;
    for (char c : params) {
        if (c == ';') {
            if (count < max) out[count] = any ? value : 1;
            ++count;
            value = 0;
            any = false;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
            if (value > 9999) value = 9999;
        } else {
            return -1;
        }
    }
    if (count < max) out[count] = any ? value : 1;
    return count + 1;
}

// The xterm forms with a modifier: CSI 1;m X, CSI n;m ~ and SS3 m X.
int modified_key(std::string_view seq) {
    char intro = seq[1], final_byte = seq.back();
    int params[2] = {1, 1};
    int count = parse_params(seq.substr(2, seq.size() - 3), params, 2);
    if (count < 1 || count > 2) return 0;
    int mods = (count == 2 ? params[1] : intro == 'O' ? params[0] : 1) - 1;
    if (mods < 0) mods = 0;
    int base = 0;
    if (final_byte == '~' && intro == '[') {
        base = table_code("\033[" + std::to_string(params[0]) + "~");
    } else if (count == 1 || params[0] == 1) {
        base = table_code(std::string("\033[") + final_byte);
        if (!base) base = table_code(std::string("\033O") + final_byte);
    }
    return base ? pc_modified_code(base, mods) : 0;
}

// An escape sequence for a key at p (p[0] is ESC, n >= 2).
Scan scan_key(const unsigned char* p, size_t n, bool final) {
    TableMatch m = match_table(view(p, n));
    if (m.partial && !final) return {Kind::incomplete};
    if (m.length) return {Kind::key, m.length, m.code};
    if (p[1] != '[' && p[1] != 'O') return {Kind::none};
    bool malformed = false;
    size_t len = control_length(p, n, &malformed);
    if (len == 0) return final ? Scan{Kind::junk, n} : Scan{Kind::incomplete};
    if (malformed) return {Kind::junk, len};
    int code = modified_key(view(p, len));
    return {code ? Kind::key : Kind::junk, len, code};
}

// A report at terminal cell (x, y) that pressed the buttons pressed. Only
// the screen the user sees takes the mouse: a press or motion outside it
// (a margin, the size notice) is dropped; a button pressed on the screen
// and let go outside is let go at the edge.
void report_mouse(int x, int y, int pressed) {
    if (!state.screen_shown) return;
    int col = x - state.origin_col + 1, view_row = y - state.origin_row + 1;
    int row = view_row >= 1 ? screen_row_of(view_row, state.hidden_rows) : view_row;
    int before = state.reported;
    state.reported &= state.buttons;
    if (on_screen(col, row)) state.reported |= pressed;
    else if (!before) return;
    mouse_event(col, row, state.reported);
}

// Button bits of the report's low two bits: left, middle, right, none.
constexpr int report_button[4] = {1, 4, 2, 0};

// Report codes 64 and 65 (with any of the modifier bits 4, 8, 16) are the
// wheel's notches up and down; 66 and 67, the sideways wheel, and motion
// with the wheel are dropped, as is a notch outside the screen shown.
void wheel_report(int b, int x, int y, bool press) {
    const int button = b & ~(4 | 8 | 16);
    if (!press || (button != 64 && button != 65) || !state.screen_shown) return;
    if (!on_screen(x - state.origin_col + 1, y - state.origin_row + 1)) return;
    mouse_wheel_event(button == 64 ? -1 : 1);
}

void mouse_report(int b, int x, int y, bool press) {
    if (b & 64) {
        wheel_report(b, x, y, press);
        return;
    }
    int before = state.buttons;
    int bit = report_button[b & 3];
    if (b & 32) {
        if (bit) state.buttons |= bit; else state.buttons = 0;  // motion
    } else if (press) {
        state.buttons |= bit;
    } else {
        state.buttons &= ~bit;
    }
    report_mouse(x, y, state.buttons & ~before);
}

// ESC [ < b ; x ; y M (press or motion) or m (release).
size_t decode_sgr_mouse(const unsigned char* p, size_t n, bool final) {
    size_t i = 3;
    while (i < n && ((p[i] >= '0' && p[i] <= '9') || p[i] == ';')) ++i;
    if (i >= n) return final ? n : 0;
    if (p[i] != 'M' && p[i] != 'm') return i;  // not a mouse report: dropped
    int v[3] = {0, 0, 0};
    if (parse_params(view(p + 3, i - 3), v, 3) == 3) mouse_report(v[0], v[1], v[2], p[i] == 'M');
    return i + 1;
}

// ESC [ M b x y, each byte offset by 32; a release does not say which button.
size_t decode_x10_mouse(const unsigned char* p, size_t n, bool final) {
    if (n < 6) return final ? n : 0;
    int b = p[3] - 32;
    if ((b & 3) == 3 && !(b & 32) && !(b & 64)) {
        state.buttons = 0;
        report_mouse(p[4] - 32, p[5] - 32, 0);
    } else {
        mouse_report(b, p[4] - 32, p[5] - 32, true);
    }
    return 6;
}

// ESC ESC ...: Alt with a key that sends a sequence, else Esc on its own.
size_t decode_double_escape(const unsigned char* p, size_t n, bool final) {
    if (n == 2 && !final) return 0;
    if (n > 2) {
        Scan s = scan_key(p + 1, n - 1, final);
        if (s.kind == Kind::incomplete) return 0;
        if (s.kind == Kind::key) {
            push_key(pc_modified_code(s.code, MOD_ALT));
            return s.used + 1;
        }
    }
    push_key(27);
    return 1;
}

size_t decode_escape(const unsigned char* p, size_t n, bool final) {
    if (n == 1) {
        if (!final) return 0;
        push_key(27);
        return 1;
    }
    if (p[1] == '[' && n >= 3 && p[2] == '<') return decode_sgr_mouse(p, n, final);
    if (p[1] == '[' && n >= 3 && p[2] == 'M') return decode_x10_mouse(p, n, final);
    if (p[1] == ESC) return decode_double_escape(p, n, final);
    Scan s = scan_key(p, n, final);
    switch (s.kind) {
    case Kind::incomplete:
        return 0;
    case Kind::key:
        push_key(s.code);
        return s.used;
    case Kind::junk:
        // ESC [ or ESC O with nothing after it is Alt with that key.
        if (s.used == 2 && n == 2) push_key(pc_alt_code(p[1]));
        return s.used;
    case Kind::none:
        break;
    }
    int alt = p[1] < 0x80 ? pc_alt_code(p[1]) : 0;
    if (!alt) {
        push_key(27);
        return 1;
    }
    push_key(alt);
    return 2;
}

// A byte with the meta bit: Alt with the key of its low seven bits.
size_t decode_meta(unsigned char c) {
    int alt = pc_alt_code(c & 0x7F);
    if (alt) push_key(alt);
    return 1;
}

// The Alt key a character may stand for, sent by a terminal that sets the
// eighth bit for Alt and encodes the result as UTF-8 (a terminal multiplexer
// passes it on so): Alt with a letter or a digit, that key's code | 0x80.
// 0 for any other character. Which of the two it is, the reader decides.
int meta_alt_code(char32_t u) {
    if (u < 0x80 || u > 0xFF) return 0;
    const unsigned char key = static_cast<unsigned char>(u - 0x80);
    const bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    return letter || (key >= '0' && key <= '9') ? pc_alt_code(key) : 0;
}

size_t utf8_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// A typed UTF-8 character: its code page 437 byte, if it has one. A byte
// that starts no character (or one cut short) is Alt through the meta bit,
// as a terminal set to send Alt that way sends it in a UTF-8 stream.
size_t decode_high(const unsigned char* p, size_t n, bool final) {
    if (!state.utf8) return decode_meta(p[0]);
    size_t len = utf8_length(p[0]);
    if (len == 0) return decode_meta(p[0]);
    char32_t u = p[0] & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if (i >= n) return final ? decode_meta(p[0]) : 0;
        if ((p[i] & 0xC0) != 0x80) return decode_meta(p[0]);
        u = (u << 6) | (p[i] & 0x3F);
    }
    int ch = cp437_from_unicode(u);
    if (ch < 0x80) ch = 0;
    const int alt = meta_alt_code(u);
    if (alt) push_meta(ch, alt);
    else if (ch) push_key(ch);
    return len;
}

size_t decode_one(const unsigned char* p, size_t n, bool final) {
    unsigned char c = p[0];
    if (c == ESC) return decode_escape(p, n, final);
    if (c >= 0x80) return decode_high(p, n, final);
    if (c == 0) {
        push_key(pc_ext(0x03));  // Ctrl-@
        return 1;
    }
    int code = table_code(view(p, 1));
    push_key(code ? code : c);
    return 1;
}

}  // namespace

size_t decode_input(const unsigned char* bytes, size_t n, bool final) {
    size_t used = 0;
    while (used < n) {
        size_t step = decode_one(bytes + used, n - used, final);
        if (step == 0) break;
        used += step;
    }
    return used;
}

void decode_set_screen(int col, int row, bool shown, ScreenRows hidden_rows) {
    state.origin_col = col;
    state.origin_row = row;
    state.screen_shown = shown;
    state.hidden_rows = hidden_rows;
}

void decode_add_terminfo(const char* (*lookup)(const char*)) {
    state.terminfo.clear();
    for (const TerminfoKey& k : terminfo_keys()) {
        const char* seq = lookup(k.capname);
        if (seq && std::strlen(seq) > 1) state.terminfo.emplace_back(seq, k.code);
    }
}

void decode_set_utf8(bool on) { state.utf8 = on; }

void decode_reset() { state = DecoderState{}; }
