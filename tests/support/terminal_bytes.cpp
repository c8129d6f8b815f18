/*
 * Searches a program's terminal output, either as raw bytes or as the text left once escape
 * sequences and controls are skipped. One scanner hands each drawing byte and its end offset to a
 * callback, which collects text or stops at a match. Beside it stand the expected usage texts, the
 * terminal types to try, and a terminfo entry compiled on first use.
 */
#include "support/terminal_bytes.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

bool has(const std::string& bytes, const std::string& part) { return bytes.find(part) != std::string::npos; }

int count(const std::string& bytes, const std::string& part) {
    int n = 0;
    // Going on past the whole match makes "aaa" hold "aa" once. An empty part would never move on,
    // so callers must not pass one.
    for (size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + part.size())) ++n;
    return n;
}

namespace {

// Calls drawn(byte, end) for each byte that draws a character, end being
// the offset just past it; escape sequences and controls draw nothing.
// Stops when drawn returns true.
template <typename Drawn>
void each_drawn(std::string_view bytes, Drawn drawn) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            // Stops on the final byte, which the loop's ++i then steps over: in ESC [ 1 m A, i
            // goes from 0 to 2, stops at 3, and A at 4 is drawn.
            i += 2;
            while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
        } else if (c == 0x1B) {
            // ESC ( and ESC ) carry one more byte naming the character set, which would otherwise
            // count as drawn.
            i += i + 1 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')') ? 2 : 1;
        } else if (c >= 0x20 && c != 0x7F) {
            if (drawn(bytes[i], i + 1)) return;
        }
    }
}

}  // namespace

std::string drawn_text(const std::string& bytes) {
    std::string text;
    each_drawn(bytes, [&](char c, size_t) {
        text += c;
        return false;
    });
    return text;
}

size_t drawn_find(std::string_view bytes, std::string_view text) {
    if (text.empty()) return 0;
    std::string drawn;
    size_t found = std::string::npos;
    each_drawn(bytes, [&](char c, size_t end) {
        drawn += c;
        // Only the tail is compared, as a match must end at the byte just added. For "AB" in A ESC
        // [ 1 m B the result is 6, an offset into the raw bytes.
        if (drawn.size() < text.size() || drawn.compare(drawn.size() - text.size(), text.size(), text) != 0)
            return false;
        found = end;
        return true;
    });
    return found;
}

const std::string USAGE_BYTES =
    "AMORTA 2.1  Velmora Loan and Savings Calculator\r\n"
    "Usage:\n\r"
    "   AMORTA  { options }\n\r"
    "Options:  S = Savings Mode\n\r"
    "          L = Loans Mode (default)\n\r"
    "          V = Video Reset with Snow Checking\n\r"
    "          N = Don't Clear of Screen on Startup\n\r"
    "          ? = This message.\n\r";

const std::string USAGE_PLAIN =
    "AMORTA 2.1  Velmora Loan and Savings Calculator\n"
    "Usage:\n"
    "   AMORTA  { options }\n"
    "Options:  S = Savings Mode\n"
    "          L = Loans Mode (default)\n"
    "          V = Video Reset with Snow Checking\n"
    "          N = Don't Clear of Screen on Startup\n"
    "          ? = This message.\n";

const TerminalType TERMINAL_TYPES[8] = {
    {"xterm-256color", true}, {"tmux-256color", true}, {"screen", true}, {"rxvt", true},
    {"linux", false},         {"vt100", false},        {"vt220", false}, {"xterm-noalt", false},
};

// xterm without an alternate screen, as a user who switched it off has it:
// its description compiled with smcup and rmcup taken out, in a directory
// of its own that TERMINFO names while the terminal starts.
const std::string& noalt_terminfo() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        fs::path d = fs::temp_directory_path() / ("terminfo-noalt-" + std::to_string(getpid()));
        fs::create_directories(d);
        // The @ entries cancel capabilities and must precede use=. The temporary stream closes at
        // the end of the statement, so tic finds the file complete.
        std::ofstream(d / "noalt.src") << "xterm-noalt|xterm without an alternate screen,\n"
                                          "\tsmcup@, rmcup@, use=xterm-256color,\n";
        std::string tic = "tic -x -o '" + d.string() + "' '" + (d / "noalt.src").string() + "'";
        return std::system(tic.c_str()) == 0 ? d.string() : std::string();
    }();
    // atexit takes a function without captures, so the path is built again from the process id.
    static const bool removed_at_exit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                        ("terminfo-noalt-" + std::to_string(getpid())),
                                    ignored);
    }) == 0;
    (void)removed_at_exit;
    return dir;
}
