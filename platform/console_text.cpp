#include "platform/console_text.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int write_text_fd(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

int write_console_text(const char* text, std::size_t length) {
    const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return write_text_fd(STDERR_FILENO, text, length);
    const int result = write_text_fd(tty, text, length);
    ::close(tty);
    return result;
}

bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool descriptor_is_terminal(int fd) { return ::isatty(fd) == 1; }
