// Where the running program lives.
#pragma once

#include <string>

// The full path of the running executable, or argv0 (empty when null) when
// the system cannot tell. Any length.
std::string self_path(const char* argv0);
