#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "support/process_state.h"
#include "support/pty_program.h"
#include "support/signalled_calculator.h"
#include "support/temp_dir.h"
#include "support/wait_limit.h"

namespace {

namespace fs = std::filesystem;

// The help reader (a stand-in beside a copy of the calculator) is killed
// while the calculator waits for it: the calculator takes its screen back,
// goes on taking keys and ends on Esc with the terminal as it was.
class KilledReader : public SignalledCalculator {};

TEST_P(KilledReader, CalculatorGoesOn) {
    const int sig = GetParam();
    const std::string exe = dir.file("AMORTA");
    fs::copy_file(AMORTA_EXE, exe);
    fs::permissions(exe, fs::perms::owner_all);
    write_script(dir.file("HLPVIEW"), "#!/bin/sh\necho $$ > reader.pid.new\nmv reader.pid.new reader.pid\nexec sleep 30\n");
    dir.write("AMORTA.HLX", "help");
    start(exe);
    program->type(F1);
    std::string pid_text;
    ASSERT_TRUE(wait_until([&] { return !(pid_text = read_file(dir.file("reader.pid"))).empty(); }, WAIT_MS, 20))
        << "the reader did not start";
    const size_t before = program->received().size();
    ASSERT_EQ(kill(std::stoi(pid_text), sig), 0);
    ASSERT_TRUE(program->wait_for("Loan Calculator")) << "the calculator's screen did not come back";
    EXPECT_GT(program->received().size(), before);
    key("123");
    ASSERT_TRUE(program->wait_for("123")) << "the calculator takes no keys";
    const int status = leave_with_escapes();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(terminal_left_sane(*program), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledReader, ::testing::Values(SIGKILL, SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGKILL ? std::string("SIGKILL") : signal_name(info.param);
                         });

}  // namespace
