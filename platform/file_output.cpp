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

// Opens a device, a FIFO or a descriptor's name to be written directly.
int open_directly(const std::string& path, FileReplacement& file) {
    file.fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) return errno;
    file.path = path;
    file.temp.clear();
    return 0;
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

// Opens the temporary file beside path that will be renamed over it; old
// is the file being replaced, or null for a new name.
int open_temporary(const std::string& path, const struct stat* old, int mode, FileReplacement& file) {
    std::string temp = path_directory(path) + "/." + path_base(path) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int failed = ::fchmod(fd, mode_of(mode, old)) != 0 ? errno : 0;
    // Only a privileged caller can give the file back to its owner; anyone
    // else replacing a file makes it their own, as any editor does.
    if (old && failed == 0 && ::geteuid() == 0 && ::fchown(fd, old->st_uid, old->st_gid) != 0) failed = errno;
    if (failed != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return failed;
    }
    file.fd = fd;
    file.path = path;
    file.temp = temp;
    return 0;
}

}  // namespace

int begin_file_replacement(const char* name, FileReplacement& file, int mode) {
    std::string path = name;
    for (int links = 0;; ++links) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? open_temporary(path, nullptr, mode, file) : errno;
        if (S_ISREG(st.st_mode)) return open_temporary(path, &st, mode, file);
        if (!S_ISLNK(st.st_mode) || names_a_descriptor(path)) return open_directly(path, file);
        if (links == LINKS_FOLLOWED) return ELOOP;
        std::string target;
        if (int failed = read_link(path, &target)) return failed;
        path = !target.empty() && target[0] == '/' ? target : path_directory(path) + "/" + target;
    }
}

int finish_file_replacement(FileReplacement& file) {
    int failed = 0;
    if (!file.temp.empty() && ::fsync(file.fd) != 0) failed = errno;
    if (::close(file.fd) != 0 && failed == 0) failed = errno;
    file.fd = -1;
    if (file.temp.empty()) return failed;
    if (failed == 0 && ::rename(file.temp.c_str(), file.path.c_str()) != 0) failed = errno;
    if (failed != 0) ::unlink(file.temp.c_str());
    file.temp.clear();
    return failed;
}

void abandon_file_replacement(FileReplacement& file) {
    if (file.fd >= 0) ::close(file.fd);
    file.fd = -1;
    if (!file.temp.empty()) ::unlink(file.temp.c_str());
    file.temp.clear();
}

int write_whole_file(const char* name, const void* data, std::size_t size, int mode) {
    FileReplacement file;
    if (int failed = begin_file_replacement(name, file, mode)) return failed;
    if (int failed = write_text_fd(file.fd, static_cast<const char*>(data), size)) {
        abandon_file_replacement(file);
        return failed;
    }
    return finish_file_replacement(file);
}
