// The print path through a real CUPS scheduler, started for the test with a
// queue whose device is a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "calc/print/print_path.h"
#include "calc/print/print_setup.h"
#include "support/compute_request.h"
#include "support/named_cases.h"
#include "support/print_fixture.h"
#include "support/spooler_daemon.h"
#include "support/spooler_fixture.h"
#include "textwin/input.h"
#include "textwin/windows.h"

namespace {

using named_cases::PrintTo;

struct PortCase {
    const char* name;
    const char* port;
    const char* variable;   // the port's setting, null to leave LPT1 unset
};

class Spooler : public SpoolerTest, public testing::WithParamInterface<PortCase> {};

TEST_P(Spooler, PortsScheduleArrivesAsTheFileDestinationHasIt) {
    const PortCase& c = GetParam();
    if (c.variable) setenv(c.variable, QUEUE, 1);
    ASSERT_TRUE(print_schedule("report.txt", false));
    const std::string in_file = read_file("report.txt");
    ASSERT_EQ(in_file, expected("loan_60_page_break.txt"));

    ASSERT_TRUE(print_schedule(c.port));
    EXPECT_EQ(screens_showing("Ready to Print?"), 1);
    EXPECT_EQ(screens_showing("Printer not ready"), 0);
    EXPECT_EQ(printed(), in_file) << daemon->log_tail();
    EXPECT_EQ(wncurrent, entry_window);
}

INSTANTIATE_TEST_SUITE_P(Ports, Spooler,
                         testing::Values(PortCase{"Lpt1IsTheDefaultPrinter", "LPT1", nullptr},
                                         PortCase{"Lpt1NamesTheQueue", "LPT1", "AMORTA_LPT1"},
                                         PortCase{"Lpt3NamesTheQueue", "lpt3", "AMORTA_LPT3"}),
                         CaseName());

}  // namespace
