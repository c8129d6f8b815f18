// The calculator on a pseudo-terminal, driven key by key and signalled.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "support/process_state.h"
#include "support/pty_program.h"
#include "support/temp_dir.h"
#include "support/wait_limit.h"

inline constexpr const char* ESC = "\033";
inline constexpr const char* F1 = "\033OP";
inline constexpr const char* F2 = "\033OQ";
inline constexpr const char* F8 = "\033[19~";
inline constexpr const char* CTRL_Y = "\x19";

inline std::string signal_name(int sig) { return sig == SIGTERM ? "SIGTERM" : sig == SIGHUP ? "SIGHUP" : "SIGINT"; }

// The calculator on a pseudo-terminal of its own, in a directory of the
// test's own; the parameter is a signal.
class SignalledCalculator : public ::testing::TestWithParam<int> {
protected:
    TempDir dir;
    std::unique_ptr<PtyProgram> program;

    void start(const std::string& exe = AMORTA_EXE) {
        program = std::make_unique<PtyProgram>(std::vector<std::string>{exe},
                                               std::vector<std::string>{"TERM=xterm", "AMORTA_LPT1=/dev/null"},
                                               dir.path);
        ASSERT_TRUE(program->wait_for("Loan Calculator")) << program->received();
        program->wait_idle();
    }
    // Keys, acted on before the next ones come, so that an Esc is not read
    // as the start of a sequence.
    void key(const std::string& bytes) {
        program->type(bytes);
        program->wait_idle();
    }
    // A loan of payments monthly payments, the payment left to be worked out.
    void enter_loan(const char* payments) {
        const std::string count = payments;
        key("100000.00\t\t\t" + count + (count.size() < 3 ? "\t" : "") + "8.25");
    }
    // F8, the amortization schedule, the print dialog filled in up to the
    // destination (not confirmed).
    void open_print_dialog(const std::string& destination) {
        key(F8);
        ASSERT_TRUE(program->wait_for("Print Format Desired")) << program->received();
        key("A");
        ASSERT_TRUE(program->wait_for("Enter Print Data")) << program->received();
        key(std::string("\t\t\t\t") + CTRL_Y + destination);
    }
    int end_status(int ms = WAIT_MS) {
        int status = 0;
        EXPECT_TRUE(program->wait_end(ms, &status)) << "the program did not end";
        return status;
    }
    // Esc until the program ends (a box or a page waiting takes one each).
    int leave_with_escapes() {
        int status = 0;
        for (int k = 0; k < 20; ++k) {
            program->type(ESC);
            if (!program->wait_idle() && program->wait_end(0, &status)) return status;
        }
        const std::string& seen = program->received();
        ADD_FAILURE() << "Esc does not end the program; the terminal got last: "
                      << seen.substr(seen.size() > 800 ? seen.size() - 800 : 0);
        return -1;
    }
    void expect_ended_as_signalled(int status, int sig) {
        if (sig == SIGINT) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        }
        EXPECT_EQ(terminal_left_sane(*program), "");
    }
};
