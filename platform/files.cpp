#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int regular_or_why(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

}  // namespace

int readable_regular_file(const char* path) {
    struct stat st{};
    if (stat(path, &st) != 0) return errno;
    if (int why = regular_or_why(st)) return why;
    return access(path, R_OK) == 0 ? 0 : errno;
}

int open_regular_file(const char* path, std::FILE** file) {
    *file = nullptr;
    if (int why = readable_regular_file(path)) return why;
    // Without waiting, in case something else took the name's place since.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st{};
    int why = fstat(fd, &st) != 0 ? errno : regular_or_why(st);
    if (!why && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) why = errno;
    if (!why && !(*file = fdopen(fd, "rb"))) why = errno;
    if (why) close(fd);
    return why;
}

std::string error_text(int err) { return err == EINVAL ? "not a regular file" : std::strerror(err); }
