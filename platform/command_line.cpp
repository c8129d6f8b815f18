#include "platform/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/console_text.h"
#include "platform/self_path.h"

std::string program_name() {
    const char* name = program_invocation_short_name;
    if (name && *name) return name;
    std::string path = self_path(nullptr);
    return path.substr(path.find_last_of('/') + 1);
}

const char* program_version() { return AMORTA_VERSION; }

bool is_long_option(const char* arg) { return arg && std::strncmp(arg, "--", 2) == 0; }

int print_text(const char* text, std::size_t length) {
    return write_text_fd(STDOUT_FILENO, text, length) == 0 ? 0 : FAILURE_STATUS;
}

int print_version() {
    const std::string line = program_name() + " " + program_version() + "\n";
    return print_text(line.data(), line.size());
}

void error_line(const std::string& message) {
    const std::string line = program_name() + ": " + message + "\n";
    write_text_fd(STDERR_FILENO, line.data(), line.size());
}

int command_error(const std::string& message) {
    error_line(message);
    return FAILURE_STATUS;
}

int usage_error(const std::string& message) {
    const std::string name = program_name();
    error_line(message + " (see '" + name + " --help')");
    return USAGE_STATUS;
}

int unknown_option(const char* arg) { return usage_error(std::string("unknown option '") + arg + "'"); }

namespace {

// The option getopt_long just met: its long name, or its letter.
std::string option_typed(const option* longopts) {
    for (const option* o = longopts; o->name; ++o) {
        if (o->val == ::optopt) return std::string("--") + o->name;
    }
    return std::string("-") + static_cast<char>(::optopt);
}

}  // namespace

int option_error(int result, char* const* argv, const option* longopts) {
    if (result == ':') return usage_error("option '" + option_typed(longopts) + "' needs a value");
    if (::optopt == 0) return unknown_option(argv[::optind - 1]);
    if (::optopt > 255) return usage_error("option '" + option_typed(longopts) + "' takes no value");
    return usage_error("unknown option '" + option_typed(longopts) + "'");
}
