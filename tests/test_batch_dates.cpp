// The command-line mode's dated rows, day counts, costs and savings goals,
// through the program itself.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/batch_cli.h"

namespace {

const std::vector<std::string> LOAN = {"--loan", "--amount", "10000", "--rate", "6", "--payments", "12"};
const std::vector<std::string> SAVINGS = {"--savings", "--amount", "0", "--rate", "4.5", "--payments", "120"};

// Command lines the program cannot take: status 2, one line naming both
// options, nothing on standard output.
TEST(BatchDates, Refusals) {
    const struct {
        std::vector<std::string> args;
        const char* first;
        const char* second;
    } cases[] = {
        {with(LOAN, {"--day-count", "actual/365"}), "--day-count", "--start"},
        {with(LOAN, {"--funded", "2024-01-01"}), "--funded", "--start"},
        {with(LOAN, {"--start", "2024-01-31", "--per-year", "24"}), "--start", "--per-year"},
        {with(LOAN, {"--start", "2024-01-31", "--funded", "2024-01-31"}), "--funded", "--start"},
        {with(LOAN, {"--start", "2024-01-31", "--year", "2024"}), "--year", "--start"},
        {with(LOAN, {"--start", "2024-01-31", "--first-year-periods", "3"}), "--first-year-periods", "--start"},
        {with(LOAN, {"--start", "2024-01-31", "--rule78", "--day-count", "30/360"}), "--day-count", "--rule78"},
        {with(SAVINGS, {"--costs", "100"}), "--costs", "--loan"},
        {with(SAVINGS, {"--start", "2024-01-31", "--day-count", "30/360"}), "--day-count", "--loan"},
        {with(LOAN, {"--future-value", "100"}), "--future-value", "--savings"},
        {{"--savings", "--rate", "4", "--payments", "12", "--future-value", "100"}, "--amount", "--payment"},
        {with(LOAN, {"--start", "2023-02-29"}), "--start", "2023-02-29"},
        {with(LOAN, {"--start", "2024-01-31", "--day-count", "30/365"}), "--day-count", "30/365"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = amorta(c.args);
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(run.status, 2) << line << run.err;
        EXPECT_EQ(run.out, "") << line;
        EXPECT_NE(run.err.find(c.first), std::string::npos) << line << run.err;
        EXPECT_NE(run.err.find(c.second), std::string::npos) << line << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << line << run.err;
    }
    const ProgramRun costly = amorta(with(LOAN, {"--costs", "10000"}));
    EXPECT_EQ(costly.status, 1);
    EXPECT_NE(costly.err.find("--costs"), std::string::npos) << costly.err;
}

// The date column after period; the dates step by months, keep the day
// and fall on February's last; the summary names the first and last dates.
TEST(BatchDates, DatedColumnsAndSummary) {
    const ProgramRun csv = amorta(with(LOAN, {"--start", "2024-01-31", "--schedule", "--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = records(csv.out);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"period", "date", "year", "period_in_year", "payment", "interest",
                                                 "principal", "balance"}));
    EXPECT_EQ(rows[1][1], "2024-01-31");
    EXPECT_EQ(rows[2][1], "2024-02-29");
    EXPECT_EQ(rows[3][1], "2024-03-31");
    EXPECT_EQ(rows[12][1], "2024-12-31");
    // The same figures as without dates: PMT(6%/12, 12, 10000) = 860.66.
    EXPECT_EQ(rows[1][4], "860.66");
    EXPECT_EQ(rows[1][5], "50.00");

    const ProgramRun json = amorta(with(LOAN, {"--start", "2024-11-15", "--schedule", "--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"first_date\": \"2024-11-15\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"last_date\": \"2025-10-15\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("{\"period\": 2, \"date\": \"2024-12-15\", \"year\": 2024, \"period_in_year\": 12,"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"date\": \"2025-01-15\", \"year\": 2025, \"period_in_year\": 1,"), std::string::npos);

    // Weekly rows count their place in their date's calendar year: 2025-01-20
    // is the year's third Monday, 2025-12-29 its 52nd, 2026-01-05 the next
    // year's first.
    const ProgramRun weekly = amorta({"--loan", "--amount", "10000", "--rate", "6", "--payments", "60", "--per-year",
                                      "52", "--start", "2025-01-20", "--schedule", "--format", "csv"});
    ASSERT_EQ(weekly.status, 0) << weekly.err;
    const auto weeks = records(weekly.out);
    ASSERT_EQ(weeks.size(), 61u);
    EXPECT_EQ(std::vector<std::string>(weeks[1].begin(), weeks[1].begin() + 4),
              (std::vector<std::string>{"1", "2025-01-20", "2025", "3"}));
    EXPECT_EQ(std::vector<std::string>(weeks[50].begin(), weeks[50].begin() + 4),
              (std::vector<std::string>{"50", "2025-12-29", "2025", "52"}));
    EXPECT_EQ(std::vector<std::string>(weeks[51].begin(), weeks[51].begin() + 4),
              (std::vector<std::string>{"51", "2026-01-05", "2026", "1"}));

    // The text schedule: the date in the year columns.
    const ProgramRun text = amorta(with(LOAN, {"--start", "2024-01-31", "--schedule"}));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("\n           2   2024-02-29         860.66"), std::string::npos) << text.out;
}

// A dated text schedule's year ends with the last payment dated in it,
// however many that year holds: 2024 has 53 Mondays and 366 days. Worked
// by hand, half-up cents: 10,000.00 at 5 %, actual/365 from 2024-12-06,
// interest 13.70 + 8.00 + 6.40 = 28.10 in 2024, then 5,011.26, 3,343.79 and
// 1,674.72 x 0.05 x 7/365 = 4.81 + 3.21 + 1.61 = 9.63; 1,000.00 at 5 % a
// day, 1,000.00, 750.05, 500.06 and 250.04 x 0.05/365 = .14 + .10 = .24 and
// .07 + .03 = .10.
TEST(BatchDates, TheTextScheduleEndsEachYearWithItsLastDate) {
    const struct {
        std::vector<std::string> args;
        const char* last_of_first_year;
        const char* first_year_interest;
        const char* second_year_interest;
    } cases[] = {
        {{"--loan", "--amount", "10000", "--rate", "5", "--payments", "6", "--per-year", "52", "--start", "2024-12-16",
          "--funded", "2024-12-06", "--day-count", "actual/365", "--schedule"},
         "           3   2024-12-30       1,672.28           6.40       5,011.26\n",
         "28.10",
         "9.63"},
        {{"--loan", "--amount", "1000", "--rate", "5", "--payments", "4", "--per-year", "365", "--start", "2024-12-30",
          "--schedule"},
         "           2   2024-12-31         250.09            .10         500.06\n",
         ".24",
         ".10"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = amorta(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto year_line = [](const char* sum) {
            return "                           Int for Year:" + std::string(15 - std::strlen(sum), ' ') + sum + "\n";
        };
        const std::string first_year = std::string(c.last_of_first_year) + year_line(c.first_year_interest) + "\n";
        const std::size_t at = run.out.find(first_year);
        EXPECT_NE(at, std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Int for Year:", run.out.find("Int for Year:") + 1),
                  run.out.find(year_line(c.second_year_interest)) + 27)
            << run.out;
        EXPECT_EQ(run.out.find("Int for Year:"), at + std::strlen(c.last_of_first_year) + 27) << run.out;
    }
}

// A day count through the program: the car loan of the README, interest
// by actual days from 2025-03-14: 28,500 x 0.069 x 48 / 365 = 258.61, then
// 28,195.62 x 0.069 x 31 / 365 = 165.23 (by hand).
TEST(BatchDates, Actual365FromTheFundedDay) {
    const ProgramRun run = amorta({"--loan", "--amount", "28,500", "--rate", "6.9", "--payments", "60", "--funded",
                                   "2025-03-14", "--start", "2025-05-01", "--day-count", "actual/365", "--schedule",
                                   "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = records(run.out);
    ASSERT_EQ(rows.size(), 61u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "2025-05-01", "2025", "5", "562.99", "258.61", "304.38",
                                                 "28195.62"}));
    EXPECT_EQ(rows[2][5], "165.23");
    EXPECT_EQ(rows[60][1], "2030-04-01");
    EXPECT_EQ(rows[60][7], "0.00");
}

// The mortgage of the README: RATE(360, -1896.20, 300000 - 4000) x 12 =
// 6.62949 % in a spreadsheet (the larger last payment moves it less than
// 0.0001); effective (1 + 0.0662949 / 12)^12 - 1 = 6.83469 %.
TEST(BatchDates, AprWithCosts) {
    auto s = summary({"--loan", "--amount", "300,000", "--rate", "6.5", "--payments", "360", "--costs", "4,000"});
    EXPECT_EQ(s["payment"], "1896.20");
    EXPECT_EQ(s["costs"], "4000.00");
    EXPECT_EQ(s["apr"], "6.6295");
    EXPECT_EQ(s["effective_rate"], "6.8347");
    EXPECT_EQ(summary(LOAN).count("apr"), 0u);
}

// Costs that leave little financed make an APR far wider than a rate field:
// 1,000.00 at 12 % over 12 months (PMT = 88.85, the last 88.84) with 900.00
// of costs finances 100.00; the rate i with the payments discounted at it
// adding up to 100.00, found by bisection outside the program, is 88.8067 %
// a month: APR 1,065.6804 %, effective ((1 + i)^12 - 1) 205,114.8611 %. The
// text shows them whole, and the JSON stays JSON: a JSON parser reads them.
TEST(BatchDates, AprOfHeavyCostsShownWhole) {
    const std::vector<std::string> heavy = {"--loan", "--amount", "1000", "--rate", "12", "--payments", "12",
                                            "--costs", "900"};
    auto s = summary(heavy);
    EXPECT_EQ(s["apr"], "1065.6804");
    EXPECT_EQ(s["effective_rate"], "205114.8611");
    const ProgramRun text = amorta(heavy);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("     APR: 1065.6804%\n"), std::string::npos) << text.out;
    const ProgramRun json = amorta(with(heavy, {"--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json j = nlohmann::json::parse(json.out);
    EXPECT_DOUBLE_EQ(j["apr"].get<double>(), 1065.6804);
    // Costs that leave no rate to be found: said so in the text, null in JSON.
    const std::vector<std::string> whole = {"--loan", "--amount", "1000", "--rate", "12", "--payments", "12",
                                            "--costs", "999"};
    const ProgramRun none = amorta(whole);
    EXPECT_NE(none.out.find("     APR: not found\n"), std::string::npos) << none.out;
    EXPECT_TRUE(nlohmann::json::parse(amorta(with(whole, {"--format", "json"})).out)["apr"].is_null());
}

// The monthly deposit that reaches 50,000.00 in ten years at 4.5 %:
// PMT(4.5%/12, 120, 0, -50000) = 330.692 in a spreadsheet, up to the cent
// 330.70. Given back, that payment reaches the goal and a cent less does not.
TEST(BatchDates, SavingsGoalSolvedAndGivenBack) {
    auto s = summary(with(SAVINGS, {"--future-value", "50,000"}));
    EXPECT_EQ(s["payment"], "330.70");
    EXPECT_EQ(s["goal"], "50000.00");
    auto reached = summary(with(SAVINGS, {"--payment", "330.70", "--future-value", "50,000"}));
    EXPECT_GE(std::stod(reached["future_value"]), 50000.0);
    auto missed = summary(with(SAVINGS, {"--payment", "330.69", "--future-value", "50,000"}));
    EXPECT_LT(std::stod(missed["future_value"]), 50000.0);
    // The fewest payments: NPER(4.5%/12, -330.70, 0, 50000) = 119.99, so 120.
    auto count = summary({"--savings", "--amount", "0", "--rate", "4.5", "--payment", "330.70", "--future-value",
                          "50,000"});
    EXPECT_EQ(count["payments"], "120");
    // The lowest rate with four decimals.
    auto rate = summary({"--savings", "--amount", "0", "--payments", "120", "--payment", "330.70", "--future-value",
                         "50,000"});
    EXPECT_NEAR(std::stod(rate["rate"]), 4.5, 0.0011);
}

}  // namespace
