// The help reader program: HLPVIEW file [topic].
#pragma once
#include <string>

#include "helpview/viewer.h"

inline constexpr int HELP_PATH_SIZE = 80;   // 79 characters and the zero

// Builds the help file's path from the name on the command line into out
// (HELP_PATH_SIZE bytes). A name starting with '/' or '\' or a drive letter
// is used as given, one holding a '/' is relative to the working directory,
// and a bare name is looked for beside the program, then in the working
// directory (exists tells). ".HLX" is added when the name holds no dot.
// False when the path does not fit.
bool help_path(const char* name, const std::string& program, bool (*exists)(const char*), char* out);

// The whole program: status 1 without a file name or with one too long,
// else 0 once the viewer has ended.
int reader_main(int argc, char** argv, HelpLoader loader);
