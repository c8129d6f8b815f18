/*
 * Builds the escape sequences for the private modes. private_modes gathers the mode numbers once
 * and derives its strings from that list, so on terminals that keep modes whatever is set is also
 * saved and restored. without_cursor_blink takes a finished sequence apart and rebuilds it through
 * the same private_sequence. Both work on strings alone; sending them is left to the caller.
 */
#include "platform/terminal_modes.h"

#include <vector>

#include "platform/terminfo.h"

namespace {

constexpr int WRAP = 7, CURSOR_BLINK = 12, CURSOR_SHOWN = 25, MOUSE_BUTTONS = 1000, MOUSE_SGR = 1006,
              META_SENDS_ESCAPE = 1036;

bool is_xterm(const char* term) { return term_family(term, "xterm"); }

// xterm and rxvt keep the values of the private modes named (CSI ? Pm s)
// and put them back (CSI ? Pm r).
bool keeps_modes(const char* term) { return is_xterm(term) || term_family(term, "rxvt"); }

std::string private_sequence(const std::vector<int>& modes, char final_byte) {
    std::string s = "\033[?";
    for (size_t i = 0; i < modes.size(); ++i) s += (i ? ";" : "") + std::to_string(modes[i]);
    return s + final_byte;
}

std::string each(const std::vector<int>& modes, char final_byte) {
    std::string s;
    for (int mode : modes) s += private_sequence({mode}, final_byte);
    return s;
}

}  // namespace

PrivateModes private_modes(const char* term, bool mouse) {
    std::vector<int> mouse_modes;
    if (mouse) mouse_modes = {MOUSE_BUTTONS, MOUSE_SGR};
    std::vector<int> set = mouse_modes;
    if (is_xterm(term)) set.push_back(META_SENDS_ESCAPE);
    PrivateModes m;
    m.set = each(set, 'h');
    // Undone in the opposite order to setting: 1006 goes off before 1000. Mode 1036 is not reset
    // here, as it is set only for xterm, whose saved value comes back through restore.
    m.reset = each({mouse_modes.rbegin(), mouse_modes.rend()}, 'l');
    if (keeps_modes(term)) {
        std::vector<int> kept = {WRAP, CURSOR_BLINK, CURSOR_SHOWN};
        kept.insert(kept.end(), set.begin(), set.end());
        m.save = private_sequence(kept, 's');
        m.restore = private_sequence(kept, 'r');
    }
    return m;
}

std::string without_cursor_blink(std::string_view seq) {
    std::string out;
    size_t i = 0;
    while (i < seq.size()) {
        size_t start = seq.find("\033[?", i);
        if (start == std::string_view::npos) break;
        size_t end = start + 3;
        while (end < seq.size() && ((seq[end] >= '0' && seq[end] <= '9') || seq[end] == ';')) ++end;
        // With another final byte, or none, the text goes out as it stands; the final byte follows
        // with the next piece copied.
        if (end >= seq.size() || (seq[end] != 'h' && seq[end] != 'l')) {
            out += seq.substr(i, end - i);
            i = end;
            continue;
        }
        out += seq.substr(i, start - i);
        std::vector<int> kept;
        std::string_view params = seq.substr(start + 3, end - start - 3);
        for (size_t p = 0; p <= params.size();) {
            size_t next = params.find(';', p);
            if (next == std::string_view::npos) next = params.size();
            int mode = 0;
            // The number stops growing at six digits, so a long run of digits cannot overflow int.
            for (char c : params.substr(p, next - p)) mode = mode < 100000 ? mode * 10 + (c - '0') : mode;
            if (next > p && mode != CURSOR_BLINK) kept.push_back(mode);
            p = next + 1;
        }
        // "\033[?12;25h" comes out as "\033[?25h"; a sequence left with no modes is dropped whole.
        if (!kept.empty()) out += private_sequence(kept, seq[end]);
        i = end + 1;
    }
    out += seq.substr(i);
    return out;
}
