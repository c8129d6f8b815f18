// A built program run on a pseudo-terminal of its own, as the controlling
// terminal of a new session: the test types on the master side, reads what
// the terminal receives, signals the program and reads the terminal's
// modes after it ended.
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/wait_limit.h"

class PtyProgram {
public:
    // argv[0] is the program's path; environment entries ("NAME=value") are
    // added to this process's; the program starts in directory dir.
    PtyProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& dir, int cols = 80, int rows = 25);
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    void type(std::string_view bytes);
    // Reads until text is drawn (escape sequences between its characters do
    // not count) after the last match: true, or false when ms pass first.
    [[nodiscard]] bool wait_for(std::string_view text, int ms = WAIT_MS);
    // Waits until the program (and any child of its group) waits for input
    // with no time limit, so it has acted on everything typed so far (true),
    // or has ended (false). The test fails when neither happens within ms.
    bool wait_idle(int ms = WAIT_MS);
    // Reads until ready holds of everything received (true) or ms pass.
    bool wait_until(const std::function<bool(const std::string& received)>& ready, int ms = WAIT_MS);
    void signal(int sig);
    // The terminal's new size, as a window resized by the user.
    void resize(int cols, int rows);
    // Waits up to ms for the end: true when it ended, with its wait status.
    bool wait_end(int ms, int* status);
    // The terminal's modes now, and as they were before the program started.
    termios modes() const;
    const termios& modes_at_start() const { return start_modes_; }
    // Everything the terminal received so far (all the program sent, once
    // wait_end or wait_idle returned).
    const std::string& received() const { return received_; }
    pid_t pid() const { return pid_; }

private:
    void read_some(int ms);
    bool reaped();
    int master_ = -1, slave_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
    termios start_modes_{};
    std::string received_;
    size_t matched_ = 0;   // received_ up to here was looked at by wait_for
};

// What must hold of a terminal a program has left: the modes it found are
// back, and every private mode its output changed (the other screen, the
// mouse reports, a hidden cursor, Alt as ESC, the cursor's blinking) was put
// back as the terminal kept it, or else at the value a shell expects; the
// cursor's blinking only ever as kept. Empty when sane, else what is wrong.
std::string terminal_left_sane(const PtyProgram& program);
// What is wrong with the private modes a program's output left on its
// terminal, "" when each is as the terminal had it or at a shell's value.
// style_blinks: a cursor style also switches the cursor's blinking, as in
// xterm.
std::string private_modes_left(const std::string& output, bool style_blinks = true);
