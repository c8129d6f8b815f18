// The calculator's installed-settings record as bytes cut from a program
// image: its fields by name, how each is shown and which values it takes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "calc/entry_layout.h"
#include "calc/settings.h"
#include "platform/platform.h"

inline constexpr std::string_view SETTINGS_MARKER = "Qox@#$%";
inline constexpr std::size_t RECORD_SIZE = sizeof(InstalledSettings);

// The calculator window with its frame (one column each side) and its
// shadow (one column) must fit the screen.
inline constexpr int LAST_WINDOW_COLUMN = SCREEN_COLS - (CALC_WIDTH + 3) + 1;

// A report page holds the six heading lines and at least one period line.
inline constexpr int FEWEST_PAGE_LINES = 7;

using RecordBytes = std::array<unsigned char, RECORD_SIZE>;

// Every field after the marker as "name=value" lines, in record order.
// Bytes that are not printable show as \xNN.
std::string describe_record(const RecordBytes& record);

// Sets one field from "name=value". Returns "" when done, else a message
// saying what is wrong; the record is then unchanged.
std::string assign_field(RecordBytes& record, std::string_view assignment);
