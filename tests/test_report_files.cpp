// The file destination: each report as the calculator writes it, byte for
// byte against the figures checked by hand.
#include <gtest/gtest.h>

#include <string>

#include "calc/print/print_path.h"
#include "calc/shared/state.h"
#include "support/compute_request.h"
#include "support/named_cases.h"
#include "support/print_fixture.h"
#include "textwin/windows.h"

namespace {

using named_cases::PrintTo;

struct ReportCase {
    const char* name;
    Entry entry;
    const char* year;
    const char* first_year_periods;
    char kind;   // 'A' schedule, 'S' summary
    const char* expected;
};

class ReportFiles : public PrintTest, public testing::WithParamInterface<ReportCase> {};

TEST_P(ReportFiles, MatchByteForByte) {
    const ReportCase& c = GetParam();
    enter(c.entry);
    script(dialog(c.year, c.first_year_periods, "66", "report.txt"));
    if (c.kind == 'A') {
        ASSERT_EQ(compute_request(calc_state, true), 0);
    } else {
        ASSERT_EQ(compute_request(calc_state, false), 0);
        print_request_summary(calc_state);
    }
    EXPECT_EQ(read_file("report.txt"), expected(c.expected));
    EXPECT_FALSE(file_exists("REPORT.TXT"));
    EXPECT_EQ(wncurrent, entry_window);
}


INSTANTIATE_TEST_SUITE_P(
    Reports, ReportFiles,
    testing::Values(ReportCase{"Loan1994", PrintTest::LOAN, "1994", "12", 'A', "loan_1994.txt"},
                    ReportCase{"ThreePeriodsInTheFirstYear", PrintTest::LOAN, "1994", "3", 'A',
                               "loan_1994_first_year_3.txt"},
                    ReportCase{"YearTypedAs95", PrintTest::LOAN, "95", "6", 'A', "loan_year_95.txt"},
                    ReportCase{"PageBreakAfterSixtyLines", LOAN_60, "1994", "12", 'A', "loan_60_page_break.txt"},
                    ReportCase{"SavingsSchedule", PrintTest::SAVINGS, "1994", "12", 'A', "savings_end.txt"},
                    ReportCase{"LoanSummary", PrintTest::LOAN, "1994", "12", 'S', "loan_summary.txt"},
                    ReportCase{"SavingsSummary", SAVINGS_BEGIN, "1994", "12", 'S', "savings_summary.txt"}),
    CaseName());

}  // namespace
