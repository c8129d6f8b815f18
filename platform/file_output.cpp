#include "platform/file_output.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console_text.h"
#include "platform/files.h"

namespace {

constexpr int LINKS_FOLLOWED = 40;   // as many as the kernel follows in one path

// /dev/stdout, /dev/fd/N and /proc/self/fd/N name an open descriptor: the
// link lives in /proc.
bool names_a_descriptor(const std::string& link) {
    struct statfs fs;
    return ::statfs(path_directory(link).c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

int read_link(const std::string& link, std::string* target) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) < buffer.size()) {
            target->assign(buffer.data(), n);
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int write_all(int fd, const void* data, std::size_t size) {
    return write_text_fd(fd, static_cast<const char*>(data), size);
}

int write_directly(const std::string& path, const void* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    int failed = write_all(fd, data, size);
    if (::close(fd) != 0 && failed == 0) failed = errno;
    return failed;
}

// The permissions a new file gets: 0666 less the process's umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

mode_t mode_of(int mode, const struct stat* old) {
    if (mode != KEEP_MODE) return static_cast<mode_t>(mode);
    return old ? old->st_mode & 07777 : new_file_mode();
}

// Writes the temporary file beside path and renames it over path; old is
// the file being replaced, or null for a new name.
int replace(const std::string& path, const struct stat* old, int mode, const void* data, std::size_t size) {
    std::string temp = path_directory(path) + "/." + path_base(path) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int failed = ::fchmod(fd, mode_of(mode, old)) != 0 ? errno : 0;
    // Only a privileged caller can give the file back to its owner; anyone
    // else replacing a file makes it their own, as any editor does.
    if (old && failed == 0 && ::geteuid() == 0 && ::fchown(fd, old->st_uid, old->st_gid) != 0) failed = errno;
    if (failed == 0) failed = write_all(fd, data, size);
    if (failed == 0 && ::fsync(fd) != 0) failed = errno;
    if (::close(fd) != 0 && failed == 0) failed = errno;
    if (failed == 0 && ::rename(temp.c_str(), path.c_str()) != 0) failed = errno;
    if (failed != 0) ::unlink(temp.c_str());
    return failed;
}

}  // namespace

int write_whole_file(const char* name, const void* data, std::size_t size, int mode) {
    std::string path = name;
    for (int links = 0;; ++links) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? replace(path, nullptr, mode, data, size) : errno;
        if (S_ISREG(st.st_mode)) return replace(path, &st, mode, data, size);
        if (!S_ISLNK(st.st_mode) || names_a_descriptor(path)) return write_directly(path, data, size);
        if (links == LINKS_FOLLOWED) return ELOOP;
        std::string target;
        if (int failed = read_link(path, &target)) return failed;
        path = !target.empty() && target[0] == '/' ? target : path_directory(path) + "/" + target;
    }
}
