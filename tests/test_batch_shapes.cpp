// Rate changes, interest-only periods and balloons on the command line,
// through the program itself: the refusals, the rate column, the balloon
// in the summary and the text schedule's rate-change line.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/batch_cli.h"

namespace {

// The schedules of these tests start in 2025.
ProgramRun amorta_2025(const std::vector<std::string>& args) { return amorta(with(args, {"--year", "2025"})); }

std::map<std::string, std::string> summary_2025(const std::vector<std::string>& args) {
    return summary(with(args, {"--year", "2025"}));
}

// 200,000.00 at 6 % for 30 years: PMT(0.5%, 360, 200000) = 1,199.10.
const std::vector<std::string> MORTGAGE = {"--loan", "--amount", "200000", "--rate", "6", "--payments", "360"};

TEST(BatchShapes, RefusalsNameBothOptions) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> named;
    } cases[] = {
        {with(MORTGAGE, {"--rule78", "--rate-change", "7@61"}), {"--rate-change", "--rule78"}},
        {with(MORTGAGE, {"--rule78", "--interest-only", "12"}), {"--interest-only", "--rule78"}},
        {with(MORTGAGE, {"--amortize-over", "400", "--rule78"}), {"--amortize-over", "--rule78"}},
        {with(MORTGAGE, {"--rule78", "--balloon", "1000"}), {"--balloon", "--rule78"}},
        {with(MORTGAGE, {"--rate-change", "7@361"}), {"--rate-change", "--payments"}},
        {with(MORTGAGE, {"--interest-only", "360"}), {"--interest-only", "--payments"}},
        {with(MORTGAGE, {"--interest-only", "400"}), {"--interest-only", "--payments"}},
        {with(MORTGAGE, {"--amortize-over", "360"}), {"--amortize-over", "--payments"}},
        {with(MORTGAGE, {"--amortize-over", "100"}), {"--amortize-over", "--payments"}},
        {with(MORTGAGE, {"--amortize-over", "400", "--balloon", "1000"}), {"--amortize-over", "--balloon"}},
        {with(MORTGAGE, {"--keep-payment"}), {"--keep-payment", "--rate-change"}},
        {{"--loan", "--amount", "200000", "--payment", "1199.10", "--payments", "360", "--rate-change", "7@61"},
         {"--rate-change", "--rate"}},
        {{"--loan", "--amount", "200000", "--payment", "1500", "--rate", "6", "--balloon", "1000"},
         {"--balloon", "--payments"}},
        {{"--savings", "--amount", "1", "--payment", "1", "--rate", "1", "--payments", "9", "--interest-only", "2"},
         {"--interest-only", "--loan"}},
        {with(MORTGAGE, {"--rate-change", "7@61", "--rate-change", "8@61"}), {"--rate-change", "61"}},
        {with(MORTGAGE, {"--rate-change", "7"}), {"--rate-change", "RATE@PERIOD"}},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& a : c.args) trace += a + " ";
        SCOPED_TRACE(trace);
        const ProgramRun run = amorta_2025(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        for (const std::string& name : c.named) EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
    }
}

