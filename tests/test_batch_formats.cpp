// The command-line mode's three formats against what the calculator itself
// shows and prints: the text byte for byte against the file destination of
// the same case, CSV read back with an RFC 4180 parser, JSON with a JSON
// parser, and their figures against the entry screen's results.
#include <gtest/gtest.h>

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "calc/print/print_path.h"
#include "calc/shared/state.h"
#include "support/compute_request.h"
#include "support/print_fixture.h"
#include "support/batch_run.h"
#include "support/run_program.h"

namespace {

// The search starts from the front again after each removal, so several carriage returns before
// one line feed all go: "\r\r\n" becomes "\r\n", then "\n". A carriage return elsewhere stays.
std::string unix_lines(std::string bytes) {
    for (std::size_t at; (at = bytes.find("\r\n")) != std::string::npos;) bytes.erase(at, 1);
    return bytes;
}

struct TextCase {
    const char* name;
    Entry entry;
    const char* year;
    const char* first_year_periods;
    const char* lines;  // the printer's page length; "" for none (one page)
    char kind;          // 'A' schedule, 'S' summary
};

class BatchFormats : public PrintTest, public testing::WithParamInterface<TextCase> {};

TEST_P(BatchFormats, TextIsTheFileDestinationWithUnixLineEnds) {
    const TextCase& c = GetParam();
    enter(c.entry);
    // Without a page length: the longest page the dialog takes, which the
    // cases' schedules fit.
    script(dialog(c.year, c.first_year_periods, *c.lines ? c.lines : "255", "report.txt"));
    ASSERT_EQ(compute_request(calc_state, c.kind == 'A'), 0);
    if (c.kind == 'S') print_request_summary(calc_state);
    std::string expected = unix_lines(read_file("report.txt"));
    ASSERT_FALSE(expected.empty());

    std::vector<std::string> args = args_of(c.entry);
    if (c.kind == 'A') {
        args.insert(args.end(), {"--schedule", "--year", c.year, "--first-year-periods", c.first_year_periods});
        if (*c.lines) {
            args.insert(args.end(), {"--page-lines", c.lines});
        } else {
            // No page length: one page, so no form feed at its end either.
            ASSERT_EQ(std::count(expected.begin(), expected.end(), '\f'), 1);
            ASSERT_EQ(expected.back(), '\f');
            expected.pop_back();
        }
    }
    const ProgramRun run = amorta(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, expected);
}

// A schedule of one page of 255 lines.
constexpr Entry PAYMENT_LEFT_OUT_180 = {'L', "100000.00", "", "180", "8.25", "S"};

INSTANTIATE_TEST_SUITE_P(
    BatchMode, BatchFormats,
    testing::Values(TextCase{"Loan1994", PrintTest::LOAN, "1994", "12", "66", 'A'},
                    TextCase{"ThreePeriodsInTheFirstYear", PrintTest::LOAN, "1994", "3", "66", 'A'},
                    TextCase{"YearTypedAs95", PrintTest::LOAN, "95", "6", "66", 'A'},
                    TextCase{"PageBreaks", LOAN_60, "1994", "12", "66", 'A'},
                    TextCase{"OnePageWithoutPageLines", LOAN_60, "2001", "12", "", 'A'},
                    TextCase{"PaymentWorkedOut", PAYMENT_LEFT_OUT_180, "2024", "7", "", 'A'},
                    TextCase{"RuleOf78s", RULE78, "1994", "12", "60", 'A'},
                    TextCase{"SavingsSchedule", PrintTest::SAVINGS, "1994", "12", "66", 'A'},
                    TextCase{"LoanSummary", PrintTest::LOAN, "1994", "12", "66", 'S'},
                    TextCase{"SavingsSummary", SAVINGS_BEGIN, "1994", "12", "66", 'S'}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Money is compared in whole cents, free of rounding in floating point. The two decimals are
// required because the point is simply dropped: "-12.34" becomes "1234", then -1234. The sign is
// read from the text and put back at the end.
int64_t cents(const std::string& amount) {
    static const std::regex form("-?[0-9]+\\.[0-9][0-9]");
    EXPECT_TRUE(std::regex_match(amount, form)) << "'" << amount << "'";
    const bool negative = amount[0] == '-';
    const std::string digits = std::regex_replace(amount, std::regex("[-.]"), "");
    const int64_t value = std::stoll(digits);
    return negative ? -value : value;
}

// Every line of a schedule adds up: the balance falls by the principal,
// the principal is the payment less the interest, the year and the period
// in it run on, and the loan ends at 0.
TEST_F(BatchFormats, CsvScheduleReadBackAddsUp) {
    const std::vector<std::string> loan = {"--loan", "--amount", "100000", "--rate", "8.25", "--payments", "360",
                                           "--year", "2024", "--first-year-periods", "5", "--format", "csv"};
    std::vector<std::string> with_schedule = loan;
    with_schedule.push_back("--schedule");
    const ProgramRun run = amorta(with_schedule);
    ASSERT_EQ(run.status, 0) << run.err;
    const Table table = parse_csv(run.out);
    ASSERT_EQ(table.size(), 361u);
    const std::vector<std::string> header = {"period", "year",      "period_in_year", "payment",
                                             "interest", "principal", "balance"};
    EXPECT_EQ(table[0], header);
    int64_t balance = 10000000, interest = 0;
    for (std::size_t k = 1; k < table.size(); ++k) {
        SCOPED_TRACE(k);
        const std::vector<std::string>& row = table[k];
        ASSERT_EQ(row.size(), header.size());
        EXPECT_EQ(row[0], std::to_string(k));
        // Five periods in 2024, numbered 8 to 12, then twelve a year.
        const std::size_t after_first = k + 7 - 1;
        EXPECT_EQ(row[1], std::to_string(2024 + after_first / 12));
        EXPECT_EQ(row[2], std::to_string(after_first % 12 + 1));
        EXPECT_EQ(cents(row[5]), cents(row[3]) - cents(row[4]));
        EXPECT_EQ(cents(row[6]), balance - cents(row[5]));
        balance = cents(row[6]);
        interest += cents(row[4]);
        EXPECT_EQ(cents(row[3]), k < 360 ? 75127 : cents(row[4]) + cents(table[k - 1][6]));
    }
    EXPECT_EQ(balance, 0);

    const Table summary = parse_csv(amorta(loan).out);
    ASSERT_EQ(summary.size(), 2u);
    ASSERT_EQ(summary[0][10], "range_interest");
    EXPECT_EQ(cents(summary[1][10]), interest);
}

// The JSON object read back: the summary's names and kinds of value, and a
// schedule whose rows are the CSV's.
TEST_F(BatchFormats, JsonReadBackMatchesTheCsv) {
    const std::vector<std::string> loan = {"--loan",  "--amount", "1000",       "--rate", "12", "--payments", "6",
                                           "--extra", "200@2-3",  "--schedule", "--year", "2030"};
    std::vector<std::string> as_json = loan, as_csv = loan;
    as_json.insert(as_json.end(), {"--format", "json"});
    as_csv.insert(as_csv.end(), {"--format", "csv"});
    const ProgramRun run = amorta(as_json);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["mode"], "loan");
    EXPECT_EQ(j["type"], "standard");
    for (const char* name : {"amount", "payment", "escrow", "rate", "range_interest", "range_principal",
                             "range_balance", "last_payment", "total_payments", "interest_saved"})
        EXPECT_TRUE(j[name].is_number_float()) << name;
    for (const char* name : {"payments", "per_year", "from", "thru", "payments_made", "payments_saved"})
        EXPECT_TRUE(j[name].is_number_integer()) << name;
    EXPECT_EQ(j["payments_made"], 4);
    EXPECT_EQ(j["payments_saved"], 2);

    const Table csv = parse_csv(amorta(as_csv).out);
    const nlohmann::json& schedule = j["schedule"];
    ASSERT_TRUE(schedule.is_array());
    ASSERT_EQ(schedule.size() + 1, csv.size());
    for (std::size_t k = 0; k < schedule.size(); ++k) {
        SCOPED_TRACE(k + 1);
        ASSERT_EQ(schedule[k].size(), csv[0].size());
        for (std::size_t c = 0; c < csv[0].size(); ++c) {
            const nlohmann::json& v = schedule[k][csv[0][c]];
            ASSERT_TRUE(v.is_number()) << csv[0][c];
            EXPECT_EQ(std::llround(v.get<double>() * 100), std::llround(std::stod(csv[k + 1][c]) * 100)) << csv[0][c];
        }
    }
}

TEST_F(BatchFormats, JsonSavingsScheduleHasNoPrincipal) {
    const ProgramRun run = amorta({"--savings", "--amount", "1000", "--payment", "100", "--rate", "6", "--payments",
                                   "12", "--schedule", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["mode"], "savings");
    EXPECT_EQ(j["type"], "end");
    ASSERT_EQ(j["schedule"].size(), 12u);
    const nlohmann::json& first = j["schedule"][0];
    EXPECT_FALSE(first.contains("principal"));
    EXPECT_EQ(first["interest"], 5.0);
    EXPECT_EQ(first["balance"], 1105.0);
    EXPECT_DOUBLE_EQ(j["future_value"].get<double>(), 2295.23);
}

// With 50.00 more in periods 1 to 3 (worked by hand in test_batch_mode.cpp)
// the rows carry the extra deposit; the balance grows by the deposit, the
// extra and the interest; the summary's payments count the extras.
TEST_F(BatchFormats, JsonSavingsScheduleHasTheExtraDeposits) {
    const ProgramRun run = amorta({"--savings", "--amount", "1000", "--payment", "100", "--rate", "6", "--payments",
                                   "12", "--extra", "50@1-3", "--begin", "--schedule", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    ASSERT_EQ(j["schedule"].size(), 12u);
    int64_t balance = 100000;
    for (const nlohmann::json& row : j["schedule"]) {
        const int period = row["period"].get<int>();
        SCOPED_TRACE(period);
        ASSERT_TRUE(row.contains("extra"));
        EXPECT_EQ(std::llround(row["extra"].get<double>() * 100), period <= 3 ? 5000 : 0);
        const int64_t grown = std::llround((row["payment"].get<double>() + row["extra"].get<double>() +
                                            row["interest"].get<double>()) * 100);
        EXPECT_EQ(std::llround(row["balance"].get<double>() * 100), balance + grown);
        balance += grown;
    }
    // Beginning of the period: 1,150.00 earns 5.75 (by hand).
    EXPECT_EQ(j["schedule"][0]["interest"], 5.75);
    EXPECT_DOUBLE_EQ(j["range_payments"].get<double>(), 1350.0);
    EXPECT_DOUBLE_EQ(j["future_value"].get<double>(), 2459.86);
    EXPECT_DOUBLE_EQ(j["present_value"].get<double>(), 2316.95);
}

}  // namespace
