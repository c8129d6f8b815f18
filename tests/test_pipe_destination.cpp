// A pipe destination that stalls: Retry, Esc and a resize while the calculator waits on it.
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
#include "support/pipe_destination_fixture.h"
#include "support/temp_dir.h"
#include "support/wait_limit.h"

namespace {

using named_cases::PrintTo;

// Retry takes the box off the terminal at once: while the destination is
// waited for again the terminal shows the busy text and no box, until the
// stall limit brings the box back. Esc in it then cancels the report, as
// Cancel does.
TEST_F(PipeDestination, RetryTakesTheBoxAwayAtOnceAndEscInItCancels) {
    print_to_pipe(false, {"AMORTA_PRINT_TIMEOUT=3"});
    ASSERT_TRUE(calc->shows("Drive not Ready")) << calc->screen().text();
    calc->type("R");
    // Well within the 3 s before the next box.
    ASSERT_TRUE(calc->wait_screen([](const VtScreen& vt) {
        const std::string t = vt.text();
        return t.find("Drive not Ready") == std::string::npos && t.find("Abort") == std::string::npos &&
               t.find(BUSY) != std::string::npos;
    }, 2000)) << calc->screen().text();
    ASSERT_TRUE(calc->shows("Drive not Ready")) << calc->screen().text();
    calc->type(xterm::ESC);
    ASSERT_TRUE(calc->gone("Drive not Ready")) << calc->screen().text();
    ASSERT_TRUE(calc->gone(BUSY)) << calc->screen().text();
    expect_calculator_goes_on();
}

// A resize while the destination takes nothing repaints the screen.
TEST_F(PipeDestination, ResizeWhileStalledRepaints) {
    print_to_pipe(false);
    ASSERT_TRUE(calc->shows(BUSY)) << calc->screen().text();
    const std::size_t before = calc->program().received().size();
    calc->program().resize(100, 30);
    EXPECT_TRUE(calc->program().wait_until(
        [&](const std::string& got) { return got.find(BUSY, before) != std::string::npos; }))
        << "no repaint after the resize";
    calc->type(xterm::ESC);
    ASSERT_TRUE(calc->shows("Print Cancelled")) << calc->screen().text();
    calc->type("\r");
    expect_calculator_goes_on();
}

}  // namespace
