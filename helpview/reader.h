// The help reader program: HLPVIEW file [topic].
#pragma once
#include <string>
#include <vector>

#include "helpview/viewer.h"

// The help file's path from the name on the command line, of any length. A
// name starting with '/' or '\' or a drive letter is used as given, one
// holding a '/' is relative to the working directory, and a bare name is
// looked for beside the program, then in the working directory, where
// anything of that name is taken, so that its error names it (check: 0 for
// a file to read, else why not). ".HLX" is added when the name holds no dot.
// In each place where the exact name is not a file to read, a file whose
// name is the same but for the case of its letters is taken, as on DOS
// ("amorta" finds AMORTA.HLX); of several such, the first in byte order.
// list gives the names a directory holds (directory_names).
using DirectoryList = int (*)(const std::string& dir, std::vector<std::string>& names);
std::string help_path(const char* name, const std::string& program, int (*check)(const char*),
                      DirectoryList list);

// Exit statuses beyond 0 (the viewer was left) and the shared ones of a wrong
// option (2) and a user break (130).
inline constexpr int READER_NO_FILE_STATUS = 1;   // no file named (the notice is shown)
inline constexpr int READER_FAILED_STATUS = 1;    // no help file, no memory, no such topic

// The reader's colour table: the library's start values, with four of its
// own (clrtab_reset first).
void use_reader_colours();

// The whole program: --help and --version, the notice without a file name,
// else the viewer on the file, loaded by loader (and more, where the
// loader leaves some of the text to expand later); returns the exit status.
int reader_main(int argc, char** argv, HelpLoader loader, HelpMore more = nullptr);
