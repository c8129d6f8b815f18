// The installed defaults, kept in the program's initialised data after a
// marker so that a patched executable carries other defaults.
#pragma once

#include <cstdint>

inline constexpr int DESTINATION_WIDTH = 24;
// The destination field of the print set-up: the start of print_destination,
// the only part that is edited and used.
inline constexpr int DESTINATION_FIELD = 22;

struct InstalledSettings {
    char marker[7];           // "Qox@#$%", no terminator; never read
    uint8_t video_choice;     // 0-5, see fold_video_choice
    char cursor_size;         // 'B' block cursors
    char default_mode;        // 'L' loan, else savings
    char clear_screen;        // 'Y' backdrop at start, clear at exit
    uint8_t window_column;    // 1-based left edge of the calculator window
    uint8_t lines_per_page;
    char print_destination[DESTINATION_WIDTH + 1];  // edited in place by the print set-up
};

static_assert(sizeof(InstalledSettings) == 38, "the record is patched in the image byte by byte");

// The bytes, terminator included, that follow the record in the calculator's
// image. amortacfg changes a record only when they follow it, which tells
// the calculator's record from the marker's bytes anywhere else (in another
// program's strings, in a text file).
inline constexpr char SETTINGS_OWNER[] = "AMORTA installed settings";

// The record itself, in the image just before SETTINGS_OWNER. The print
// set-up edits print_destination here; per-user settings are applied here
// at start.
extern InstalledSettings& installed_settings;

// A copy of the record read byte by byte through a volatile path, so the
// values come from the program image as it is on disk, never from constants
// the compiler folded in.
InstalledSettings read_installed_settings();

// The record back to what the program image held at start, undoing the
// per-user settings and the print set-up's edits.
void settings_reset();

// The method argument for the video set-up: 0-2 as they are, 3 as -3,
// 4 as -1, 5 as -2 (negative: leave the video mode alone). Unknown values
// count as 5.
int fold_video_choice(uint8_t choice);
