// Help files: the 13-byte header and the LZHUF stream behind it, expanded
// into one block of memory behind a progress box (progress.h).
#pragma once
#include <cstdint>

// Reads and expands the help file. The text (length bytes, no terminator,
// never freed) on success; null with length 0 when the file is missing,
// unreadable or not a help file; null with length L when the L bytes of
// memory are not there.
// Only a regular file is read: anything else counts as missing, and
// opening it never waits.
char* helpload(const char* name, uint16_t* length);
// Why the last helpload found no help file: the errno value that kept the
// file from being opened (NOT_A_REGULAR_FILE for anything but a regular
// file), or 0 when it was opened but holds no help.
int helpload_error();

// Program start: no load has failed.
void helpload_reset();
