#include "platform/terminfo.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <cctype>
#include <cerrno>

namespace {

TERMINAL* loaded = nullptr;

const char* string_cap(const char* name) {
    if (!loaded) return nullptr;
    const char* s = tigetstr(name);
    return s && s != reinterpret_cast<const char*>(-1) ? s : nullptr;
}

// Length of the padding specification at the start of text, 0 when there is
// none: "$<", a number with at most one decimal, then '*' or '/' in any
// order, then '>'.
size_t padding_length(std::string_view text) {
    if (text.substr(0, 2) != "$<") return 0;
    size_t i = 2, digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    while (i < text.size() && (text[i] == '*' || text[i] == '/')) ++i;
    if (digits == 0 || i >= text.size() || text[i] != '>') return 0;
    return i + 1;
}

// The name as the message shows it: control bytes would act on the terminal.
std::string shown_name(const char* term) {
    std::string name(term);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return name;
}

}  // namespace

int terminfo_load(const char* term, int fd, std::string& why) {
    terminfo_release();
    int found = 0;
    if (setupterm(term, fd, &found) != OK || found != 1) {
        why = "unknown terminal type '" + shown_name(term) + "'";
        return ENOENT;
    }
    loaded = cur_term;
    bool hardcopy = tigetflag("hc") > 0;
    if (hardcopy || !string_cap("cup")) {
        terminfo_release();
        why = "the terminal '" + shown_name(term) + "' cannot place the cursor";
        return ENOTSUP;
    }
    return 0;
}

void terminfo_release() {
    if (!loaded) return;
    del_curterm(loaded);
    loaded = nullptr;
}

const char* terminfo_find(const char* name) { return string_cap(name); }

std::string terminfo_string(const char* name) {
    const char* s = string_cap(name);
    return s ? s : "";
}

std::string terminfo_sequence(const char* name) { return strip_padding(terminfo_string(name)); }

std::string terminfo_with(const char* name, int p1, int p2) {
    const char* s = string_cap(name);
    const char* filled = s ? tiparm(s, p1, p2) : nullptr;
    return filled ? strip_padding(filled) : "";
}

std::string clear_sequence() {
    std::string clear = terminfo_sequence("clear");
    return clear.empty() ? "\033[H\033[2J" : clear;
}

int terminfo_number(const char* name) {
    if (!loaded) return -1;
    int n = tigetnum(name);
    return n >= 0 ? n : -1;
}

bool terminfo_flag(const char* name) { return loaded && tigetflag(name) > 0; }

bool term_family(const char* term, const char* family) { return term && std::string_view(term).starts_with(family); }

std::string strip_padding(std::string_view cap) {
    std::string out;
    for (size_t i = 0; i < cap.size();) {
        size_t pad = padding_length(cap.substr(i));
        if (pad) {
            i += pad;
        } else {
            out += cap[i++];
        }
    }
    return out;
}
