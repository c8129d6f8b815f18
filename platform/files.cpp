#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int read_all(int fd, std::string& bytes) {
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) return 0;
        if (got < 0 && errno != EINTR) return errno;
        if (got > 0) bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

// Opens the regular file at path for reading: non-blocking, so that a named
// pipe or a device is refused, not waited on.
int open_regular(const char* path, int* fd, struct stat* info) {
    *fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (*fd < 0) return errno;
    const int code = ::fstat(*fd, info) != 0 ? errno : S_ISREG(info->st_mode) ? 0 : NOT_A_REGULAR_FILE;
    if (code != 0) {
        ::close(*fd);
        *fd = -1;
    }
    return code;
}

}  // namespace

std::string file_error_text(int code) { return code == NOT_A_REGULAR_FILE ? "not a regular file" : std::strerror(code); }

bool missing_file(int code) { return code == ENOENT || code == ENOTDIR; }

int read_regular_file(const std::string& path, std::string& bytes, unsigned& mode) {
    bytes.clear();
    int fd = -1;
    struct stat info {};
    int code = open_regular(path.c_str(), &fd, &info);
    if (code != 0) return code;
    code = read_all(fd, bytes);
    ::close(fd);
    mode = info.st_mode & 07777;
    return code;
}

int regular_file_access(const char* path, int how) {
    struct stat info {};
    if (::stat(path, &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return NOT_A_REGULAR_FILE;
    return ::access(path, how) == 0 ? 0 : errno;
}

int readable_regular_file(const char* path) { return regular_file_access(path, R_OK); }

int open_regular_file(const char* path, std::FILE** file) {
    *file = nullptr;
    int fd = -1;
    struct stat info {};
    int code = open_regular(path, &fd, &info);
    if (code != 0) return code;
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) code = errno;
    if (code == 0 && !(*file = ::fdopen(fd, "rb"))) code = errno;
    if (code != 0) ::close(fd);
    return code;
}

int directory_names(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return errno;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
        errno = 0;
    }
    const int code = errno;
    ::closedir(dir);
    return code;
}

std::string path_directory(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string path_base(const std::string& path) { return path.substr(path.rfind('/') + 1); }

int make_directories(const std::string& path, unsigned mode) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    const std::size_t slash = path.find_last_not_of('/') == std::string::npos
                                  ? std::string::npos
                                  : path.rfind('/', path.find_last_not_of('/'));
    if (slash != std::string::npos && slash > 0) {
        if (const int code = make_directories(path.substr(0, slash), mode); code != 0) return code;
    }
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0) return errno == EEXIST ? 0 : errno;
    // The mode as asked, whatever the umask took from it.
    if (::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) return errno;
    return 0;
}
