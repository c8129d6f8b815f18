// A write of a report that fails: the answer given in the box decides what follows.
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

struct FailureCase {
    const char* name;
    int error;
    int answer;
    const char* message;
    int16_t status;
    bool drops_block;      // the first block is missing from the report
};


class WriteFailure : public Destinations, public testing::WithParamInterface<FailureCase> {};

TEST_P(WriteFailure, AnswerOfTheBoxDecides) {
    const FailureCase& c = GetParam();
    enter(LOAN_60);
    std::vector<int> keys = dialog("1994", "12", "66", "report.txt");
    if (c.drops_block) keys.push_back(KEY_ENTER);   // the end says what is missing
    script(keys);
    FailingWriter::install(1, c.error);
    BoxAnswers::give({c.answer});
    ASSERT_EQ(compute_request(calc_state, true), 0);
    ASSERT_EQ(BoxAnswers::screens.size(), 1u);
    EXPECT_NE(BoxAnswers::screens[0].find(c.message), std::string::npos);
    EXPECT_EQ(last_report().status, c.status);
    EXPECT_EQ(screens().size(), keys.size());
    const std::string whole = expected("loan_60_page_break.txt");
    const std::vector<std::string> blocks = blocks_of(whole);
    ASSERT_EQ(blocks.size(), 2u);
    if (c.status == PRINT_DONE) {
        EXPECT_EQ(read_file("report.txt"), c.drops_block ? blocks[1] : whole);
    } else {
        EXPECT_EQ(read_file("report.txt"), "");
        EXPECT_EQ(lastkey, KEY_ESC);
    }
    if (c.drops_block) {
        const std::string& end = screens().back();
        EXPECT_NE(end.find("Report Incomplete"), std::string::npos) << end;
        EXPECT_NE(end.find(not_written(lines_in(blocks[0]), lines_in(whole))), std::string::npos) << end;
    }
    EXPECT_EQ(screens_showing("Report Incomplete"), c.drops_block ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WriteFailure,
    testing::Values(FailureCase{"RetryWritesAgain", ENOSPC, 'R', "Disk Write Error", PRINT_DONE, false},
                    FailureCase{"IgnoreDropsTheBlock", EROFS, 'i', "Write Protected Disk", PRINT_DONE, true},
                    FailureCase{"CancelStopsTheReport", EIO, 'C', "General Failure Error", PRINT_WRITE_ERROR, false},
                    // The box stands before "Writing Report... Esc Cancels":
                    // its keys cancel there too.
                    FailureCase{"EscCancels", EIO, KEY_ESC, "General Failure Error", PRINT_WRITE_ERROR, false},
                    FailureCase{"CtrlCCancels", ENOSPC, KEY_CTRL_C, "Disk Write Error", PRINT_WRITE_ERROR, false}),
    CaseName());

}  // namespace
