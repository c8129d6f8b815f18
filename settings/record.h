// The installed-settings record: the calculator's defaults as its program
// image holds them, which amortacfg patches in the file and the settings
// files override at start. The record in the calculator itself is
// calc/settings.h.
//
// The settings library's conventions, in every header of this folder:
// - An operation that can fail returns int: 0 on success, 1 on failure
//   with what to tell the user in a std::string& why; one that asks the
//   platform (a path) returns its errno value, as the platform does.
// - It writes nothing to the terminal: a warning is returned as text, for
//   the program to show.
#pragma once

#include <cstdint>

inline constexpr int DESTINATION_WIDTH = 24;
// The destination field of the print set-up: the start of print_destination,
// the only part that is edited and used.
inline constexpr int DESTINATION_FIELD = 22;

// The calculator window's inner width (33 columns), which window_column
// places on the screen; calc/entry_layout.h lays the window out.
inline constexpr int CALC_WIDTH = 33;

struct InstalledSettings {
    char marker[7];           // "Qox@#$%", no terminator; never read
    uint8_t video_choice;     // 0-5, see fold_video_choice (calc/settings.h)
    char cursor_size;         // 'B' block cursors
    char default_mode;        // 'L' loan, else savings
    char clear_screen;        // 'Y' backdrop at start, clear at exit
    uint8_t window_column;    // 1-based left edge of the calculator window
    uint8_t lines_per_page;
    char print_destination[DESTINATION_WIDTH + 1];  // edited in place by the print set-up
    char colours;             // 'N' the PC's colours, 'H' high contrast
};

static_assert(sizeof(InstalledSettings) == 39, "the record is patched in the image byte by byte");

// The bytes, terminator included, that follow the record in the calculator's
// image. amortacfg changes a record only when they follow it, which tells
// the calculator's record from the marker's bytes anywhere else (in another
// program's strings, in a text file).
inline constexpr char SETTINGS_OWNER[] = "AMORTA installed settings";