// The adjustable-rate example: 7 % from period 61, 8 % from 73. The new
// payments are PMT(7%/12, 300, 186108.80) = 1,315.38 and
// PMT(8%/12, 288, 183261.68) = 1,433.21, the balances before them worked
// as a schedule in half-up cents.
TEST(BatchShapes, CsvAndJsonRowsEndWithTheRate) {
    const std::vector<std::string> arm =
        with(MORTGAGE, {"--rate-change", "7@61", "--rate-change", "8@73", "--schedule", "--extra", "0"});
    const ProgramRun csv = amorta_2025(with(arm, {"--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = records(csv.out);
    ASSERT_EQ(rows.size(), 361u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"period", "year", "period_in_year", "payment", "extra", "interest",
                                                 "principal", "balance", "rate"}));
    EXPECT_EQ(rows[60], (std::vector<std::string>{"60", "2029", "12", "1199.10", "0.00", "931.88", "267.22",
                                                  "186108.80", "6.0000"}));
    EXPECT_EQ(rows[61], (std::vector<std::string>{"61", "2030", "1", "1315.38", "0.00", "1085.63", "229.75",
                                                  "185879.05", "7.0000"}));
    EXPECT_EQ(rows[73][3], "1433.21");
    EXPECT_EQ(rows[73][8], "8.0000");

    const ProgramRun json = amorta_2025(with(arm, {"--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("{\"period\": 61, \"year\": 2030, \"period_in_year\": 1, \"payment\": 1315.38, "
                            "\"extra\": 0.00, \"interest\": 1085.63, \"principal\": 229.75, \"balance\": 185879.05, "
                            "\"rate\": 7.0000}"),
              std::string::npos)
        << json.out;
    EXPECT_EQ(json.out.find("\"balloon\""), std::string::npos);

    // Without rate changes the columns are those of a level loan.
    const ProgramRun io = amorta_2025(with(MORTGAGE, {"--interest-only", "60", "--schedule", "--format", "csv"}));
    ASSERT_EQ(io.status, 0) << io.err;
    EXPECT_EQ(records(io.out)[0],
              (std::vector<std::string>{"period", "year", "period_in_year", "payment", "interest", "principal", "balance"}));
}

// The 7-year balloon of a 30-year schedule, and a balloon given: the
// summary names it, and the last payment includes it.
TEST(BatchShapes, TheSummaryNamesTheBalloon) {
    const struct {
        std::vector<std::string> args;
        const char *payment, *balloon, *last_payment;
    } cases[] = {
        // PMT(6.5%/12, 360, 300000) = 1,896.20; 271,249.21 left after 84.
        {{"--loan", "--amount", "300000", "--rate", "6.5", "--payments", "84", "--amortize-over", "360"}, "1896.20",
         "271249.21", "273145.41"},
        // PMT(6.5%/12, 84, 300000, -250000) = 2,096.64.
        {{"--loan", "--amount", "300000", "--rate", "6.5", "--payments", "84", "--balloon", "250000"}, "2096.64",
         "249999.81", "252096.45"},
        // The escrow is paid with each payment, the balloon's too.
        {{"--loan", "--amount", "300000", "--rate", "6.5", "--payments", "84", "--balloon", "250000", "--escrow",
          "200"},
         "2296.64", "249999.81", "252296.45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balloon);
        std::map<std::string, std::string> s = summary_2025(c.args);
        EXPECT_EQ(s["payment"], c.payment);
        EXPECT_EQ(s["balloon"], c.balloon);
        EXPECT_EQ(s["last_payment"], c.last_payment);
        EXPECT_EQ(s.count("payments_made"), 0u);
    }
    EXPECT_EQ(summary_2025(MORTGAGE).count("balloon"), 0u);
}

TEST(BatchShapes, TheTextScheduleShowsEachRateChangeBeforeItsPeriod) {
    const ProgramRun run = amorta_2025(with(MORTGAGE, {"--rate-change", "7@61", "--rate-change", "8@73", "--schedule",
                                                  "--from", "60", "--thru", "73", "--escrow", "100"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string change61 = "          Rate now 7.0000% from period 61, payment 1,315.38\n"
                                 "          61    2030   1        1,315.38       1,085.63     185,879.05\n";
    EXPECT_NE(run.out.find(change61), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Rate now 8.0000% from period 73, payment 1,433.21\n          73    2031   1"),
              std::string::npos)
        << run.out;
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = run.out.find("Rate now", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 2u);

    // Paged, a change's line and its period start a page together.
    for (const char* lines : {"18", "19", "20", "21", "22", "23"}) {
        SCOPED_TRACE(lines);
        const ProgramRun paged = amorta_2025(with(MORTGAGE, {"--rate-change", "7@61", "--rate-change", "8@73",
                                                        "--rate-change", "9@74", "--schedule", "--page-lines", lines}));
        ASSERT_EQ(paged.status, 0) << paged.err;
        int notes = 0;
        for (std::size_t at = 0; (at = paged.out.find("Rate now", at)) != std::string::npos; ++at, ++notes) {
            const std::size_t period = paged.out.find("period ", at) + 7;
            const std::string number = paged.out.substr(period, paged.out.find(',', period) - period);
            const std::size_t next = paged.out.find('\n', at) + 1;
            EXPECT_EQ(paged.out.substr(next, 12), std::string(12 - number.size(), ' ') + number) << number;
        }
        EXPECT_EQ(notes, 3);
    }

    const ProgramRun level = amorta_2025(with(MORTGAGE, {"--schedule", "--thru", "80"}));
    EXPECT_EQ(level.out.find("Rate now"), std::string::npos);
}

// A payment kept through a change: NPER(5%/12, -1199.10, 186108.80) =
// 250.22 and NPER(7%/12, ...) = 405.38 payments after the 60 at 6 %; at 9 %
// the 1,395.82 interest of period 61 is more than the payment.
TEST(BatchShapes, AKeptPaymentEndsEarlyOrLateOrNotAtAll) {
    std::map<std::string, std::string> lower = summary_2025(with(MORTGAGE, {"--rate-change", "5@61", "--keep-payment"}));
    EXPECT_EQ(lower["payments_made"], "311");
    EXPECT_EQ(lower["last_payment"], "267.15");
    std::map<std::string, std::string> higher = summary_2025(with(MORTGAGE, {"--rate-change", "7@61", "--keep-payment"}));
    EXPECT_EQ(higher["payments_made"], "466");
    EXPECT_EQ(higher["last_payment"], "453.22");
    EXPECT_EQ(higher["thru"], "466");

    const ProgramRun rows =
        amorta_2025(with(MORTGAGE, {"--rate-change", "7@61", "--keep-payment", "--schedule", "--format", "csv"}));
    ASSERT_EQ(rows.status, 0) << rows.err;
    const auto records_read = records(rows.out);
    ASSERT_EQ(records_read.size(), 467u);
    EXPECT_EQ(records_read.back()[0], "466");
    EXPECT_EQ(records_read.back()[3], "453.22");
    EXPECT_EQ(records_read.back()[6], "0.00");

    const ProgramRun fails = amorta_2025(with(MORTGAGE, {"--rate-change", "9@61", "--keep-payment"}));
    EXPECT_EQ(fails.status, 1);
    EXPECT_EQ(fails.out, "");
    EXPECT_NE(fails.err.find("period 61"), std::string::npos) << fails.err;
    EXPECT_NE(fails.err.find("--keep-payment"), std::string::npos) << fails.err;
}

// No interest-only periods and a change to the rate in force change nothing:
// the same output, less the rate column.
TEST(BatchShapes, ShapesThatChangeNothingGiveTheSameOutput) {
    const struct {
        std::vector<std::string> args;
        bool rate_given;  // 6 %; a rate worked out can have no change
    } cases[] = {
        {MORTGAGE, true},
        {with(MORTGAGE, {"--extra", "100@13-24", "--escrow", "50"}), true},
        {{"--loan", "--amount", "20000", "--payment", "500", "--rate", "6"}, true},
        {{"--loan", "--amount", "10000", "--payment", "200", "--payments", "60"}, false},
    };
    for (const auto& c : cases) {
        for (const std::string format : {"text", "csv", "json"}) {
            for (const bool schedule : {false, true}) {
                std::vector<std::string> args = with(c.args, {"--format", format});
                if (schedule) args.push_back("--schedule");
                std::string trace;
                for (const std::string& a : args) trace += a + " ";
                SCOPED_TRACE(trace);
                const ProgramRun plain = amorta_2025(args);
                ASSERT_EQ(plain.status, 0) << plain.err;
                EXPECT_EQ(amorta_2025(with(args, {"--interest-only", "0"})).out, plain.out);
                if (!c.rate_given) continue;
                const ProgramRun same = amorta_2025(with(args, {"--rate-change", "6@5"}));
                ASSERT_EQ(same.status, 0) << same.err;
                if (format == "csv" && schedule) {
                    auto rows = records(plain.out), shaped = records(same.out);
                    ASSERT_EQ(rows.size(), shaped.size());
                    for (std::size_t k = 0; k < rows.size(); ++k) {
                        EXPECT_EQ(shaped[k].back(), k == 0 ? "rate" : "6.0000") << k;
                        shaped[k].pop_back();
                        EXPECT_EQ(shaped[k], rows[k]) << k;
                    }
                } else if (!(format == "json" && schedule)) {
                    EXPECT_EQ(same.out, plain.out);
                }
            }
        }
    }
}

// A change at period 1 is that rate from the start, in the summary too.
TEST(BatchShapes, AChangeAtPeriodOneIsTheFirstRate) {
    const std::vector<std::string> loan = {"--loan", "--amount", "200000", "--payments", "360", "--escrow", "20"};
    for (const std::string format : {"text", "csv"}) {
        SCOPED_TRACE(format);
        const ProgramRun from_start = amorta_2025(with(loan, {"--rate", "6", "--format", format}));
        const ProgramRun changed = amorta_2025(with(loan, {"--rate", "9", "--rate-change", "6@1", "--format", format}));
        ASSERT_EQ(from_start.status, 0) << from_start.err;
        EXPECT_EQ(changed.out, from_start.out);
    }
}

// A number of payments worked out leaves a later rate change outside the
// loan: NPER(0.5%, -2000, 200000) = 138.98, so 139 payments.
TEST(BatchShapes, ARateChangeBeyondASolvedTermIsAnError) {
    const ProgramRun run = amorta_2025(
        {"--loan", "--amount", "200000", "--rate", "6", "--payment", "2000", "--rate-change", "7@200"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--rate-change: period 200 is beyond the loan's 139 payments"), std::string::npos)
        << run.err;
}

}  // namespace
