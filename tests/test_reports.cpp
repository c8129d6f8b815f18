#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "calc/print/print_path.h"
#include "calc/shared/settings.h"
#include "calc/shared/state.h"
#include "support/compute_request.h"
#include "support/named_cases.h"
#include "support/print_fixture.h"
#include "support/scoped_variable.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/windows.h"

namespace {

using named_cases::PrintTo;

constexpr const char* PROMPT = "Hit <Enter> to Continue...";

// The lines of a report as the screen shows them: no CR LF, no form feeds.
std::vector<std::string> report_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : bytes) {
        // Only an LF stores a line, so text after the last LF is dropped: "a\r\nb" gives just "a".
        // A form feed adds no line of its own, and the text after it simply begins the next line.
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r' && c != '\f') {
            line += c;
        }
    }
    return lines;
}

std::vector<std::string> screen_rows(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream in(screen);
    // Padding blanks are cut so rows compare equal to report lines. On an all-blank row
    // find_last_not_of returns npos, npos + 1 wraps to 0, and the row becomes empty but still
    // counts, which keeps row numbers right.
    for (std::string row; std::getline(in, row);) rows.push_back(row.erase(row.find_last_not_of(' ') + 1));
    return rows;
}

// The reports on the screen; the parameter, where a test takes one, is the
// number of rows the terminal shows.
class Reports : public PrintTest, public testing::WithParamInterface<int> {};

