// Reports through the real calculator on a pseudo-terminal, seen as the
// user sees them: the pages of a report on the screen and the keys and
// clicks at their prompt.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "support/calc_terminal.h"
#include "support/temp_dir.h"

namespace {

const std::string PROMPT = "Hit <Enter> to Continue...";

// The period numbers of the schedule lines on the screen, top to bottom.
std::vector<int> periods_shown(const VtScreen& vt) {
    std::vector<int> periods;
    for (int r = 1; r <= 25; ++r) {
        const std::string row = vt.row(r);
        if (row.size() < 24 || !std::isdigit(static_cast<unsigned char>(row[11])) || row.compare(16, 2, "19") < 0)
            continue;
        if (!std::isdigit(static_cast<unsigned char>(row[16]))) continue;
        periods.push_back(std::stoi(row.substr(9, 3)));
    }
    return periods;
}

// A page of the schedule waits at its prompt with its heading at the top.
void expect_whole_page(const VtScreen& vt) {
    EXPECT_NE(vt.row(1).find("LOAN AMORTIZATION"), std::string::npos) << vt.text();
    EXPECT_EQ(vt.row(2).rfind("     Loan Amt:", 0), 0u) << vt.text();
    EXPECT_NE(vt.row(25).find(PROMPT), std::string::npos) << vt.text();
}

class ScreenReport : public testing::Test {
protected:
    TempDir dir;
    CalcTerminal calc{AMORTA_EXE, dir.path};

    // The first page of a 360-payment schedule on the screen, at its prompt.
    void first_page() {
        ASSERT_TRUE(calc.print_schedule("360", "SCREEN"));
        ASSERT_TRUE(calc.shows(PROMPT)) << calc.screen().text();
    }
    // Waits for the page after the one that ended with period last.
    bool page_after(int last) {
        return calc.wait_screen([&](const VtScreen& vt) {
            const std::vector<int> p = periods_shown(vt);
            return !p.empty() && p.front() == last + 1 && vt.text().find(PROMPT) != std::string::npos;
        });
    }
};

struct ContinueCase {
    const char* name;
    std::string keys;   // typed at the first page's prompt
};

void PrintTo(const ContinueCase& c, std::ostream* os) { *os << c.name; }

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
    [](const testing::TestParamInfo<ContinueCase>& info) { return std::string(info.param.name); });

// Esc at the prompt ends the report and gives the calculator back with the
// results of the whole range (its interest is the loan's: the total of
// payments less the loan); the next Esc leaves.
TEST_F(ScreenReport, EscAtThePromptEndsTheReport) {
    first_page();
    calc.type(xterm::ESC);
    ASSERT_TRUE(calc.shows("Loan Calculator")) << calc.screen().text();
    ASSERT_TRUE(calc.shows("Total Payments:")) << calc.screen().text();
    EXPECT_EQ(calc.screen().text().find(PROMPT), std::string::npos) << calc.screen().text();
    const std::string results = calc.screen().text();
    EXPECT_NE(results.find("Total Payments:     270,451.76"), std::string::npos) << results;
    EXPECT_NE(results.find("Int in Period:     170,451.76"), std::string::npos) << results;
    EXPECT_NE(results.find("Period Balance:            .00"), std::string::npos) << results;
    EXPECT_EQ(calc.leave(), 0);
}

}  // namespace

// The critical-error box shows no cursor; once answered, the cursor is
// back as the calculator had it.
TEST(CriticalErrorBox, HidesTheCursorAndPutsItBack) {
    TempDir dir;
    CalcTerminal calc{AMORTA_EXE, dir.path};
    ASSERT_TRUE(calc.print_schedule("12", "/dev/full"));
    ASSERT_TRUE(calc.wait_screen([](const VtScreen& vt) {
        return vt.text().find("Disk Write Error") != std::string::npos && !vt.cursor_visible();
    })) << "cursor " << (calc.screen().cursor_visible() ? "shown" : "hidden") << " at " << calc.screen().col()
        << "," << calc.screen().line() << "\n" << calc.screen().text();
    calc.type("C");
    ASSERT_TRUE(calc.gone("Disk Write Error")) << calc.screen().text();
    ASSERT_TRUE(calc.wait_screen([](const VtScreen& vt) { return vt.cursor_visible(); })) << calc.screen().text();
    EXPECT_EQ(calc.leave(), 0);
}
