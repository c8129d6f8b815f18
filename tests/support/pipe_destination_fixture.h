// The calculator printing to a named pipe whose reader is the test's own.
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/calc_terminal.h"
#include "support/named_cases.h"
#include "support/temp_dir.h"
#include "support/wait_limit.h"

// A named pipe with a reader of the test's own whose pipe holds no more
// than a page, so a long report fills it and its writer has to wait.
struct Fifo {
    std::string path;
    int reader = -1;
    explicit Fifo(const std::string& dir) : path(dir + "/PIPE") {
        if (mkfifo(path.c_str(), 0600) != 0) return;
        reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        fcntl(reader, F_SETPIPE_SZ, 4096);
    }
    ~Fifo() { shut(); }
    void shut() {
        if (reader >= 0) close(reader);
        reader = -1;
    }
    // Waits until the writer has put something in: it is in the report.
    bool written_to() const {
        pollfd p{reader, POLLIN, 0};
        return poll(&p, 1, WAIT_MS) == 1 && (p.revents & POLLIN);
    }
    // Reads until the writer closes its end (or gives up after a minute).
    std::string read_to_end() const {
        std::string text;
        char buf[4096];
        for (;;) {
            pollfd p{reader, POLLIN, 0};
            if (poll(&p, 1, 60000) != 1) return text + "[the writer never closed the pipe]";
            const ssize_t n = read(reader, buf, sizeof buf);
            if (n <= 0) return text;
            text.append(buf, static_cast<std::size_t>(n));
        }
    }
};

inline const std::string BUSY = "Writing Report... Esc Cancels";

// The calculator printing a 999-payment schedule to the pipe, as a file or,
// through AMORTA_LPT1, as the printer; env: more settings.
class PipeDestination : public testing::Test {
protected:
    TempDir dir;
    Fifo fifo{dir.path};
    std::unique_ptr<CalcTerminal> calc;

    void print_to_pipe(bool printer, std::vector<std::string> env = {}) {
        ASSERT_GE(fifo.reader, 0);
        if (printer) env.push_back("AMORTA_LPT1=" + fifo.path);
        calc = std::make_unique<CalcTerminal>(AMORTA_EXE, dir.path, env);
        ASSERT_TRUE(calc->print_schedule("999", printer ? "LPT1" : "PIPE"));
        if (printer) {
            ASSERT_TRUE(calc->shows("Ready to Print?")) << calc->screen().text();
            calc->type("Y");
        }
        ASSERT_TRUE(fifo.written_to()) << calc->screen().text();
    }
    // After the report: the calculator takes keys again, Esc ends it and
    // the terminal is as it was.
    void expect_calculator_goes_on() {
        ASSERT_TRUE(calc->shows("Loan Calculator")) << calc->screen().text();
        ASSERT_TRUE(calc->shows("Total Payments:")) << calc->screen().text();
        EXPECT_EQ(calc->leave(), 0);
        EXPECT_EQ(terminal_left_sane(calc->program()), "");
    }
};

struct PipeCase {
    const char* name;
    bool printer;
    const char* message;   // of the critical-error box
};
