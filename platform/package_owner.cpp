#include "platform/package_owner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/program_path.h"

extern char** environ;

namespace {

// What dpkg-query -S prints for path, one "packages: path" a line; its exit
// status in *status.
int query_output(const std::string& query, const std::string& path, std::string* out, int* status) {
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const char* argv[] = {query.c_str(), "-S", path.c_str(), nullptr};
    pid_t pid = -1;
    const int started = ::posix_spawn(&pid, query.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    if (started != 0) {
        ::close(pipe_ends[0]);
        return started;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipe_ends[0], buffer, sizeof buffer);
        if (got > 0) out->append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR) break;
    }
    ::close(pipe_ends[0]);
    int wait_status = 0;
    while (::waitpid(pid, &wait_status, 0) < 0)
        if (errno != EINTR) return errno;
    *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return 0;
}

// The packages of the line that names exactly path (the query's argument
// is a pattern, which may match other paths too); diversions are no owners.
std::string owners_of(std::string_view listing, const std::string& path) {
    while (!listing.empty()) {
        const std::size_t end = listing.find('\n');
        const std::string_view line = listing.substr(0, end);
        listing.remove_prefix(end == std::string_view::npos ? listing.size() : end + 1);
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos || line.starts_with("diversion ")) continue;
        if (line.substr(colon + 2) == path) return std::string(line.substr(0, colon));
    }
    return "";
}

int owners(const std::string& query, const std::string& path, std::string* package) {
    std::string listing;
    int status = 0;
    if (const int code = query_output(query, path, &listing, &status); code != 0) return code;
    *package = status == 0 ? owners_of(listing, path) : "";
    return 0;
}

}  // namespace

int package_owning(const std::string& path, std::string* package) {
    package->clear();
    std::string query;
    if (platform_find_program("dpkg-query", &query) != 0) return 0;
    // The query takes a pattern: only absolute paths are asked for, the one
    // given and the file it leads to.
    if (!path.empty() && path[0] == '/')
        if (const int code = owners(query, path, package); code != 0 || !package->empty()) return code;
    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real) || path == real) return 0;
    return owners(query, real, package);
}
