#include "amortacfg/user_file.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/file_output.h"
#include "platform/files.h"
#include "settings/files.h"
#include "settings/text.h"

namespace {

std::string without_line_end(std::string line) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// The line of one field as a settings file holds it: the destination at
// the length the file gave, the other fields as the record shows them.
std::string file_line(const InstalledSettings& record, const std::optional<std::string>& destination,
                      std::string_view name) {
    if (name == "print_destination" && destination) return "print_destination=" + printable_text(*destination);
    return without_line_end(describe_setting(record, name));
}

}  // namespace

int read_settings_file(SettingsScope scope, SettingsFile& file, std::string& why) {
    if (scope == SettingsScope::System) file.path = system_settings_path();
    else if (user_settings_path(file.path) != 0) {
        why = "no settings directory: neither XDG_CONFIG_HOME nor HOME is set";
        return 1;
    }
    unsigned mode = 0;
    const int code = read_regular_file(file.path, file.text, mode);
    file.exists = code == 0;
    if (code == 0 || missing_file(code)) return 0;
    why = printable_text(file.path) + ": " + file_error_text(code);
    return 1;
}

std::string file_settings(const SettingsFile& file, std::vector<std::string>& warnings) {
    InstalledSettings record{};
    std::vector<std::string> names;
    std::optional<std::string> destination;
    warnings = apply_settings_text(record, file.text, file.path, &names, &destination);
    const std::string all = describe_settings(record);
    std::string shown;
    for (const SettingsLine& line : settings_lines(all)) {
        const std::string_view name = setting_name(line.text);
        if (std::find(names.begin(), names.end(), name) != names.end())
            shown += file_line(record, destination, name) + "\n";
    }
    return shown;
}

int change_settings_file(SettingsScope scope, const std::vector<std::string>& assignments, std::string& why) {
    SettingsFile file;
    if (read_settings_file(scope, file, why) != 0) return 1;
    InstalledSettings record{};
    std::optional<std::string> destination;
    for (const std::string& assignment : assignments) {
        if (assign_file_setting(record, destination, assignment, why) != 0) return 1;
        file.text = with_setting(file.text, file_line(record, destination, setting_name(assignment)));
    }
    const bool system = scope == SettingsScope::System;
    const std::string dir = path_directory(file.path);
    if (const int code = make_directories(dir, system ? 0755 : 0700); code != 0) {
        why = printable_text(dir) + ": " + file_error_text(code);
        return 1;
    }
    // A new system-wide file is readable by every user, whatever the umask.
    const int mode = system && !file.exists ? 0644 : KEEP_MODE;
    if (const int code = write_whole_file(file.path.c_str(), file.text.data(), file.text.size(), mode); code != 0) {
        why = printable_text(file.path) + ": " + file_error_text(code);
        return 1;
    }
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
