// The settings files read at start, over the installed record: the
// system-wide one, then the user's own (settings/files.h says where they
// are and what their lines do).
#pragma once

#include <optional>
#include <string>

#include "settings/record.h"

// The user's settings file over record, each warning written on standard
// error (none without a settings directory). A file that is not there is no
// settings; one that cannot be read gives a warning. With destination,
// print_destination takes any length there (settings/files.h).
void apply_user_settings(InstalledSettings& record, std::optional<std::string>* destination = nullptr);

// The system-wide file, then the user's.
void apply_settings_files(InstalledSettings& record, std::optional<std::string>* destination = nullptr);
