// The installed-settings record inside the calculator, kept in the
// program's initialised data after its marker so that a patched executable
// carries other defaults (the record itself: settings/record.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/record.h"

// The record itself, in the image just before SETTINGS_OWNER. The print
// set-up edits print_destination here; per-user settings are applied here
// at start.
extern InstalledSettings& installed_settings;

// A copy of the record read byte by byte through a volatile path, so the
// values come from the program image as it is on disk, never from constants
// the compiler folded in.
InstalledSettings read_installed_settings();

// A destination too long for the record's field, from a settings file or
// typed in the print set-up; empty while the field holds the destination.
extern std::string long_destination;

// The destination as it stands, cut at its trailing blanks: the long one,
// else the record's field.
std::string print_destination();

// Sets the destination: into the record's field when it fits (blank-filled),
// else into long_destination with the field holding its start.
void set_print_destination(std::string_view name);

// The record back to what the program image held at start, undoing the
// per-user settings and the print set-up's edits (long_destination too).
void settings_reset();

// The method argument for the video set-up: 0-2 as they are, 3 as -3,
// 4 as -1, 5 as -2 (negative: leave the video mode alone). Unknown values
// count as 5.
int fold_video_choice(uint8_t choice);
