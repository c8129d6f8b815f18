// The settings files: name=value lines over the installed record. The
// system-wide file (under the installation's sysconfdir, /etc/amorta/settings
// for the Debian package) comes first, then the user's own, so each field
// is the user's, else the system's, else the installed record's. Where
// they are and what their text does to a record; the calculator reads them
// at start (calc/start/user_settings.h), amortacfg shows and changes them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/record.h"

// The file under the user's settings directory (config_home).
inline constexpr const char* USER_SETTINGS_FILE = "amorta/settings";

// The path of the user's settings file. Returns 0, or ENOENT when the user
// has no settings directory.
int user_settings_path(std::string& path);

// The environment variable that names another system-wide file (the tests'
// own); an absolute path only.
inline constexpr const char* SYSTEM_SETTINGS_VARIABLE = "AMORTA_SYSTEM_SETTINGS";

// The path of the system-wide settings file: the one built in, or the one
// SYSTEM_SETTINGS_VARIABLE names.
std::string system_settings_path();

// The wrong lines of one file that are each named in a warning.
inline constexpr std::size_t MOST_LINE_WARNINGS = 10;

// Applies each setting line of text, the contents of the file at path, to
// record in order, later lines over earlier ones. A wrong line is skipped;
// each of the first MOST_LINE_WARNINGS gives a warning "PATH:LINE: problem",
// and one more warning "PATH: N more wrong lines are skipped" counts the
// rest. What the file says is shown with its control bytes escaped
// (printable_text) and long values cut short. The names of the fields set
// go to names when it is not null. With destination, print_destination
// takes any length up to LONGEST_DESTINATION there (assign_file_setting);
// without, only what the record's field holds.
std::vector<std::string> apply_settings_text(InstalledSettings& record, std::string_view text,
                                             const std::string& path, std::vector<std::string>* names = nullptr,
                                             std::optional<std::string>* destination = nullptr);
