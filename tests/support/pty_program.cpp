#include "support/pty_program.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>

#include "support/process_state.h"
#include "support/pty_io.h"
#include "support/terminal_bytes.h"

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                       const std::string& dir, int cols, int rows) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const std::string slave_name = ptsname(master_);
    // Read without blocking: a read that finds nothing has first taken in
    // all the program wrote before it.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Kept open here too, so the modes can be read after the program ended.
    slave_ = open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
    tcgetattr(slave_, &start_modes_);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        setsid();
        const int tty = open(slave_name.c_str(), O_RDWR);
        ioctl(tty, TIOCSCTTY, 0);
        dup2(tty, 0);
        dup2(tty, 1);
        dup2(tty, 2);
        if (tty > 2) close(tty);
        if (chdir(dir.c_str()) != 0) _exit(126);
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        // As a shell starts a foreground job, whatever this process was
        // started with (a background job ignores Ctrl-C).
        for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP}) ::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
}

PtyProgram::~PtyProgram() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

void PtyProgram::type(std::string_view bytes) { write_all(master_, bytes); }

void PtyProgram::read_some(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) > 0) read_available(master_, received_);
}

bool PtyProgram::wait_for(std::string_view text, int ms) {
    const long end = now_ms() + ms;
    for (;;) {
        read_available(master_, received_);
        const size_t at = drawn_find(std::string_view(received_).substr(matched_), text);
        if (at != std::string::npos) {
            matched_ += at;
            return true;
        }
        const long left = end - now_ms();
        if (left <= 0) return false;
        read_some(static_cast<int>(left));
    }
}

bool PtyProgram::wait_until(const std::function<bool(const std::string&)>& ready, int ms) {
    const long end = now_ms() + ms;
    for (;;) {
        if (ready(received_)) return true;
        const long left = end - now_ms();
        if (left <= 0) return false;
        read_some(static_cast<int>(left < 50 ? left : 50));
    }
}

bool PtyProgram::reaped() {
    if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
}

bool PtyProgram::wait_idle(int ms) {
    const long end = now_ms() + ms;
    std::string why = "it has not read all that was typed";
    while (unread_input(slave_) || !group_idle(pid_, &why)) {
        read_available(master_, received_);
        if (reaped()) return false;
        if (now_ms() > end) {
            ADD_FAILURE() << "the program never waited for input: " << why;
            return false;
        }
        read_some(5);
    }
    read_available(master_, received_);
    return true;
}

void PtyProgram::signal(int sig) {
    if (pid_ > 0 && !ended_) kill(pid_, sig);
}

void PtyProgram::resize(int cols, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
}

bool PtyProgram::wait_end(int ms, int* status) {
    const long end = now_ms() + ms;
    while (!reaped()) {
        read_some(20);  // a program writing to a full terminal would never end
        if (now_ms() > end) return false;
    }
    read_available(master_, received_);
    *status = status_;
    return true;
}

termios PtyProgram::modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
}

namespace {

// The private modes a program's output left as it found them, or at the
// values a shell expects. Modes kept with CSI ? Pm s and put back with
// CSI ? Pm r (xterm, rxvt) come back as they were; a cursor style
// (CSI Ps SP q) also switches the cursor's blinking, mode 12, on or off.
class ModeReplay {
public:
    ModeReplay(const std::string& out, bool style_blinks) {
        for (size_t at = out.find("\033["); at != std::string::npos; at = out.find("\033[", at + 1)) {
            size_t i = at + 2;
            const bool is_private = i < out.size() && out[i] == '?';
            if (is_private) ++i;
            std::vector<int> params;
            std::string digits;
            while (i < out.size() && ((out[i] >= '0' && out[i] <= '9') || out[i] == ';')) {
                if (out[i] == ';') params.push_back(digits.empty() ? 0 : std::stoi(digits)), digits.clear();
                else digits += out[i];
                ++i;
            }
            params.push_back(digits.empty() ? 0 : std::stoi(digits));
            if (i >= out.size()) break;
            if (is_private) apply(params, out[i]);
            else if (style_blinks && out[i] == ' ' && i + 1 < out.size() && out[i + 1] == 'q') cursor_style(params[0]);
        }
    }

    // What is wrong with the modes the output left.
    std::string wrong() const {
        // The values a shell expects where the terminal was not asked to keep its own.
        const std::map<int, char> shell = {{7, 'h'}, {25, 'h'}, {47, 'l'}, {1000, 'l'}, {1002, 'l'}, {1003, 'l'},
                                           {1006, 'l'}, {1036, 'l'}, {1049, 'l'}};
        std::string out;
        for (const auto& [mode, value] : now_) {
            if (value == ORIGINAL) continue;
            const auto expected = shell.find(mode);
            if (expected != shell.end() && expected->second == value) continue;
            out += "mode ?" + std::to_string(mode) + (value == 'h' ? " left set; " : " left reset; ");
        }
        return out;
    }

private:
    static constexpr char ORIGINAL = 0;
    void apply(const std::vector<int>& modes, char final_byte) {
        for (int mode : modes) {
            if (final_byte == 'h' || final_byte == 'l') now_[mode] = final_byte;
            else if (final_byte == 's') saved_[mode] = value(now_, mode);
            else if (final_byte == 'r') now_[mode] = value(saved_, mode);
        }
    }
    void cursor_style(int style) {
        constexpr int CURSOR_BLINK = 12;
        if (style <= 6) now_[CURSOR_BLINK] = style == 0 || style % 2 == 1 ? 'h' : 'l';
    }
    static char value(const std::map<int, char>& values, int mode) {
        const auto it = values.find(mode);
        return it == values.end() ? ORIGINAL : it->second;
    }
    std::map<int, char> now_, saved_;
};

}  // namespace

std::string private_modes_left(const std::string& output, bool style_blinks) {
    return ModeReplay(output, style_blinks).wrong();
}

std::string terminal_left_sane(const PtyProgram& program) {
    std::string wrong;
    const termios now = program.modes(), was = program.modes_at_start();
    if (now.c_iflag != was.c_iflag) wrong += "input modes changed; ";
    if (now.c_oflag != was.c_oflag) wrong += "output modes changed; ";
    if (now.c_lflag != was.c_lflag) wrong += "local modes changed; ";
    if (now.c_cflag != was.c_cflag) wrong += "control modes changed; ";
    return wrong + private_modes_left(program.received());
}
