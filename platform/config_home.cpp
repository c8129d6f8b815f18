#include "platform/config_home.h"

#include <cerrno>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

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

std::string home_expanded(const std::string& path) {
    if (path != "~" && path.rfind("~/", 0) != 0) return path;
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable && *variable) home = variable;
    else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) home = entry->pw_dir;
    if (home.empty()) return path;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (path.size() == 1) return home;
    return (home == "/" ? "" : home) + path.substr(1);
}
