// amortacfg: shows or changes the installed settings of an AMORTA program,
// the system-wide settings file, or the user's own.
#include <getopt.h>

#include <cstring>
#include <string>
#include <vector>

#include "amortacfg/program_image.h"
#include "amortacfg/user_file.h"
#include "platform/command_line.h"
#include "platform/package_owner.h"
#include "platform/program_path.h"
#include "settings/files.h"
#include "settings/text.h"

namespace {

const char USAGE[] =
    "Usage: amortacfg [-o OUT] [--force] PROGRAM [name=value ...]\n"
    "       amortacfg --system [name=value ...]\n"
    "       amortacfg --user [name=value ...]\n"
    "Shows or changes the installed settings of the AMORTA calculator.\n"
    "\n"
    "  PROGRAM          the calculator; a name without '/' is looked for in PATH\n"
    "  name=value       a setting to change; without any, the settings are shown\n"
    "  -o, --output=OUT write the changed program to OUT, leaving PROGRAM as it is\n"
    "  --force          change a program file that an installed package owns\n"
    "  --system         show or change the system-wide settings file instead,\n"
    "                   which the calculator reads over its installed settings\n"
    "  --user           show or change the user's own settings file instead,\n"
    "                   which the calculator reads over both\n"
    "  -h, --help       show this text\n"
    "  --version        show the version\n"
    "\n"
    "Settings: video_choice, cursor_size, default_mode, clear_screen,\n"
    "window_column, lines_per_page, print_destination (see amortacfg(1)).\n";

enum Option { HELP = 256, VERSION, USER, SYSTEM, FORCE, OUTPUT };

const option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, HELP},
    {"version", no_argument, nullptr, VERSION},
    {"user", no_argument, nullptr, USER},
    {"system", no_argument, nullptr, SYSTEM},
    {"force", no_argument, nullptr, FORCE},
    {"output", required_argument, nullptr, OUTPUT},
    {nullptr, 0, nullptr, 0},
};

// The program file a name stands for: a path as it is, a bare name from PATH.
int find_calculator(const std::string& name, std::string& path, std::string& why) {
    if (name.find('/') != std::string::npos) {
        path = name;
        return 0;
    }
    if (platform_find_program(name.c_str(), &path) == 0) return 0;
    why = name + ": no such program in PATH (to name a file in this directory, write ./" + name + ")";
    return 1;
}

// A program file that an installed package owns is the package manager's:
// a change to it shows as damage to the package and goes with its next
// upgrade. 0 when target may be written, else 1 with why.
int check_not_packaged(const std::string& target, std::string& why) {
    std::string package;
    if (package_owning(target, &package) != 0 || package.empty()) return 0;
    why = target + " belongs to the installed package " + package +
          ", whose next upgrade would undo the change; set the defaults for every user with "
          "'amortacfg --system name=value', or give --force to change the file all the same";
    return 1;
}

int show_or_change_program(const std::string& name, const std::string& out, bool force,
                           const std::vector<std::string>& assignments) {
    std::string program, why;
    if (find_calculator(name, program, why) != 0) return command_error(why);
    const std::string target = out.empty() ? program : out;
    const bool writes = !assignments.empty() || !out.empty();
    ProgramImage image;
    if (load_image(program, image, why) != 0) return command_error(why);
    InstalledSettings record = image_record(image);
    if (assignments.empty() && out.empty()) {
        const std::string text = describe_settings(record);
        return print_text(text.data(), text.size()) == 0 ? 0 : command_error("cannot write the settings");
    }
    for (const std::string& assignment : assignments) {
        if (assign_setting(record, assignment, why) != 0) return command_error(why);
        if (set_image_record(image, record, why) != 0) return command_error("'" + assignment + "' is refused: " + why);
    }
    if (writes && !force && check_not_packaged(target, why) != 0) return command_error(why);
    if (save_image(image, target, why) != 0) return command_error(why);
    return 0;
}

int show_or_change_file(SettingsScope scope, const std::vector<std::string>& assignments) {
    std::string why;
    if (!assignments.empty()) return change_settings_file(scope, assignments, why) == 0 ? 0 : command_error(why);
    SettingsFile file;
    if (read_settings_file(scope, file, why) != 0) return command_error(why);
    std::vector<std::string> warnings;
    const std::string text = file_settings(file, warnings);
    if (print_text(text.data(), text.size()) != 0) return command_error("cannot write the settings");
    for (const std::string& warning : warnings) error_line(warning);
    return warnings.empty() ? 0 : FAILURE_STATUS;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    bool user = false, system = false, force = false;
    int result;
    ::opterr = 0;
    while ((result = ::getopt_long(argc, argv, ":ho:", LONG_OPTIONS, nullptr)) != -1) {
        switch (result) {
        case 'h':
        case HELP: {
            const std::string usage = USAGE + ("The system-wide settings file is " + system_settings_path() + ".\n");
            return print_text(usage.data(), usage.size());
        }
        case VERSION: return print_version();
        case USER: user = true; break;
        case SYSTEM: system = true; break;
        case FORCE: force = true; break;
        case 'o':
        case OUTPUT: out = ::optarg; break;
        default: return option_error(result, argv, LONG_OPTIONS);
        }
    }
    std::vector<std::string> args(argv + ::optind, argv + argc);
    if (user && system) return usage_error("--user and --system name two files; give one");
    if (user || system) {
        const char* option = user ? "--user" : "--system";
        if (!out.empty()) return usage_error(std::string(option) + " writes the settings file; -o does not go with it");
        if (force) return usage_error(std::string(option) + " writes the settings file; --force does not go with it");
        return show_or_change_file(user ? SettingsScope::User : SettingsScope::System, args);
    }
    if (args.empty()) return usage_error("no PROGRAM given");
    const std::string name = args.front();
    args.erase(args.begin());
    return show_or_change_program(name, out, force, args);
}
