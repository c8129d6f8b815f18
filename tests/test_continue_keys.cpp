// The keys at a report page's prompt that go on: each shows exactly the next page.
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

struct ContinueCase {
    const char* name;
    std::string keys;   // typed at the first page's prompt
};

class ContinueKeys : public ScreenReport, public testing::WithParamInterface<ContinueCase> {};

// Any key or one click shows exactly the next page; a button held and moved
// before its release is still one click. Every page starts with its heading.
TEST_P(ContinueKeys, ShowExactlyTheNextPage) {
    first_page();
    expect_whole_page(calc.screen());
    const int last = periods_shown(calc.screen()).back();
    calc.type(GetParam().keys);
    ASSERT_TRUE(page_after(last)) << calc.screen().text();
    expect_whole_page(calc.screen());
    const int second_last = periods_shown(calc.screen()).back();
    // Enter now shows the third page: the keys above went no further.
    calc.type("\r");
    ASSERT_TRUE(page_after(second_last)) << calc.screen().text();
    expect_whole_page(calc.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Prompt, ContinueKeys,
    testing::Values(ContinueCase{"Enter", "\r"}, ContinueCase{"Letter", "x"},
                    ContinueCase{"Click", xterm::press(40, 12) + xterm::release(40, 12)},
                    ContinueCase{"HeldAndMoved", xterm::press(40, 12) + xterm::drag(41, 12) + xterm::drag(42, 13) +
                                                     xterm::release(42, 13)}),
    CaseName());

}  // namespace
