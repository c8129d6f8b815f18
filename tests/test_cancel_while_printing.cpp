// Esc and Ctrl+C while a report is written: it stops at once, keeping what was written.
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

struct CancelCase {
    const char* name;
    void (*press)();
};

class CancelWhilePrinting : public Destinations, public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelWhilePrinting, StopsAtOnceKeepingWhatWasWritten) {
    install_userbreak();
    enter(LOAN_60);
    std::vector<int> keys = dialog("1994", "12", "66", "report.txt");
    keys.push_back(KEY_ENTER);
    script(keys);
    FailingWriter::install(0, 0, GetParam().press);
    ASSERT_EQ(compute_request(calc_state, true), 0);
    EXPECT_EQ(screens_showing("Print Cancelled"), 1);
    EXPECT_EQ(last_report().status, PRINT_CANCELLED);
    const std::string written = read_file("report.txt"), whole = expected("loan_60_page_break.txt");
    EXPECT_GT(written.size(), BLOCK);
    EXPECT_LT(written.size(), whole.size());
    EXPECT_EQ(written, whole.substr(0, written.size()));
    EXPECT_NE(written.back(), '\f');
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n") << "the last line is cut";
    // Ctrl-C ends the program again once the report is over.
    EXPECT_EXIT(platform_user_break(), testing::ExitedWithCode(USER_BREAK_STATUS), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, CancelWhilePrinting,
                         testing::Values(CancelCase{"Esc", [] { headless_push_key(KEY_ESC); }},
                                         CancelCase{"CtrlC", [] { platform_user_break(); }}),
                         CaseName());

}  // namespace
