// The calculator showing a report on the screen of a pseudo-terminal, with
// what the pages are checked for.
#pragma once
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
#include "support/temp_dir.h"
#include "support/wait_limit.h"

inline const std::string PROMPT = "Hit <Enter> to Continue...";

inline bool digits(const std::string& row, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k <= to; ++k)
        if (k >= row.size() || !std::isdigit(static_cast<unsigned char>(row[k]))) return false;
    return true;
}

// The period numbers of the schedule lines on the screen, top to bottom: a
// period line has the period ending in column 12, the year in 17 to 20 and
// the period in the year ending in 24.
inline std::vector<int> periods_shown(const VtScreen& vt) {
    std::vector<int> periods;
    std::istringstream rows(vt.text());
    for (std::string row; std::getline(rows, row);)
        if (digits(row, 11, 11) && digits(row, 16, 19) && digits(row, 23, 23))
            periods.push_back(std::stoi(row.substr(9, 3)));
    return periods;
}

// A page of the schedule waits at its prompt, on the terminal's last row,
// with its heading at the top.
inline void expect_whole_page(const VtScreen& vt, int rows = 25) {
    EXPECT_NE(vt.row(1).find("LOAN AMORTIZATION"), std::string::npos) << vt.text();
    EXPECT_EQ(vt.row(2).rfind("     Loan Amt:", 0), 0u) << vt.text();
    EXPECT_NE(vt.row(rows).find(PROMPT), std::string::npos) << vt.text();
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
