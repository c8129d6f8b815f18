/*
 * Resolves where a run's output goes, then commits or discards it. Opening picks standard output
 * or starts a file replacement, and leaves the descriptor in the target for writers. A writer that
 * needs a file name uses the replacement's temporary path or a scratch file, which is then copied
 * to the descriptor. Closing comes last, because only then does the written file take its final
 * name.
 */
#include "calc/batch/batch_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console_text.h"

namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

int open_batch_target(const BatchRequest& r, BatchTarget& target, std::string& error) {
    if (r.output.empty() || r.output == "-") {
        target.fd = STDOUT_FILENO;
        target.name = "standard output";
        target.to_file = false;
        return 0;
    }
    target.name = r.output;
    target.to_file = true;
    if (int failed = begin_file_replacement(r.output.c_str(), target.file)) {
        error = quoted(r.output) + ": " + std::strerror(failed);
        return 1;
    }
    target.fd = target.file.fd;
    return 0;
}

bool batch_target_is_terminal(const BatchTarget& target) { return descriptor_is_terminal(target.fd); }

std::string batch_target_path(const BatchTarget& target) { return target.to_file ? target.file.temp : std::string(); }

int copy_to_batch_target(const std::string& path, BatchTarget& target) {
    // Gone from the directory at once: only the descriptor holds it now.
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // errno is saved here because the unlink that follows may overwrite it.
    int failed = in < 0 ? errno : 0;
    ::unlink(path.c_str());
    char block[65536];
    while (failed == 0) {
        const ssize_t n = ::read(in, block, sizeof block);
        // A signal before any data arrived is no failure, so the read is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = errno;
        // Ends the loop both at end of file (0), with failed still 0, and on a read error.
        if (n <= 0) break;
        failed = write_text_fd(target.fd, block, static_cast<std::size_t>(n));
    }
    if (in >= 0) ::close(in);
    return failed;
}

// The writer's error takes precedence: the replacement is finished only after a clean write, and a
// failure in finishing is reported the same way.
int close_batch_target(BatchTarget& target, int write_error, std::string& error) {
    int failed = write_error;
    if (target.to_file) {
        if (failed == 0) failed = finish_file_replacement(target.file);
        else abandon_file_replacement(target.file);
    }
    if (failed == 0) return 0;
    error = (target.to_file ? quoted(target.name) : target.name) + ": " + std::strerror(failed);
    return 1;
}

int make_scratch_file(std::string& path) {
    const char* dir = std::getenv("TMPDIR");
    path = std::string(dir && *dir ? dir : P_tmpdir) + "/amorta-XXXXXX";
    // mkostemp replaces the X's in path itself, so the caller gets the name of a file that already
    // exists, empty and closed.
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}
