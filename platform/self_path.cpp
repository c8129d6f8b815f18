/*
 * Asks the kernel for the program's path through /proc/self/exe, with a buffer that doubles from
 * 256 bytes.
 */
#include "platform/self_path.h"

#include <unistd.h>

#include <vector>

std::string self_path(const char* argv0) {
    std::vector<char> buffer(256);
    while (buffer.size() <= (std::size_t{1} << 20)) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) break;
        // A completely filled buffer counts as cut, since readlink reports no truncation.
        if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);  // may have been cut: try again with more room
    }
    return argv0 ? std::string(argv0) : std::string();
}
