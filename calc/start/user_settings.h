// The settings files read at start, over the installed record: the
// system-wide one, then the user's own (settings/files.h says where they
// are and what their lines do).
#pragma once

#include <string>

#include "settings/record.h"

// Applies the settings file at path to record, writing each warning on
// standard error. A file that is not there is no settings; one that cannot
// be read gives a warning.
void apply_settings_file(InstalledSettings& record, const std::string& path);

// apply_settings_file with the user's file (none without a settings
// directory).
void apply_user_settings(InstalledSettings& record);

// The system-wide file, then the user's.
void apply_settings_files(InstalledSettings& record);
