// Ignore in the box of a failed write holds for the rest of the report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "calc/print/destinations.h"
#include "calc/print/print_path.h"
#include "calc/print/print_setup.h"
#include "calc/print/printer_check.h"
#include "calc/shared/state.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/report_output.h"
#include "support/destination_fixture.h"
#include "support/compute_request.h"
#include "support/named_cases.h"
#include "support/print_fixture.h"
#include "testkit/headless.h"
#include "textwin/critical_error.h"
#include "textwin/input.h"
#include "textwin/user_break.h"


namespace {

using named_cases::PrintTo;

struct IgnoreCase {
    const char* name;
    // Sets the fault up in dir; the destination to type and the message of
    // the box.
    std::string (*prepare)(const std::string& dir);
    const char* message;
    std::vector<int> failing_blocks;   // 1 the first; empty: every block
    const char* file;                  // what to read back afterwards, or null
};

class IgnoreHolds : public Destinations, public testing::WithParamInterface<IgnoreCase> {};

// One Ignore holds for the rest of the report: the box asks once, however
// many blocks fail after it, the blocks that could be written are there,
// and the end tells how many lines are missing.
TEST_P(IgnoreHolds, AsksOnceAndTellsWhatIsMissing) {
    const IgnoreCase& c = GetParam();
    // 360 payments: a report of some 30 KB, eight blocks.
    enter({'L', "100000.00", "", "360", "8.25", "S"});
    script(dialog("1994", "12", "66", "whole.txt"));
    ASSERT_EQ(compute_request(calc_state, true), 0);
    const std::string whole = read_file("whole.txt");
    const std::vector<std::string> blocks = blocks_of(whole);
    ASSERT_GE(blocks.size(), 7u);

    std::vector<int> keys = dialog("1994", "12", "66", c.prepare(dir.path));
    keys.push_back(KEY_ENTER);
    print_dialog_reset();
    script(keys);
    BoxAnswers::give({'I'});
    ASSERT_EQ(compute_request(calc_state, true), 0);
    ASSERT_EQ(BoxAnswers::screens.size(), 1u);
    EXPECT_NE(BoxAnswers::screens[0].find(c.message), std::string::npos) << BoxAnswers::screens[0];
    EXPECT_EQ(last_report().status, PRINT_DONE);
    EXPECT_EQ(screens().size(), keys.size());

    std::string written;
    std::size_t missing = 0;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const bool fails = c.failing_blocks.empty() || std::find(c.failing_blocks.begin(), c.failing_blocks.end(),
                                                                 static_cast<int>(k + 1)) != c.failing_blocks.end();
        if (fails) missing += lines_in(blocks[k]);
        else written += blocks[k];
    }
    const std::string& end = screens().back();
    EXPECT_NE(end.find("Report Incomplete"), std::string::npos) << end;
    EXPECT_NE(end.find(not_written(missing, lines_in(whole))), std::string::npos) << end;
    if (c.file) {
        EXPECT_EQ(read_file(c.file), written);
    }

    // The next report meets the same fault and asks again.
    c.prepare(dir.path);
    print_dialog_reset();
    script(keys);
    BoxAnswers::give({'I'});
    ASSERT_EQ(compute_request(calc_state, true), 0);
    EXPECT_EQ(BoxAnswers::screens.size(), 1u);
    EXPECT_EQ(screens().size(), keys.size());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, IgnoreHolds,
    testing::Values(IgnoreCase{"FullDisk", [](const std::string&) { return std::string("/dev/full"); },
                               "Disk Write Error", {}, nullptr},
                    IgnoreCase{"BrokenPipe",
                               [](const std::string& dir) {
                                   const std::string fifo = dir + "/PIPE";
                                   if (!file_exists(fifo)) {
                                       EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
                                   }
                                   GoneReader::fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
                                   FailingWriter::install(0, 0, GoneReader::leave);
                                   return std::string("PIPE");
                               },
                               "General Failure Error", {}, nullptr},
                    // A later failure is dropped unasked; the rest is written.
                    IgnoreCase{"SomeBlocksFail",
                               [](const std::string&) {
                                   FailAtCalls::install({1, 3, 4}, ENOSPC);
                                   return std::string("report.txt");
                               },
                               "Disk Write Error", {1, 3, 4}, "report.txt"}),
    CaseName());

}  // namespace