// The lines from row 1, as the console wrote them on a cleared screen.
void expect_report_on_screen(const std::string& screen, const std::vector<std::string>& lines) {
    const std::vector<std::string> rows = screen_rows(screen);
    // Keeps rows[k] below in range. A failure here leaves only this helper, and the calling test
    // goes on. Rows after the last expected line are not compared.
    ASSERT_GE(rows.size(), lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(rows[k], lines[k]) << "row " << k + 1;
}

TEST_F(Reports, ScreenInSmallLettersShowsTheScheduleWithOnePromptAtItsEnd) {
    enter(LOAN);
    std::vector<int> keys = dialog("1994", "12", "66", "screen");
    keys.push_back(KEY_ENTER);
    script(keys);
    const std::string before = headless_screen();
    ASSERT_EQ(compute_request(calc_state, true), 0);
    ASSERT_EQ(screens_showing(PROMPT), 1);
    const std::string& at_prompt = screens().back();
    expect_report_on_screen(at_prompt, report_lines(expected("loan_1994.txt")));
    EXPECT_EQ(screen_rows(at_prompt)[24], "                           Hit <Enter> to Continue...");
    EXPECT_EQ(headless_screen(), before);
    EXPECT_FALSE(file_exists("screen"));
}

// The period numbers of the schedule lines among rows.
std::vector<int> periods_in(const std::vector<std::string>& rows) {
    // A schedule line has its period in columns 9 to 11 and its year from column 16, counted from
    // 0. "          20    1995   8" followed by amounts gives " 20", and stoi skips the blank. The
    // length test comes first because compare and substr throw when they start beyond the end.
    // Only years 1990 to 1999 are recognised.
    std::vector<int> periods;
    for (const std::string& row : rows)
        if (row.size() > 24 && row.compare(16, 3, "199") == 0) periods.push_back(std::stoi(row.substr(9, 3)));
    return periods;
}

// A page on the screen holds what fits above the prompt row, whatever the
// dialog's page length, on a terminal of 25 rows and on ones that show 24
// (the prompt row and rows 1 to 23) or 23 (the prompt row and rows 1 to 22): each page starts with its heading, no
// row hidden from view holds a line, and every period is shown once.
TEST_P(Reports, ScreenPagesFitAboveThePromptWithTheirHeading) {
    const int shown = GetParam();
    headless_set_rows_shown(shown);
    // 15 payments: the first year with its subtotal and the next three
    // periods would take 26 lines.
    enter({'L', "10000.00", "", "15", "12", "S"});
    std::vector<int> keys = dialog("1994", "12", "66", "SCREEN");
    keys.insert(keys.end(), {KEY_ENTER, KEY_ENTER});
    script(keys);
    ASSERT_EQ(compute_request(calc_state, true), 0);
    ASSERT_EQ(screens_showing(PROMPT), 2);
    std::vector<int> periods;
    for (const std::string& screen : screens()) {
        if (screen.find(PROMPT) == std::string::npos) continue;
        const std::vector<std::string> rows = screen_rows(screen);
        ASSERT_EQ(rows.size(), 25u);
        EXPECT_NE(rows[0].find("LOAN AMORTIZATION"), std::string::npos) << screen;
        EXPECT_EQ(rows[1].rfind("     Loan Amt:", 0), 0u) << screen;
        for (int r = shown; r < 25; ++r) EXPECT_EQ(rows[r - 1], "") << "row " << r << " is out of view:\n" << screen;
        const std::vector<int> page = periods_in(rows);
        periods.insert(periods.end(), page.begin(), page.end());
    }
    std::vector<int> all(15);
    for (int k = 0; k < 15; ++k) all[k] = k + 1;
    EXPECT_EQ(periods, all);
}

INSTANTIATE_TEST_SUITE_P(RowsShown, Reports, testing::Values(25, 24, 23),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Rows"; });

TEST_F(Reports, SummaryOnTheScreenPromptsOnceAtItsEnd) {
    enter(LOAN);
    std::vector<int> keys = dialog("1994", "12", "66", "SCREEN");
    keys.push_back(KEY_ENTER);
    script(keys);
    ASSERT_EQ(compute_request(calc_state, false), 0);
    print_request_summary(calc_state);
    ASSERT_EQ(screens_showing(PROMPT), 1);
    ASSERT_NE(screens().back().find(PROMPT), std::string::npos);
    expect_report_on_screen(screens().back(), report_lines(expected("loan_summary.txt")));
}

TEST_F(Reports, BlankDestinationBecomesTheScreen) {
    enter(LOAN);
    std::vector<int> keys = dialog("1994", "12", "66", "");
    keys.push_back(KEY_ENTER);
    script(keys);
    ASSERT_EQ(compute_request(calc_state, true), 0);
    EXPECT_EQ(screens_showing(PROMPT), 1);
    EXPECT_EQ(std::string(installed_settings.print_destination, 22), "SCREEN                ");
}

// A stand-in spooler: lpstat names a default printer, lp keeps its input.
TEST_F(Reports, Lpt1InSmallLettersGoesToTheDefaultPrinter) {
    write_script(dir.file("lpstat"),
                 "#!/bin/sh\necho 'scheduler is running'\necho 'system default destination: office'\n"
                 "echo 'printer office is idle.'\n");
    write_script(dir.file("lp"), "#!/bin/sh\ncat > \"" + dir.file("job") + "\"\n");
    setenv("PATH", (dir.path + ":" + std::getenv("PATH")).c_str(), 1);
    unsetenv("AMORTA_LPT1");
    enter(LOAN);
    std::vector<int> keys = dialog("1994", "12", "66", "lpt1");
    keys.push_back('Y');
    script(keys);
    ASSERT_EQ(compute_request(calc_state, true), 0);
    EXPECT_EQ(screens_showing("Ready to Print?"), 1);
    EXPECT_EQ(read_file(dir.file("job")), expected("loan_1994.txt"));
    EXPECT_FALSE(file_exists("lpt1"));
    EXPECT_EQ(std::string(installed_settings.print_destination, 4), "lpt1");
}

TEST_F(Reports, FileNameKeepsItsSmallLetters) {
    enter(LOAN);
    script(dialog("1994", "12", "66", "Loan Plan.txt"));
    ASSERT_EQ(compute_request(calc_state, true), 0);
    EXPECT_EQ(read_file("Loan Plan.txt"), expected("loan_1994.txt"));
    EXPECT_FALSE(file_exists("LOAN PLAN.TXT"));
    EXPECT_EQ(std::string(installed_settings.print_destination, 13), "Loan Plan.txt");
}

TEST_F(Reports, RangeAfterTheFirstYearCarriesTheYearOn) {
    enter(LOAN_60);
    std::memcpy(calc_state.from_text, " 20", 3);
    std::memcpy(calc_state.thru_text, " 26", 3);
    script(dialog("1994", "12", "66", "range.txt"));
    ASSERT_EQ(compute_request(calc_state, true), 0);
    const std::vector<std::string> lines = report_lines(read_file("range.txt"));
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[6].substr(0, 24), "          20    1995   8");
    EXPECT_EQ(lines[10].substr(0, 24), "          24    1995  12");
    EXPECT_EQ(lines[11].substr(0, 40), "                           Int for Year:");
    EXPECT_EQ(lines[13].substr(0, 24), "          25    1996   1");
}

}  // namespace

