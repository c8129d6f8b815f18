// What text written to standard output may use: for the command-line
// mode's output that draws, which is sized and coloured for a terminal
// and plain for a pipe or a file.
#pragma once

struct OutputKind {
    bool terminal = false;  // standard output is a terminal
    int cols = 0, rows = 0; // its size; 0 when not known
    bool utf8 = false;      // the locale's character set is UTF-8
    bool no_color = false;  // NO_COLOR is set and not empty
};

// Sets the user's locale for the character set (LC_CTYPE) unless the
// program chose one, then looks.
OutputKind standard_output_kind();
