// The installed settings as text: each field by the name amortacfg shows and
// the per-user settings file uses, the values it takes, and the lines of a
// settings file. amortacfg and the calculator both go through here, so they
// agree on every name and value.
#pragma once

#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "settings/record.h"

// The calculator window with its frame (one column each side) and its
// shadow (one column) must fit the screen.
inline constexpr int LAST_WINDOW_COLUMN = SCREEN_COLS - (CALC_WIDTH + 3) + 1;

// A report page holds the six heading lines and at least one period line;
// the length is kept in a byte.
inline constexpr int FEWEST_PAGE_LINES = 7;
inline constexpr int MOST_PAGE_LINES = 255;

// Every field after the marker as "name=value" lines, in record order.
// Bytes that are not printable show as \xNN.
std::string describe_settings(const InstalledSettings& record);

// The "name=value" line of one field; "" when no field has that name.
std::string describe_setting(const InstalledSettings& record, std::string_view name);

// Sets one field from "name=value"; blanks around the name and the value do
// not count. Returns 0, or 1 with why saying what is wrong; the record is
// then unchanged.
int assign_setting(InstalledSettings& record, std::string_view assignment, std::string& why);

// The longest destination a settings file gives: a path as long as the
// system takes. The installed record holds DESTINATION_FIELD characters.
inline constexpr std::size_t LONGEST_DESTINATION = PATH_MAX - 1;

// As assign_setting, for a line of a settings file: print_destination takes
// printable text of up to LONGEST_DESTINATION characters into destination,
// and into the record's field too when it fits there (else the field is
// left as it was). The other fields are set as assign_setting sets them.
int assign_file_setting(InstalledSettings& record, std::optional<std::string>& destination,
                        std::string_view assignment, std::string& why);

// The field name an assignment starts with, blanks around it taken away.
std::string_view setting_name(std::string_view assignment);

// Returns 0 when every field holds a value that assign_setting gives it,
// else 1 with why set to the first field that does not ("name=value").
int check_settings(const InstalledSettings& record, std::string& why);

// text as it can be shown on a terminal: printable ASCII and whole UTF-8
// characters from U+00A0 on as they are, every other byte (controls, DEL,
// the C1 controls, bytes of no whole character) as \xNN.
std::string printable_text(std::string_view text);

// The lines of a settings file that hold settings: blank lines and lines
// whose first non-blank character is '#' are left out, blanks and a carriage
// return at either end taken away. Numbers count from 1.
struct SettingsLine {
    int number;
    std::string_view text;
};
std::vector<SettingsLine> settings_lines(std::string_view file_text);
