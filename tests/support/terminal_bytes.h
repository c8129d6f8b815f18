// Looking into the bytes a program sent to its terminal.
#pragma once
#include <string>
#include <string_view>

bool has(const std::string& bytes, const std::string& part);
// How often part stands in bytes, without overlaps.
int count(const std::string& bytes, const std::string& part);
// The characters the bytes draw, their escape sequences and controls left out.
std::string drawn_text(const std::string& bytes);
// The offset just past the byte that completes text as drawn_text sees it
// (what the terminal shows, whatever sequences stand between its
// characters), or npos when text is not drawn in bytes.
size_t drawn_find(std::string_view bytes, std::string_view text);

// The usage text exactly as the calculator writes it to standard output.
extern const std::string USAGE_BYTES;
// The same text as a pipe or a file gets it: plain LF line ends.
extern const std::string USAGE_PLAIN;

// Terminal types the programs are tried on, and whether each has an
// alternate screen ("xterm-noalt" is compiled by the test that uses it).
struct TerminalType {
    const char* term;
    bool alternate;
};
extern const TerminalType TERMINAL_TYPES[8];

// The directory TERMINFO names for "xterm-noalt": xterm's description
// without smcup and rmcup, compiled once per test process and removed at
// its exit; "" when it could not be compiled.
const std::string& noalt_terminfo();
