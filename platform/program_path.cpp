/*
 * Turns a program name into a path by testing candidates in order and stopping at the first that
 * passes the executable check, leaving the path empty on failure.
 */
#include "platform/program_path.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace {

// A regular file this process may run (a directory passes access's test).
bool executable(const std::string& path) { return regular_file_access(path.c_str(), X_OK) == 0; }

}  // namespace

int platform_find_program(const char* name, std::string* path) {
    path->clear();
    if (!name || !*name) return ENOENT;
    if (std::strchr(name, '/')) {
        if (!executable(name)) return ENOENT;
        *path = name;
        return 0;
    }
    const char* search = std::getenv("PATH");
    const std::string dirs = search ? search : "/usr/local/bin:/usr/bin:/bin";
    // The <= lets a trailing colon count as an empty last entry: with "/bin:" the second pass has
    // start 5, equal to the size, and tries "./name"; start then becomes 6 and ends the loop.
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (executable(candidate)) {
            *path = candidate;
            return 0;
        }
        start = end + 1;
    }
    return ENOENT;
}
