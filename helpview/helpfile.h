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

// The same, but the text is expanded only as far as it is needed: its
// first HELPLOAD_FIRST bytes now (about a screenful and the header lines
// before it), the rest when helpload_more asks, the file kept open till
// then. A load that follows expands what is left of this text first.
inline constexpr uint16_t HELPLOAD_FIRST = 2048;
char* helpload_first(const char* name, uint16_t* length);
// Expands the last text loaded on until at least until bytes of it are
// out (behind the progress box, which goes on from where the load left
// it), and returns how many are; 0 expands nothing.
uint16_t helpload_more(uint16_t until);

// Why the last helpload found no help file: the errno value that kept the
// file from being opened (NOT_A_REGULAR_FILE for anything but a regular
// file), or 0 when it was opened but holds no help.
int helpload_error();

// Program start: no load has failed.
void helpload_reset();