namespace {

// The 22 cells of the destination field on a screen of the print dialog.
std::string destination_cells(const std::string& screen) {
    const std::string label = "Prnt to: ";
    const std::size_t at = screen.find(label);
    return at == std::string::npos ? "" : screen.substr(at + label.size(), 22);
}

}  // namespace

// A path longer than the field, typed with a slip, mended in the middle and
// printed to under the home directory: the field shows 22 cells of it,
// scrolled to the cursor, and nothing on the way cuts it.
TEST_F(Reports, LongDestinationTypedEditedAndPrintedTo) {
    const ScopedVariable home("HOME", dir.path);
    ASSERT_EQ(mkdir(dir.file("loans of the year 1994").c_str(), 0700), 0);
    enter(LOAN);
    std::vector<int> keys = dialog("1994", "12", "66", "~/loans of the year 1994/frst plan.txt");
    keys.pop_back();
    const std::size_t typed = keys.size();
    keys.push_back(KEY_HOME);
    for (int k = 0; k < 4; ++k) keys.push_back(KEY_CTRL_RIGHT);
    for (int k = 0; k < 6; ++k) keys.push_back(KEY_RIGHT);
    keys.push_back(KEY_INS);
    keys.push_back('i');
    const std::size_t edited = keys.size();
    keys.push_back(KEY_F2);
    script(keys);
    ASSERT_EQ(compute_request(calc_state, true), 0);

    const std::vector<std::string>& seen = screens();
    ASSERT_GT(seen.size(), edited);
    // The screens as the user saw them: the end of what was typed, the
    // start after Home, the middle around the mended word.
    EXPECT_EQ(destination_cells(seen[typed]), "ar 1994/frst plan.txt ");
    EXPECT_EQ(destination_cells(seen[typed + 1]), "~/loans of the year 19");
    EXPECT_EQ(destination_cells(seen[edited]), "s of the year 1994/fir");
    EXPECT_EQ(read_file(dir.file("loans of the year 1994/first plan.txt")), expected("loan_1994.txt"));
    EXPECT_FALSE(file_exists("~"));
    EXPECT_EQ(print_destination(), "~/loans of the year 1994/first plan.txt");
    EXPECT_EQ(std::string(installed_settings.print_destination, 22), "~/loans of the year 19");
}

// The dialog opens again on the long destination from its start, and a
// short one typed over it goes back into the record's field.
TEST_F(Reports, LongDestinationShowsFromItsStartAndGivesWayToAShortOne) {
    set_print_destination("a folder/with a name too long for the field.txt");
    enter(LOAN);
    std::vector<int> keys = dialog("1994", "12", "66", "short.txt");
    script(keys);
    ASSERT_EQ(compute_request(calc_state, true), 0);
    ASSERT_FALSE(screens().empty());
    EXPECT_EQ(destination_cells(screens().front()), "a folder/with a name t");
    EXPECT_EQ(read_file("short.txt"), expected("loan_1994.txt"));
    EXPECT_EQ(long_destination, "");
    EXPECT_EQ(std::string(installed_settings.print_destination, 24), "short.txt               ");
}
