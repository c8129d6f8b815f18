// The print path through a real CUPS scheduler, started once for a test
// suite with a queue whose device is a file.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "calc/print/print_path.h"
#include "calc/print/print_setup.h"
#include "support/compute_request.h"
#include "support/print_fixture.h"
#include "support/spooler_daemon.h"

inline constexpr const char* QUEUE = "amorta";

class SpoolerTest : public PrintTest {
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
