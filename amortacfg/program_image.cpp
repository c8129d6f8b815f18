#include "amortacfg/program_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string failure(const std::string& path) { return path + ": " + std::strerror(errno); }

bool read_all(int fd, std::string& bytes) {
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) return true;
        if (got < 0 && errno != EINTR) return false;
        if (got > 0) bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno != EINTR) return false;
        if (put > 0) done += static_cast<std::size_t>(put);
    }
    return true;
}

// The file a path names once symbolic links are followed; the path itself
// when nothing exists there yet.
std::string final_target(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string target = real;
    std::free(real);
    return target;
}

std::string find_record(const std::string& path, ProgramImage& image) {
    std::size_t count = 0;
    for (std::size_t at = image.bytes.find(SETTINGS_MARKER); at != std::string::npos;
         at = image.bytes.find(SETTINGS_MARKER, at + 1)) {
        if (count++ == 0) image.record_at = at;
    }
    if (count == 0) return path + ": no installed-settings record (its marker is not in the file)";
    if (count > 1) {
        return path + ": the installed-settings marker occurs " + std::to_string(count) +
               " times; it must occur exactly once";
    }
    if (image.bytes.size() - image.record_at < RECORD_SIZE) return path + ": the installed-settings record is cut short";
    return "";
}

}  // namespace

std::string load_image(const std::string& path, ProgramImage& image) {
    // Non-blocking, so that a named pipe given by mistake is refused, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failure(path);
    struct stat info {};
    std::string message;
    image.bytes.clear();
    if (::fstat(fd, &info) != 0)
        message = failure(path);
    else if (!S_ISREG(info.st_mode))
        message = path + ": not a regular file";
    else if (!read_all(fd, image.bytes))
        message = failure(path);
    ::close(fd);
    if (!message.empty()) return message;
    image.mode = info.st_mode & 07777;
    return find_record(path, image);
}

RecordBytes image_record(const ProgramImage& image) {
    RecordBytes record{};
    std::memcpy(record.data(), image.bytes.data() + image.record_at, RECORD_SIZE);
    return record;
}

void set_image_record(ProgramImage& image, const RecordBytes& record) {
    std::memcpy(image.bytes.data() + image.record_at, record.data(), RECORD_SIZE);
}

std::string save_image(const ProgramImage& image, const std::string& path) {
    const std::string target = final_target(path);
    const std::size_t slash = target.rfind('/');
    std::string temporary = slash == std::string::npos ? "." + target : target.substr(0, slash + 1) + "." +
                                                                            target.substr(slash + 1);
    temporary += ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return failure(target);
    std::string message;
    if (!write_all(fd, image.bytes) || ::fchmod(fd, image.mode) != 0 || ::fsync(fd) != 0) message = failure(target);
    if (::close(fd) != 0 && message.empty()) message = failure(target);
    if (message.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) message = failure(target);
    if (!message.empty()) ::unlink(temporary.c_str());
    return message;
}
