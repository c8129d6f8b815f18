// A pipe destination whose reader goes away: the user is told and the calculator goes on.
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

class ReaderLeaves : public PipeDestination, public testing::WithParamInterface<PipeCase> {};

// The reader takes a little and goes: the write fails, the user is told in
// the critical-error box, and Cancel gives the calculator back; no signal
// ends the program.
TEST_P(ReaderLeaves, TheUserIsToldAndTheCalculatorGoesOn) {
    print_to_pipe(GetParam().printer);
    char some[100];
    ASSERT_GT(read(fifo.reader, some, sizeof some), 0);
    fifo.shut();
    ASSERT_TRUE(calc->shows(GetParam().message)) << calc->screen().text();
    calc->type("C");
    ASSERT_TRUE(calc->gone(GetParam().message)) << calc->screen().text();
    expect_calculator_goes_on();
}

INSTANTIATE_TEST_SUITE_P(Destinations, ReaderLeaves,
                         testing::Values(PipeCase{"File", false, "General Failure Error"},
                                         PipeCase{"Printer", true, "Printer Error"}),
                         CaseName());

}  // namespace
