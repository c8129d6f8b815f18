// Command-line option letters and the usage text.
#pragma once

#include <string>

#include "calc/shared/settings.h"

struct StartOptions {
    int mode = 'L';           // 'L' loan, 'A' savings
    int video_method = -2;    // folded video choice for the video set-up
    bool clear_screen = true; // backdrop at start, clear at exit
    bool block_cursor = false;
    bool usage = false;       // usage text asked for: print it and end with 1
};

// The start values that the installed settings give.
StartOptions options_from_settings(const InstalledSettings& settings);

// Upper-cases each argument after the program name and looks in it for the
// letters V, S, A, L, N, then ? and H, in that order, arguments left to
// right. Stops at the first usage letter. An argument that starts with
// "--" is a long option and has no letters.
void read_options(int argc, const char* const* argv, StartOptions& options);

// The usage text with plain LF line ends.
std::string plain_usage_text();

// Writes the usage text to standard output, so that it can be redirected
// or piped like any command's text: as it stands to a terminal, with plain
// LF line ends to a pipe or a file. Returns 0, or 1 when it cannot be
// written.
int write_usage();
