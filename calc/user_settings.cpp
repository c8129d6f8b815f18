#include "calc/user_settings.h"

#include "calc/settings_text.h"
#include "platform/command_line.h"
#include "platform/config_home.h"
#include "platform/files.h"

int user_settings_path(std::string& path) {
    std::string dir;
    if (const int code = config_home(dir); code != 0) return code;
    path = dir + "/" + USER_SETTINGS_FILE;
    return 0;
}

std::vector<std::string> apply_settings_text(InstalledSettings& record, std::string_view text,
                                             const std::string& path, std::vector<std::string>* names) {
    const std::string shown_path = printable_text(path);
    std::vector<std::string> warnings;
    int unsaid = 0;
    for (const SettingsLine& line : settings_lines(text)) {
        std::string why;
        if (assign_setting(record, line.text, why) != 0) {
            if (warnings.size() < MOST_LINE_WARNINGS)
                warnings.push_back(shown_path + ":" + std::to_string(line.number) + ": " + why + "; the line is skipped");
            else
                ++unsaid;
        } else if (names) {
            names->emplace_back(setting_name(line.text));
        }
    }
    if (unsaid > 0)
        warnings.push_back(shown_path + ": " + std::to_string(unsaid) + " more wrong line" + (unsaid == 1 ? " is" : "s are") +
                           " skipped");
    return warnings;
}

std::string system_settings_path() { return path_from_environment(SYSTEM_SETTINGS_VARIABLE, AMORTA_SYSTEM_SETTINGS); }

void apply_settings_file(InstalledSettings& record, const std::string& path) {
    std::string text;
    unsigned mode = 0;
    const int code = read_regular_file(path, text, mode);
    if (missing_file(code)) return;
    if (code != 0) {
        error_line(printable_text(path) + ": " + file_error_text(code) + "; the settings in it are not used");
        return;
    }
    for (const std::string& warning : apply_settings_text(record, text, path)) error_line(warning);
}

void apply_user_settings(InstalledSettings& record) {
    std::string path;
    if (user_settings_path(path) == 0) apply_settings_file(record, path);
}

void apply_settings_files(InstalledSettings& record) {
    apply_settings_file(record, system_settings_path());
    apply_user_settings(record);
}
