// The keys at a report page's prompt that end the report.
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
#include "support/screen_report.h"
#include "support/temp_dir.h"
#include "support/wait_limit.h"

namespace {

using named_cases::PrintTo;

struct StopCase {
    const char* name;
    std::string key;
};

class StopKeys : public ScreenReport, public testing::WithParamInterface<StopCase> {};

// Esc or Ctrl-C at the prompt ends the report and gives the calculator back
// with the results of the whole range (its interest is the loan's: the
// total of payments less the loan); the next Esc leaves.
TEST_P(StopKeys, AtThePromptEndTheReport) {
    first_page();
    calc.type(GetParam().key);
    ASSERT_TRUE(calc.shows("Loan Calculator")) << calc.screen().text();
    ASSERT_TRUE(calc.shows("Total Payments:")) << calc.screen().text();
    EXPECT_EQ(calc.screen().text().find(PROMPT), std::string::npos) << calc.screen().text();
    const std::string results = calc.screen().text();
    EXPECT_NE(results.find("Total Payments:     270,451.76"), std::string::npos) << results;
    EXPECT_NE(results.find("Int in Period:     170,451.76"), std::string::npos) << results;
    EXPECT_NE(results.find("Period Balance:            .00"), std::string::npos) << results;
    EXPECT_EQ(calc.leave(), 0);
}

INSTANTIATE_TEST_SUITE_P(Prompt, StopKeys,
                         testing::Values(StopCase{"Esc", xterm::ESC}, StopCase{"CtrlC", xterm::CTRL_C}), CaseName());

}  // namespace
