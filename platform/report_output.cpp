#include "platform/report_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/backend.h"
#include "platform/files.h"

namespace {

constexpr int OPEN_FLAGS = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

// Where the kernel's protected_symlinks and protected_regular apply: a
// sticky directory that everyone may write to.
bool shared_directory(const struct stat& dir) {
    return (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
}

int opened(int result, int* fd) {
    if (result < 0) return errno;
    *fd = result;
    return 0;
}

// In a shared directory: a new file is made without following anything;
// an entry that is already there is opened only when it is the user's or
// the directory owner's, which nobody else can replace in the meantime.
int open_in_shared(int dir_fd, const struct stat& dir, const char* base, int* fd) {
    const int created = openat(dir_fd, base, OPEN_FLAGS | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (created >= 0 || errno != EEXIST) return opened(created, fd);
    struct stat entry;
    if (fstatat(dir_fd, base, &entry, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (entry.st_uid != geteuid() && entry.st_uid != dir.st_uid) return EACCES;
    return opened(openat(dir_fd, base, OPEN_FLAGS | O_TRUNC), fd);
}

// Waits for fd to take more, with the keyboard where the backend has one.
bool output_ready(int fd, int ms) {
    Backend* b = current_backend();
    if (b->wait_output) return b->wait_output(fd, ms);
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, ms) == 1;
}

// write(2) that reports a reader gone as EPIPE instead of ending the
// program with SIGPIPE.
ssize_t write_quietly(int fd, const char* data, std::size_t length) {
    struct sigaction ignore{}, before{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &before);
    const ssize_t written = write(fd, data, length);
    const int error = errno;
    sigaction(SIGPIPE, &before, nullptr);
    errno = error;
    return written;
}

}  // namespace

int report_open_file(const char* name, int* fd) {
    *fd = -1;
    const std::string dir = path_directory(name), base = path_base(name);
    if (base.empty()) return EISDIR;
    const int dir_fd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return errno;
    struct stat d;
    int error = fstat(dir_fd, &d) != 0 ? errno : 0;
    if (error == 0)
        error = shared_directory(d) ? open_in_shared(dir_fd, d, base.c_str(), fd)
                                    : opened(openat(dir_fd, base.c_str(), OPEN_FLAGS | O_CREAT | O_TRUNC, 0666), fd);
    close(dir_fd);
    return error;
}

int report_open_device(const char* path, int* fd) {
    *fd = -1;
    return opened(open(path, OPEN_FLAGS | O_APPEND), fd);
}

int report_write(int fd, const char* data, std::size_t length, int ms, std::size_t* written) {
    *written = 0;
    for (bool waited = false;; waited = true) {
        const ssize_t n = write_quietly(fd, data, length);
        if (n > 0) {
            *written = static_cast<std::size_t>(n);
            return 0;
        }
        if (n == 0) return length == 0 ? 0 : ENOSPC;
        if (errno == EINTR) return 0;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        if (waited || ms <= 0 || !output_ready(fd, ms)) return 0;
    }
}

int stream_write(int fd, const char* data, std::size_t length, std::size_t* written) {
    *written = 0;
    for (;;) {
        const ssize_t n = write(fd, data, length);
        if (n > 0) {
            *written = static_cast<std::size_t>(n);
            return 0;
        }
        if (n == 0) return length == 0 ? 0 : ENOSPC;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, -1);
        } else if (errno != EINTR) {
            return errno;
        }
    }
}

int report_close(int fd) { return close(fd) == 0 ? 0 : errno; }
