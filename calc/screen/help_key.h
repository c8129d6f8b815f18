// F1: the help reader over the whole screen, and the command that starts it.
#pragma once

#include <string>

#include "calc/shared/help_places.h"

inline constexpr const char* HELP_PROGRAM = "HLPVIEW";
inline constexpr const char* HELP_FILE = "AMORTA.HLX";

// The help reader's command: the program and its arguments, started
// directly, so nothing in either is ever read by a shell.
struct HelpCommand {
    std::string program;
    std::string help_file = HELP_FILE;
    std::string colours;   // the reader's colours option before the file, or ""
};

// The help reader in the program's own directory: the path up to and
// including its last '/', then HLPVIEW. A path without '/' gives HLPVIEW
// alone, found through the search path. Paths of any length.
HelpCommand build_help_command(const std::string& program_path);

// The name of the help topic for a place, as the reader takes it after the
// help file (a search word of the help book): for the entry screen the
// topic of the field (0 the first; -1 none) or else of the mode; an
// unknown place gives the index.
const char* help_topic(const char* place, int field, bool loan);

// Built once at start-up; the key reader runs it on F1.
extern HelpCommand help_command;

// Runs the help reader, at the topic of the place the user is in, in a
// cleared window that keeps what it covers, so
// the screen comes back as it was whatever the reader does; when there is
// no reader or no help file, or the reader cannot start, a box says why.
// The calculator goes on either way.
void run_help();
