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
    std::vector<std::string> warnings;
    for (const SettingsLine& line : settings_lines(text)) {
        std::string why;
        if (assign_setting(record, line.text, why) != 0) {
            warnings.push_back(path + ":" + std::to_string(line.number) + ": " + why + "; the line is skipped");
        } else if (names) {
            names->emplace_back(setting_name(line.text));
        }
    }
    return warnings;
}

void apply_user_settings(InstalledSettings& record) {
    std::string path, text;
    unsigned mode = 0;
    if (user_settings_path(path) != 0) return;
    const int code = read_regular_file(path, text, mode);
    if (missing_file(code)) return;
    if (code != 0) {
        error_line(path + ": " + file_error_text(code) + "; the settings in it are not used");
        return;
    }
    for (const std::string& warning : apply_settings_text(record, text, path)) error_line(warning);
}
