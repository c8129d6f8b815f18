// The calculator on a pseudo-terminal, signalled while it waits in a dialog,
// while a report is on the screen or being written to a file. After each
// the terminal has the modes it was started with and no mode the program
// switched on, and a file report holds complete lines, each as the whole
// report has it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "support/process_state.h"
#include "support/pty_program.h"
#include "support/signalled_calculator.h"
#include "support/temp_dir.h"
#include "support/wait_limit.h"

namespace {

namespace fs = std::filesystem;

class FaultSignals : public SignalledCalculator {};

// The print dialog waits for the user; Ctrl-C ends the program the way the
// break key does, SIGTERM and SIGHUP end it by the signal.
TEST_P(FaultSignals, WhileTheDialogWaits) {
    const int sig = GetParam();
    start();
    enter_loan("360");
    open_print_dialog("SCREEN");
    program->signal(sig);
    const int status = end_status();
    expect_ended_as_signalled(status, sig);
    if (sig == SIGINT) {
        EXPECT_NE(program->received().find("User Break..."), std::string::npos);
    }
}

// A report on the screen waits at the end of its first page. Ctrl-C is a
// key there, so the report and the program go on until the user leaves.
TEST_P(FaultSignals, WhileAScreenReportWaits) {
    const int sig = GetParam();
    start();
    enter_loan("60");  // three pages
    open_print_dialog("SCREEN");
    key(F2);
    ASSERT_TRUE(program->wait_for("Hit <Enter> to Continue...")) << program->received();
    program->signal(sig);
    if (sig != SIGINT) {
        expect_ended_as_signalled(end_status(), sig);
        return;
    }
    const int status = leave_with_escapes();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(terminal_left_sane(*program), "");
}

// Reads what a reader of the pipe gets until its writer has closed it or
// finished() tells it wrote its last; the test fails when neither happens
// within WAIT_MS of silence.
std::string read_to_end(int fd, const std::function<bool()>& finished) {
    std::string text;
    char buf[4096];
    for (int waited = 0; waited < WAIT_MS;) {
        const bool last = finished();
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
        if (n == 0 || (n < 0 && errno != EAGAIN) || last) return text;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) == 0) waited += 20;
    }
    ADD_FAILURE() << "the pipe's writer neither closed it nor finished";
    return text;
}

// A long report to a file whose reader is slow (a pipe), so the signal comes
// while the calculator is writing. What the reader got is the report's start
// in complete lines.
// Waits until the pipe read by reader holds something and its writer, the
// program, sleeps: it waits in the middle of the report for the pipe to
// take more. False when that does not happen within WAIT_MS.
bool pipe_full(int reader, pid_t writer) {
    return wait_until([&] {
        int held = 0;
        return ioctl(reader, FIONREAD, &held) == 0 && held > 0 && sleeping_in_call(writer);
    }, WAIT_MS, 5);
}

TEST_P(FaultSignals, WhileAFileReportIsWritten) {
    const int sig = GetParam();
    // The whole report, written without a signal, to compare with.
    start();
    enter_loan("999");
    open_print_dialog("WHOLE.TXT");
    key(F2);
    ASSERT_EQ(leave_with_escapes(), 0);
    const std::string whole = read_file(dir.file("WHOLE.TXT"));
    ASSERT_GT(whole.size(), 40000u);

    const std::string fifo = dir.file("SLOW");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);
    start();
    enter_loan("999");
    open_print_dialog("SLOW");
    program->type(F2);
    // The pipe full: the calculator is in the middle of the report.
    ASSERT_TRUE(pipe_full(reader, program->pid()));
    program->signal(sig);
    bool cancelled = false;
    const std::string got =
        read_to_end(reader, [&] { return sig == SIGINT && (cancelled = program->wait_for("Print Cancelled", 0)); });
    close(reader);
    SCOPED_TRACE(signal_name(sig));
    ASSERT_FALSE(got.empty());
    EXPECT_LT(got.size(), whole.size());
    EXPECT_EQ(got, whole.substr(0, got.size()));
    EXPECT_EQ(got.substr(got.size() - 2), "\r\n") << "the last line is cut";
    if (sig == SIGINT) {
        ASSERT_TRUE(cancelled) << program->received();
        const int status = leave_with_escapes();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(terminal_left_sane(*program), "");
    } else {
        expect_ended_as_signalled(end_status(), sig);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, FaultSignals, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) { return signal_name(info.param); });

}  // namespace
