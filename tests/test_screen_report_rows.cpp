// A report on terminals of fewer rows than a page: every line comes into view.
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

// On a terminal of 24 rows, which shows rows 1 to 23 and the prompt row,
// and on one of 23, which shows rows 1 to 22 and the prompt row, every page
// of a 360-payment schedule starts with its heading and no line of it is
// out of view: page by page, every period is seen once, in order.
class ScreenReportRows : public testing::TestWithParam<int> {};

TEST_P(ScreenReportRows, EveryLineInView) {
    const int rows = GetParam();
    TempDir dir;
    CalcTerminal calc{AMORTA_EXE, dir.path, {}, 80, rows};
    ASSERT_TRUE(calc.print_schedule("360", "SCREEN"));
    std::vector<int> seen;
    for (int page = 1; page <= 45 && calc.shows(PROMPT); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        expect_whole_page(calc.screen(), rows);
        const std::vector<int> periods = periods_shown(calc.screen());
        ASSERT_FALSE(periods.empty()) << calc.screen().text();
        seen.insert(seen.end(), periods.begin(), periods.end());
        calc.type("\r");
        if (periods.back() == 360) break;
        ASSERT_TRUE(calc.wait_screen([&](const VtScreen& vt) {
            const std::vector<int> next = periods_shown(vt);
            return !next.empty() && next.front() != periods.front();
        })) << calc.screen().text();
    }
    std::vector<int> all(360);
    for (int k = 0; k < 360; ++k) all[k] = k + 1;
    EXPECT_EQ(seen, all);
    ASSERT_TRUE(calc.shows("Total Payments:")) << calc.screen().text();
}

INSTANTIATE_TEST_SUITE_P(Terminal, ScreenReportRows, testing::Values(24, 23),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Rows"; });

}  // namespace
