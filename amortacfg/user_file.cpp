#include "amortacfg/user_file.h"

#include <algorithm>

#include "calc/settings_text.h"
#include "calc/user_settings.h"
#include "platform/command_line.h"
#include "platform/file_output.h"
#include "platform/files.h"

namespace {

// The file's path and text; a file that is not there has no text, and
// exists false.
int read_settings_file(SettingsScope scope, std::string& path, std::string& text, bool& exists) {
    if (scope == SettingsScope::System) path = system_settings_path();
    else if (user_settings_path(path) != 0)
        return command_error("no settings directory: neither XDG_CONFIG_HOME nor HOME is set");
    unsigned mode = 0;
    const int code = read_regular_file(path, text, mode);
    exists = code == 0;
    if (code == 0 || missing_file(code)) return 0;
    return command_error(printable_text(path) + ": " + file_error_text(code));
}

std::string without_line_end(std::string line) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

}  // namespace

int show_settings_file(SettingsScope scope) {
    std::string path, text;
    bool exists = false;
    if (read_settings_file(scope, path, text, exists) != 0) return 1;
    InstalledSettings record{};
    std::vector<std::string> names;
    const std::vector<std::string> warnings = apply_settings_text(record, text, path, &names);
    const std::string all = describe_settings(record);
    std::string shown;
    for (const SettingsLine& line : settings_lines(all))
        if (std::find(names.begin(), names.end(), setting_name(line.text)) != names.end())
            shown += std::string(line.text) + "\n";
    if (print_text(shown.data(), shown.size()) != 0) return command_error("cannot write the settings");
    for (const std::string& warning : warnings) error_line(warning);
    return warnings.empty() ? 0 : 1;
}

int change_settings_file(SettingsScope scope, const std::vector<std::string>& assignments) {
    std::string path, text;
    bool exists = false;
    if (read_settings_file(scope, path, text, exists) != 0) return 1;
    InstalledSettings record{};
    for (const std::string& assignment : assignments) {
        std::string why;
        if (assign_setting(record, assignment, why) != 0) return command_error(why);
        text = with_setting(text, without_line_end(describe_setting(record, setting_name(assignment))));
    }
    const bool system = scope == SettingsScope::System;
    const std::string dir = path_directory(path);
    if (const int code = make_directories(dir, system ? 0755 : 0700); code != 0)
        return command_error(printable_text(dir) + ": " + file_error_text(code));
    // A new system-wide file is readable by every user, whatever the umask.
    const int mode = system && !exists ? 0644 : KEEP_MODE;
    if (const int code = write_whole_file(path.c_str(), text.data(), text.size(), mode); code != 0)
        return command_error(printable_text(path) + ": " + file_error_text(code));
    return 0;
}

std::string with_setting(std::string_view text, std::string_view line) {
    const std::string_view name = setting_name(line);
    std::string result;
    std::size_t copied = 0;  // text before this is in result, or dropped
    bool placed = false;
    for (const SettingsLine& setting : settings_lines(text)) {
        if (setting_name(setting.text) != name) continue;
        const std::size_t at = static_cast<std::size_t>(setting.text.data() - text.data());
        const std::size_t before = text.rfind('\n', at);
        const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
        const std::size_t after = text.find('\n', at);
        result.append(text.substr(copied, start - copied));
        if (!placed) result.append(line).append("\n");
        placed = true;
        copied = after == std::string_view::npos ? text.size() : after + 1;
    }
    result.append(text.substr(copied));
    if (!placed) {
        if (!result.empty() && result.back() != '\n') result += '\n';
        result.append(line).append("\n");
    }
    return result;
}
