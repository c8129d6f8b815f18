// AMORTA's long options: --help, --version, and the non-interactive mode
// that --loan or --savings starts. None of them needs a terminal.
#pragma once

// Whether any argument is a long option (starts with "--").
bool has_long_option(int argc, const char* const* argv);

// When the first argument is a long option, the whole command line is long
// options and their values. Otherwise the option letters of the arguments
// before the first long option are read as usual (a usage letter there
// gives the usage text and status 1) and the long option is acted on.
// Returns the exit status: 0 done, 1 no answer or no output, 2 a command
// line the program cannot take.
int run_long_options(int argc, const char* const* argv);
