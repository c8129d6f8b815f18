#include "settings/files.h"

#include "platform/config_home.h"
#include "settings/text.h"

int user_settings_path(std::string& path) {
    std::string dir;
    if (const int code = config_home(dir); code != 0) return code;
    path = dir + "/" + USER_SETTINGS_FILE;
    return 0;
}

std::string system_settings_path() { return path_from_environment(SYSTEM_SETTINGS_VARIABLE, AMORTA_SYSTEM_SETTINGS); }

std::vector<std::string> apply_settings_text(InstalledSettings& record, std::string_view text,
                                             const std::string& path, std::vector<std::string>* names,
                                             std::optional<std::string>* destination) {
    const std::string shown_path = printable_text(path);
    std::vector<std::string> warnings;
    int unsaid = 0;
    for (const SettingsLine& line : settings_lines(text)) {
        std::string why;
        const int refused = destination ? assign_file_setting(record, *destination, line.text, why)
                                        : assign_setting(record, line.text, why);
        if (refused != 0) {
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
