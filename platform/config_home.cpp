#include "platform/config_home.h"

#include <cerrno>
#include <cstdlib>

int config_home(std::string& dir) {
    // A relative XDG_CONFIG_HOME is not used: it would depend on the
    // working directory.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        dir = xdg;
        return 0;
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) return ENOENT;
    dir = std::string(home) + (std::string(home).back() == '/' ? "" : "/") + ".config";
    return 0;
}

std::string path_from_environment(const char* variable, const std::string& otherwise) {
    const char* value = std::getenv(variable);
    return value && value[0] == '/' ? std::string(value) : otherwise;
}
