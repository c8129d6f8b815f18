#include "calc/start/user_settings.h"

#include <string>

#include "platform/command_line.h"
#include "platform/files.h"
#include "settings/files.h"
#include "settings/text.h"

namespace {

// The settings file at path over record; with destination, print_destination
// takes any length there (settings/files.h).
void apply_settings_file(InstalledSettings& record, const std::string& path, std::optional<std::string>* destination) {
    std::string text;
    unsigned mode = 0;
    const int code = read_regular_file(path, text, mode);
    if (missing_file(code)) return;
    if (code != 0) {
        error_line(printable_text(path) + ": " + file_error_text(code) + "; the settings in it are not used");
        return;
    }
    for (const std::string& warning : apply_settings_text(record, text, path, nullptr, destination)) error_line(warning);
}

}  // namespace

void apply_user_settings(InstalledSettings& record, std::optional<std::string>* destination) {
    std::string path;
    if (user_settings_path(path) == 0) apply_settings_file(record, path, destination);
}

void apply_settings_files(InstalledSettings& record, std::optional<std::string>* destination) {
    apply_settings_file(record, system_settings_path(), destination);
    apply_user_settings(record, destination);
}
