// amortacfg --user and --system: a settings file, shown and changed. The
// user's own file (calc/user_settings.h) is made with its directory for the
// user alone; the system-wide one, which every user reads, with its
// directory readable by all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class SettingsScope { User, System };

// The settings the file sets, one "name=value" a line in record order, on
// standard output; each wrong line of it as a warning on standard error.
// Returns 0, or 1 when the file has a wrong line or cannot be read. No file
// is no settings.
int show_settings_file(SettingsScope scope);

// Checks every assignment, then sets each in the file (made with its
// directory when missing), written through a temporary file and a rename.
// Returns 0, or 1 with a message when an assignment is wrong (the file is
// then unchanged) or the file cannot be read or written.
int change_settings_file(SettingsScope scope, const std::vector<std::string>& assignments);

// The text of a settings file with line ("name=value") in place of the
// first line that sets the same name, later ones of that name dropped; at
// the end when none does. Comments and other lines stay as they are.
std::string with_setting(std::string_view text, std::string_view line);
