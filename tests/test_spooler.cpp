// The print path through a real CUPS scheduler, started for the test with a
// queue whose device is a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "calc/print_path.h"
#include "calc/print_setup.h"
#include "support/compute_request.h"
#include "support/named_cases.h"
#include "support/print_fixture.h"
#include "support/spooler_daemon.h"
#include "textwin/input.h"
#include "textwin/windows.h"

namespace {

using named_cases::PrintTo;

constexpr const char* QUEUE = "amorta";

class Spooler : public PrintTest {
protected:
    static inline SpoolerDaemon* daemon = nullptr;
    static inline std::string cannot_run, queue_error;

    static void SetUpTestSuite() {
        daemon = new SpoolerDaemon;
        cannot_run = daemon->start();
        if (cannot_run.empty()) queue_error = daemon->add_queue(QUEUE);
    }
    static void TearDownTestSuite() {
        delete daemon;
        daemon = nullptr;
    }

    void SetUp() override {
        PrintTest::SetUp();
        if (!cannot_run.empty()) GTEST_SKIP() << cannot_run;
        ASSERT_EQ(queue_error, "");
        for (const char* name : {"AMORTA_LPT1", "AMORTA_LPT2", "AMORTA_LPT3"}) unsetenv(name);
        ASSERT_EQ(admin({"lpadmin", "-d", QUEUE}), "");
        ASSERT_EQ(admin({"cupsenable", QUEUE}), "");
        unlink(daemon->output_of(QUEUE).c_str());
    }

    // "" when the command succeeds, else what it said.
    static std::string admin(const std::vector<std::string>& args) {
        const ProgramRun run = daemon->command(args);
        return run.status == 0 ? "" : args[0] + " failed (" + std::to_string(run.status) + "): " + run.err;
    }

    // The schedule printed to destination, a printer confirmed with Y; true
    // when the print path finished it with every key used.
    bool print_schedule(const std::string& destination, bool printer = true) {
        enter(LOAN_60);
        print_dialog_reset();
        std::vector<int> keys = dialog("1994", "12", "66", destination);
        if (printer) keys.push_back('Y');
        script(keys);
        return compute_request(calc_state, true) == 0 && last_report().status == PRINT_DONE &&
               screens().size() == keys.size();
    }

    // What the queue printed, once it has finished.
    std::string printed() {
        EXPECT_TRUE(daemon->wait_until_idle(QUEUE)) << daemon->log_tail();
        return read_file(daemon->output_of(QUEUE));
    }
};

struct PortCase {
    const char* name;
    const char* port;
    const char* variable;   // the port's setting, null to leave LPT1 unset
};

class SpoolerPorts : public Spooler, public testing::WithParamInterface<PortCase> {};

TEST_P(SpoolerPorts, ScheduleArrivesAsTheFileDestinationHasIt) {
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

INSTANTIATE_TEST_SUITE_P(Ports, SpoolerPorts,
                         testing::Values(PortCase{"Lpt1IsTheDefaultPrinter", "LPT1", nullptr},
                                         PortCase{"Lpt1NamesTheQueue", "LPT1", "AMORTA_LPT1"},
                                         PortCase{"Lpt3NamesTheQueue", "lpt3", "AMORTA_LPT3"}),
                         CaseName());

struct NotReadyCase {
    const char* name;
    const char* lpt1;   // null: unset, the default printer
    bool stop_queue;
    const char* reason;   // the box's line under "Printer not ready"
};

class SpoolerNotReady : public Spooler, public testing::WithParamInterface<NotReadyCase> {};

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
