// A pipe destination whose reader stops reading: the box after the stall limit, Retry writes the rest.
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

class ReaderStalls : public PipeDestination, public testing::WithParamInterface<PipeCase> {};

// The reader holds the pipe and reads nothing: the dialog is gone and the
// busy text says what goes on. After the stall limit (a second here) the
// critical-error box asks; once the reader reads again, Retry writes the
// rest and the whole report arrives.
TEST_P(ReaderStalls, BoxAfterTheStallLimitRetryWritesTheRest) {
    std::string whole;
    {
        CalcTerminal first(AMORTA_EXE, dir.path);
        ASSERT_TRUE(first.print_schedule("999", "WHOLE.TXT"));
        ASSERT_TRUE(first.shows("Total Payments:")) << first.screen().text();
        whole = read_file(dir.file("WHOLE.TXT"));
        ASSERT_GT(whole.size(), 40000u);
    }
    print_to_pipe(GetParam().printer, {"AMORTA_PRINT_TIMEOUT=1"});
    ASSERT_TRUE(calc->wait_screen([](const VtScreen& vt) {
        return vt.text().find(BUSY) != std::string::npos && vt.text().find("Enter Print Data") == std::string::npos;
    })) << calc->screen().text();
    ASSERT_TRUE(calc->shows(GetParam().message)) << calc->screen().text();
    std::string got;
    std::thread reader([&] { got = fifo.read_to_end(); });
    calc->type("R");
    const bool finished = calc->shows("Total Payments:", 60000);
    reader.join();
    ASSERT_TRUE(finished) << calc->screen().text();
    EXPECT_EQ(got, whole);
    expect_calculator_goes_on();
}

INSTANTIATE_TEST_SUITE_P(Destinations, ReaderStalls,
                         testing::Values(PipeCase{"File", false, "Drive not Ready"},
                                         PipeCase{"Printer", true, "Printer Error"}),
                         CaseName());

}  // namespace
