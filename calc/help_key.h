// F1: the help reader over the whole screen, and the command that starts it.
#pragma once

#include <string>

inline constexpr const char* HELP_PROGRAM = "HLPVIEW";
inline constexpr const char* HELP_FILE = "AMORTA.HLX";

// The help reader's command: the program and its one argument, started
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

// Built once at start-up; the key reader runs it on F1.
extern HelpCommand help_command;

// Runs the help reader in a cleared window that keeps what it covers, so
// the screen comes back as it was whatever the reader does; when there is
// no reader or no help file, or the reader cannot start, a box says why.
// The calculator goes on either way.
void run_help();
