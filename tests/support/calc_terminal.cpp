#include "support/calc_terminal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace xterm {

namespace {
std::string report(int button, int col, int row, char end) {
    return "\033[<" + std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row) + end;
}
}  // namespace

std::string press(int col, int row) { return report(0, col, row, 'M'); }
std::string drag(int col, int row) { return report(32, col, row, 'M'); }
std::string release(int col, int row) { return report(0, col, row, 'm'); }

}  // namespace xterm

CalcTerminal::CalcTerminal(const std::string& program, const std::string& dir, const std::vector<std::string>& env,
                           int cols, int rows)
    : vt_(cols, rows) {
    std::vector<std::string> environment = {"TERM=xterm"};
    environment.insert(environment.end(), env.begin(), env.end());
    program_ = std::make_unique<PtyProgram>(std::vector<std::string>{program}, environment, dir, cols, rows);
}

void CalcTerminal::feed() {
    const std::string& got = program_->received();
    vt_.feed(std::string_view(got).substr(fed_));
    fed_ = got.size();
}

bool CalcTerminal::wait_screen(const std::function<bool(const VtScreen&)>& ready, int ms) {
    return program_->wait_until(
        [&](const std::string&) {
            feed();
            return ready(vt_);
        },
        ms);
}

bool CalcTerminal::shows(const std::string& text, int ms) {
    return wait_screen([&](const VtScreen& vt) { return vt.text().find(text) != std::string::npos; }, ms);
}

bool CalcTerminal::gone(const std::string& text, int ms) {
    return wait_screen([&](const VtScreen& vt) { return vt.text().find(text) == std::string::npos; }, ms);
}

std::string CalcTerminal::last_output() const {
    const std::string& got = program_->received();
    return got.substr(got.size() > 600 ? got.size() - 600 : 0);
}

bool CalcTerminal::print_schedule(const std::string& payments, const std::string& destination) {
    const auto step = [&](const std::string& keys, const std::string& then) {
        type(keys);
        if (shows(then)) return true;
        ADD_FAILURE() << "after " << testing::PrintToString(keys) << " the screen never showed \"" << then
                      << "\":\n" << vt_.text();
        return false;
    };
    if (!shows("Press F1 for help")) {
        ADD_FAILURE() << "the calculator did not start:\n" << vt_.text();
        return false;
    }
    // A field typed full moves on to the next.
    const std::string count = payments + (payments.size() < 3 ? "\t" : "");
    return step("100000.00\t\t\t" + count + "8.25", "8.25") && step(xterm::F8, "Print Format Desired") &&
           step("A", "Enter Print Data") &&
           step("\t\t\t\t" + xterm::CTRL_Y + destination, "Prnt to: " + destination) &&
           (type(xterm::F2), true);
}

int CalcTerminal::leave() {
    for (int k = 0; k < 20; ++k) {
        const std::string before = vt_.text();
        type(xterm::ESC);
        int status = 0;
        // The next Esc only once this one was taken (the screen changed),
        // so that two are never read as one key sequence.
        if (program_->wait_end(0, &status) ||
            (wait_screen([&](const VtScreen& vt) { return vt.text() != before; }) &&
             program_->wait_end(100, &status)))
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ADD_FAILURE() << "Esc does not end the program; the screen:\n" << vt_.text();
    return -1;
}
