// The calculator on a pseudo-terminal of its own, with a model of what the
// terminal shows: the test types as the user does and waits for the screen
// the user would see.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/wait_limit.h"
#include "support/pty_program.h"
#include "support/vt_screen.h"

// Keys as an xterm sends them.
namespace xterm {
inline const std::string ESC = "\033";
inline const std::string F2 = "\033OQ";
inline const std::string F8 = "\033[19~";
inline const std::string CTRL_C = "\x03";
inline const std::string CTRL_Y = "\x19";
// Left button pressed, moved while held, released: the SGR mouse reports.
std::string press(int col, int row);
std::string drag(int col, int row);
std::string release(int col, int row);
}  // namespace xterm

class CalcTerminal {
public:
    // program: the calculator's path; env: "NAME=value" entries on top of
    // TERM=xterm; the program starts in dir.
    CalcTerminal(const std::string& program, const std::string& dir, const std::vector<std::string>& env = {},
                 int cols = 80, int rows = 25);

    void type(std::string_view bytes) { program_->type(bytes); }
    // Waits until the screen shows text (true) or ms pass.
    bool shows(const std::string& text, int ms = WAIT_MS);
    // Waits until the screen no longer shows text.
    bool gone(const std::string& text, int ms = WAIT_MS);
    // Waits until ready holds of the screen.
    bool wait_screen(const std::function<bool(const VtScreen&)>& ready, int ms = WAIT_MS);
    const VtScreen& screen() const { return vt_; }
    PtyProgram& program() { return *program_; }

    // A loan of 100,000.00 at 8.25 % in payments monthly payments, the
    // payment to be worked out; then F8, the schedule, the print dialog with
    // the destination typed over, and F2. False, with the test failed, when
    // a step did not show.
    bool print_schedule(const std::string& payments, const std::string& destination);
    // Esc until the program ends (each box, report or dialog takes one);
    // its exit status, or -1 with the test failed.
    int leave();
    // What the terminal got last, for a failure's message.
    std::string last_output() const;

private:
    void feed();
    std::unique_ptr<PtyProgram> program_;
    VtScreen vt_;
    std::size_t fed_ = 0;
};
