// Where the user's own settings live, and the user's home directory.
#pragma once

#include <string>

// The directory for per-user settings: $XDG_CONFIG_HOME when it is an
// absolute path, else $HOME/.config. Returns 0, or ENOENT when neither
// variable gives one.
int config_home(std::string& dir);

// The value of the environment variable when it is an absolute path, else
// otherwise: a path built into the program that a test may point elsewhere.
std::string path_from_environment(const char* variable, const std::string& otherwise);

// path with a leading "~/" (or a path of "~" alone) as a shell reads it: the
// home directory, $HOME, or the password entry's when HOME is unset or empty.
// A "~" anywhere else, and "~user", are left as they are; so is the path
// when no home directory is known.
std::string home_expanded(const std::string& path);
