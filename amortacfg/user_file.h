// amortacfg --user and --system: a settings file, shown and changed. The
// user's own file (settings/files.h) is made with its directory for the
// user alone; the system-wide one, which every user reads, with its
// directory readable by all.
//
// amortacfg's convention, here as in program_image.h: an operation returns
// 0, or 1 with the message for the user in its why, and writes nothing;
// main writes the output, the warnings and the message, and returns the
// exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class SettingsScope { User, System };

// A settings file as read: its path, and its text (none when the file is
// not there).
struct SettingsFile {
    std::string path;
    std::string text;
    bool exists = false;
};

// Reads the scope's file. Returns 0 (no file is a file without settings),
// or 1 with why when the user has no settings directory or the file cannot
// be read.
int read_settings_file(SettingsScope scope, SettingsFile& file, std::string& why);

// The settings the file sets, one "name=value" a line in record order; each
// wrong line of it gives a warning in warnings (apply_settings_text).
std::string file_settings(const SettingsFile& file, std::vector<std::string>& warnings);

// Checks every assignment, then sets each in the scope's file (made with
// its directory when missing), written through a temporary file and a
// rename. Returns 0, or 1 with why when an assignment is wrong (the file is
// then unchanged) or the file cannot be read or written.
int change_settings_file(SettingsScope scope, const std::vector<std::string>& assignments, std::string& why);

// The text of a settings file with line ("name=value") in place of the
// first line that sets the same name, later ones of that name dropped; at
// the end when none does. Comments and other lines stay as they are.
std::string with_setting(std::string_view text, std::string_view line);
