#include "platform/colour_depth.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/colours.h"
#include "platform/terminfo.h"

namespace {

// xterm has shown any 24-bit colour exactly since this patch.
constexpr int XTERM_DIRECT_PATCH = 331;

bool set(const char* value) { return value && *value; }

// A multiplexer passes on the environment of the terminal it was started
// from, whatever the terminal it runs in now.
bool multiplexer(const char* term) { return term_family(term, "screen") || term_family(term, "tmux"); }

// The patch number of a real xterm ("XTerm(379)"), 0 when it is not one.
int xterm_patch(const ColourClues& c) {
    constexpr std::string_view NAME = "XTerm(";
    if (!term_family(c.term, "xterm") || !c.xterm_version || !std::string_view(c.xterm_version).starts_with(NAME))
        return 0;
    return std::atoi(c.xterm_version + NAME.size());
}

}  // namespace

int colour_depth(const ColourClues& c) {
    if (set(c.no_color) || c.colors < 8) return 0;
    const int patch = xterm_patch(c);
    const bool colorterm_direct =
        !multiplexer(c.term) && c.colorterm &&
        (std::strcmp(c.colorterm, "truecolor") == 0 || std::strcmp(c.colorterm, "24bit") == 0);
    if (c.rgb || c.colors >= COLOURS_DIRECT || colorterm_direct || patch >= XTERM_DIRECT_PATCH) return COLOURS_DIRECT;
    if (c.colors >= 256 || patch > 0) return 256;
    return c.colors >= 16 ? 16 : 8;
}

ColourClues terminal_colour_clues(const char* term) {
    ColourClues c;
    c.term = term;
    c.colorterm = std::getenv("COLORTERM");
    c.xterm_version = std::getenv("XTERM_VERSION");
    c.no_color = std::getenv("NO_COLOR");
    c.colors = terminfo_number("colors");
    c.rgb = terminfo_flag("RGB") || terminfo_flag("Tc");
    return c;
}
