// The page length of the print dialog: the lengths it takes and refuses.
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

struct PageLengthCase {
    const char* name;
    std::vector<int> typed;   // into the blanked field, up to leaving it
    int taken;                // the page length the report gets; 0: refused
};

class PageLength : public Destinations, public testing::WithParamInterface<PageLengthCase> {};

// The dialog takes the page lengths the settings file and amortacfg take,
// 7 to 255. Another is refused on the field's row, the cursor stays in the
// field, and the report waits for a length it can take.
TEST_P(PageLength, TakesSevenTo255) {
    const PageLengthCase& c = GetParam();
    enter(LOAN);
    std::vector<int> keys = {KEY_TAB, KEY_CTRL_Y, '1', '9', '9', '4', KEY_CTRL_Y, '1', '2', KEY_TAB, KEY_CTRL_Y};
    keys.insert(keys.end(), c.typed.begin(), c.typed.end());
    const std::size_t after_leaving = keys.size();
    if (!c.taken) keys.insert(keys.end(), {KEY_CTRL_Y, '6', '6', KEY_TAB});
    const std::size_t after_correcting = keys.size();
    keys.push_back(KEY_CTRL_Y);
    for (const char ch : std::string("report.txt")) keys.push_back(ch);
    keys.push_back(KEY_F2);
    script(keys);
    ASSERT_EQ(compute_request(calc_state, true), 0);
    ASSERT_EQ(screens().size(), keys.size());
    const std::string& left = screens()[after_leaving];
    EXPECT_NE(left.find(c.taken ? LINES_LABEL : LINES_REFUSED), std::string::npos) << left;
    EXPECT_EQ(last_report().page_lines, c.taken ? c.taken : 66);
    if (!c.taken) {
        const std::string& corrected = screens()[after_correcting];
        EXPECT_NE(corrected.find(LINES_LABEL), std::string::npos) << corrected;
        EXPECT_EQ(corrected.find(LINES_REFUSED), std::string::npos) << corrected;
        EXPECT_EQ(read_file("report.txt"), expected("loan_1994.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, PageLength,
                         testing::Values(PageLengthCase{"Zero", {'0', KEY_TAB}, 0},
                                         PageLengthCase{"Three", {'3', KEY_TAB}, 0},
                                         PageLengthCase{"Six", {'6', KEY_TAB}, 0},
                                         PageLengthCase{"Blank", {KEY_TAB}, 0},
                                         PageLengthCase{"FullFieldAbove", {'2', '5', '6'}, 0},
                                         PageLengthCase{"ProceedFromTheField", {'3', KEY_F2}, 0},
                                         PageLengthCase{"UpFromTheField", {'3', KEY_UP}, 0},
                                         PageLengthCase{"Seven", {'7', KEY_TAB}, 7},
                                         PageLengthCase{"Most", {'2', '5', '5'}, 255}),
                         CaseName());

}  // namespace
