// The keys that cancel a report while its pipe destination stalls.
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

struct KeyCase {
    const char* name;
    std::string keys;
};

class CancelWhileStalled : public PipeDestination, public testing::WithParamInterface<KeyCase> {};

// Esc or Ctrl-C while the destination takes nothing ends the report long
// before the stall limit; what the reader got is whole lines.
TEST_P(CancelWhileStalled, EndsTheReport) {
    print_to_pipe(false);
    ASSERT_TRUE(calc->shows(BUSY)) << calc->screen().text();
    calc->type(GetParam().keys);
    ASSERT_TRUE(calc->shows("Print Cancelled")) << calc->screen().text();
    calc->type("\r");
    ASSERT_TRUE(calc->gone("Print Cancelled")) << calc->screen().text();
    const std::string got = fifo.read_to_end();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.substr(got.size() - 2), "\r\n");
    expect_calculator_goes_on();
}

INSTANTIATE_TEST_SUITE_P(Keys, CancelWhileStalled,
                         testing::Values(KeyCase{"Esc", xterm::ESC}, KeyCase{"CtrlC", xterm::CTRL_C}),
                         CaseName());

}  // namespace
