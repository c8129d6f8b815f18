// The terminal's description from the terminfo database, read through
// curses' low-level interface: no curses screen, nothing is sent.
#pragma once
#include <string>
#include <string_view>

// Loads the description of term for the terminal on fd. Returns 0 when a
// full-screen program can run on it, else why not: ENOENT, no description
// of term; ENOTSUP, one that cannot place the cursor; why then says so
// as the user reads it.
int terminfo_load(const char* term, int fd, std::string& why);
// Frees the description loaded last.
void terminfo_release();

// A string capability as the description has it, null when absent.
const char* terminfo_find(const char* name);
// The same, "" when absent: key
// sequences, tables and tests for a capability.
std::string terminfo_string(const char* name);
// A string capability to send, its padding removed.
std::string terminfo_sequence(const char* name);
// A string capability that takes parameters (csr, il, indn, ...), with
// them filled in and its padding removed; "" when absent.
std::string terminfo_with(const char* name, int p1, int p2 = 0);
// The sequence that clears the screen and homes the cursor; ANSI's where
// the description has none.
std::string clear_sequence();
// A numeric capability, -1 when absent.
int terminfo_number(const char* name);
// A boolean capability (extended ones included).
bool terminfo_flag(const char* name);

// Whether TERM names a terminal of the family ("xterm" for
// "xterm-256color"); false when term is null.
bool term_family(const char* term, const char* family);

// The text without its padding specifications ($<5>, $<2*>, $<20/>): the
// terminals this runs on keep up without delays, and the specifications must
// not reach the screen as text.
std::string strip_padding(std::string_view cap);
