// A port whose queue cannot print, through a real CUPS scheduler: the
// status test says so and nothing is queued.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "calc/print/print_path.h"
#include "support/compute_request.h"
#include "support/named_cases.h"
#include "support/print_fixture.h"
#include "support/spooler_fixture.h"
#include "textwin/input.h"
#include "textwin/windows.h"

namespace {

using named_cases::PrintTo;

struct NotReadyCase {
    const char* name;
    const char* lpt1;   // null: unset, the default printer
    bool stop_queue;
    const char* reason;   // the box's line under "Printer not ready"
};

class SpoolerNotReady : public SpoolerTest, public testing::WithParamInterface<NotReadyCase> {};

// "Printer not ready", then No ("Print Cancelled"): nothing reaches the
// spooler. Once the queue
// runs again, the same port prints.
TEST_P(SpoolerNotReady, StatusTestSaysNotReadyAndNothingIsQueued) {
    const NotReadyCase& c = GetParam();
    if (c.lpt1) setenv("AMORTA_LPT1", c.lpt1, 1);
    if (c.stop_queue) {
        ASSERT_EQ(admin({"cupsdisable", QUEUE}), "");
    }
    enter(LOAN_60);
    std::vector<int> keys = dialog("1994", "12", "66", "LPT1");
    keys.insert(keys.end(), {'Y', KEY_ENTER, 'N', KEY_ENTER});
    script(keys);
    compute_request(calc_state, true);
    EXPECT_EQ(screens().size(), keys.size());
    EXPECT_EQ(screens_showing("Printer not ready"), 1);
    EXPECT_EQ(screens_showing("Print Cancelled"), 1);
    EXPECT_EQ(screens_showing(std::string(c.reason) + "; AMORTA_LPT1 picks the printer"), 1);
    EXPECT_EQ(last_report().status, PRINT_CANCELLED);
    EXPECT_EQ(wncurrent, entry_window);
    EXPECT_EQ(daemon->command({"lpstat", "-o"}).out, "");
    EXPECT_FALSE(file_exists(daemon->output_of(QUEUE)));

    ASSERT_EQ(admin({"cupsenable", QUEUE}), "");
    setenv("AMORTA_LPT1", QUEUE, 1);
    ASSERT_TRUE(print_schedule("LPT1"));
    EXPECT_EQ(printed(), expected("loan_60_page_break.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Queues, SpoolerNotReady,
    testing::Values(NotReadyCase{"DefaultPrinterStopped", nullptr, true, "Print queue amorta is stopped"},
                    NotReadyCase{"NamedQueueStopped", QUEUE, true, "Print queue amorta is stopped"},
                    NotReadyCase{"UnknownQueue", "no-such-queue", false, "No print queue no-such-queue"}),
    CaseName());

}  // namespace
