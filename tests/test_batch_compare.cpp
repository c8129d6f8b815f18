// Two plans side by side on the command line (--vs) and a loan refinanced
// by another (--refinance-at): CSV read back with libcsv, JSON with a JSON
// parser, the figures against spreadsheet formulas and a refinance worked
// by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/batch_run.h"

namespace {

using Args = std::vector<std::string>;

const Args MORTGAGE = {"--loan", "--amount", "250000", "--payments", "360", "--rate", "6.5"};

nlohmann::json json_of(const Args& args) {
    const ProgramRun run = amorta(with(args, {"--format", "json"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return nlohmann::json::parse(run.out);
}

int64_t cents_of(const nlohmann::json& v) { return std::llround(v.get<double>() * 100); }

// 250,000.00 over 360 months at 6.5 % against 180 months at 5.9 %:
// PMT(6.5%/12, 360, -250000) = 1,580.17, PMT(5.9%/12, 180, -250000) =
// 2,096.16. The three formats give the same figures, the difference
// column is B - A, and the text lines up A, B and B - A.
TEST(BatchCompare, ThreeFormatsOfOneComparison) {
    const Args args = with(MORTGAGE, {"--vs", "--payments", "180", "--rate", "5.9"});
    const nlohmann::json j = json_of(args);
    ASSERT_TRUE(j.contains("a") && j.contains("b") && j.contains("difference"));
    EXPECT_EQ(cents_of(j["a"]["payment"]), 158017);
    EXPECT_EQ(cents_of(j["b"]["payment"]), 209616);
    EXPECT_EQ(j["b"]["payments"], 180);
    EXPECT_EQ(cents_of(j["b"]["amount"]), 25000000);  // inherited
    // A loan's total interest is its total paid less the amount.
    for (const char* plan : {"a", "b"})
        EXPECT_EQ(cents_of(j[plan]["total_interest"]), cents_of(j[plan]["total_payments"]) - 25000000) << plan;
    for (const char* name : {"amount", "payment", "total_interest", "total_payments"})
        EXPECT_EQ(cents_of(j["difference"][name]), cents_of(j["b"][name]) - cents_of(j["a"][name])) << name;
    EXPECT_EQ(j["difference"]["payoff_period"], -180);
    EXPECT_NEAR(j["difference"]["rate"].get<double>(), -0.6, 1e-9);
    EXPECT_FALSE(j.contains("break_even_period"));

    const ProgramRun csv_run = amorta(with(args, {"--format", "csv"}));
    ASSERT_EQ(csv_run.status, 0) << csv_run.err;
    const Table csv = parse_csv(csv_run.out);
    ASSERT_EQ(csv.size(), 4u);
    EXPECT_EQ(csv[0][0], "loan");
    const char* const rows[] = {"a", "b", "difference"};
    for (std::size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(rows[r]);
        ASSERT_EQ(csv[r + 1].size(), csv[0].size());
        EXPECT_EQ(csv[r + 1][0], rows[r]);
        for (std::size_t c = 2; c < csv[0].size(); ++c) {
            const nlohmann::json& v = j[rows[r]][csv[0][c]];
            ASSERT_TRUE(v.is_number()) << csv[0][c];
            EXPECT_EQ(std::llround(v.get<double>() * 10000), std::llround(std::stod(csv[r + 1][c]) * 10000))
                << csv[0][c];
        }
    }

    const ProgramRun text = amorta(args);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Loan A          Loan B           B - A\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Payment                  1,580.17        2,096.16          515.99\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Number Payments               360             180            -180\n"), std::string::npos)
        << text.out;
}

// -o, given for either plan, puts the comparison in the file, as standard
// output would have it.
TEST(BatchCompare, OutputFileHoldsTheComparison) {
    const std::string dir = testing::TempDir() + "compare-output";
    std::filesystem::create_directories(dir);
    const Args args = with(MORTGAGE, {"--vs", "--payments", "180", "--rate", "5.9", "--format", "csv"});
    const ProgramRun plain = amorta(args);
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (const Args& place : {Args{"-o", dir + "/first.csv"}, Args{"--output", dir + "/first.csv"}}) {
        std::filesystem::remove(dir + "/first.csv");
        Args given = MORTGAGE;
        given.insert(given.end(), place.begin(), place.end());
        given = with(given, {"--vs", "--payments", "180", "--rate", "5.9", "--format", "csv"});
        const ProgramRun run = amorta(given);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        std::ifstream in(dir + "/first.csv", std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written, plain.out);
    }
}

// The second plan takes the first's options it does not give again.
// PMT(5.9%/12, 360, -250000) = 1,482.84; PMT(6.5%/12, 360, -200000) =
// 1,264.14; PMT(6.5%/12, 180, -250000) = 2,177.77; 2,000.00 a month
// repays 250,000.00 at 6.5 % in NPER = 209.2 months, so in 210.
TEST(BatchCompare, SecondPlanInheritsWhatItDoesNotGive) {
    const struct {
        const char* name;
        Args second;
        int64_t amount, payment;
        int payments, payments_made;
        double rate;
    } cases[] = {
        {"rate", {"--rate", "5.9"}, 25000000, 148284, 360, 360, 5.9},
        {"amount", {"--amount", "200000"}, 20000000, 126414, 360, 360, 6.5},
        {"term", {"--payments", "180"}, 25000000, 217777, 180, 180, 6.5},
        {"payment, all four given", {"--payment", "2000"}, 25000000, 200000, 360, 210, 6.5},
        {"escrow", {"--escrow", "300"}, 25000000, 188017, 360, 360, 6.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const nlohmann::json j = json_of(with(with(MORTGAGE, {"--vs"}), c.second));
        const nlohmann::json& b = j["b"];
        EXPECT_EQ(cents_of(b["amount"]), c.amount);
        EXPECT_EQ(cents_of(b["payment"]), c.payment);
        EXPECT_EQ(b["payments"], c.payments);
        EXPECT_EQ(b["payments_made"], c.payments_made);
        EXPECT_NEAR(b["rate"].get<double>(), c.rate, 1e-9);
        // The first plan is the same whatever the second gives.
        EXPECT_EQ(cents_of(j["a"]["payment"]), 158017);
    }
    // Savings with savings: the starting amount, deposits and rate kept.
    const nlohmann::json s = json_of({"--savings", "--amount", "1000", "--payment", "100", "--payments", "12",
                                      "--rate", "6", "--vs", "--rate", "7"});
    EXPECT_EQ(s["mode"], "savings");
    EXPECT_EQ(cents_of(s["a"]["future_value"]), 229523);  // as the entry screen shows it
    EXPECT_EQ(cents_of(s["b"]["payment"]), 10000);
    EXPECT_GT(cents_of(s["difference"]["future_value"]), 0);
}

// The refinance of the engine's worked example, through the program:
// 10,000.00 at 12 % over 12 months refinanced after payment 6 (balance
// 5,149.20) at 6 %; by hand (the engine's test has the table) the new
// payment is 873.28 and P(k) first reaches 0 at k = 3 with 50.00 up front
// (lifetime 5,330.92 - 5,239.69 - 50 = 41.23); rolled in 881.76, 3 and
// 40.34; with 200.00 up front it never breaks even (-108.77); over 24
// months 228.22, 3 and -196.25.
TEST(BatchCompare, RefinanceWorkedByHand) {
    const Args first = {"--loan", "--amount", "10000", "--payments", "12", "--rate", "12", "--vs",
                        "--refinance-at", "6", "--rate", "6"};
    const struct {
        const char* name;
        Args more;
        int64_t amount, payment;
        int payments;
        nlohmann::json period;
        int64_t saving;
    } cases[] = {
        {"up front", {"--costs", "50"}, 514920, 87328, 6, 3, 4123},
        {"rolled in", {"--costs", "50", "--roll-costs"}, 519920, 88176, 6, 3, 4034},
        {"never", {"--costs", "200"}, 514920, 87328, 6, nullptr, -10877},
        {"stretched", {"--costs", "50", "--payments", "24"}, 514920, 22822, 24, 3, -19625},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Args args = with(first, c.more);
        const nlohmann::json j = json_of(args);
        EXPECT_EQ(cents_of(j["b"]["amount"]), c.amount);
        EXPECT_EQ(cents_of(j["b"]["payment"]), c.payment);
        EXPECT_EQ(j["b"]["payments"], c.payments);  // the six left, unless given
        EXPECT_EQ(j["refinance_at"], 6);
        EXPECT_EQ(cents_of(j["balance"]), 514920);
        EXPECT_EQ(j["break_even_period"], c.period);
        EXPECT_EQ(j["breaks_even"], !c.period.is_null());
        EXPECT_EQ(cents_of(j["lifetime_saving"]), c.saving);

        const Table csv = parse_csv(amorta(with(args, {"--format", "csv"})).out);
        ASSERT_EQ(csv.size(), 4u);
        const auto column = [&](const std::string& name) {
            for (std::size_t k = 0; k < csv[0].size(); ++k)
                if (csv[0][k] == name) return k;
            ADD_FAILURE() << "no column " << name;
            return std::size_t{0};
        };
        EXPECT_EQ(csv[3][column("break_even_period")], c.period.is_null() ? "" : std::to_string(c.period.get<int>()));
        EXPECT_EQ(csv[1][column("break_even_period")], "");  // the pair's figure, on the difference's row
        EXPECT_EQ(std::llround(std::stod(csv[3][column("lifetime_saving")]) * 100), c.saving);

        const std::string text = amorta(args).out;
        const std::string line = c.period.is_null() ? "Never breaks even\n"
                                                    : "Break-even Period: " + std::to_string(c.period.get<int>()) + "\n";
        EXPECT_NE(text.find(line), std::string::npos) << text;
    }
}

// Dated: the new loan is made on the day of payment K and first paid a
// period later, so refinanced after the payment of 2027-07-01 over the six
// months left it ends with the first, on 2028-01-01; the figures are the
// undated ones.
TEST(BatchCompare, DatedRefinanceStartsAtThePaymentItFollows) {
    const nlohmann::json j = json_of({"--loan", "--amount", "10000", "--payments", "12", "--rate", "12", "--start",
                                      "2027-02-01", "--vs", "--refinance-at", "6", "--rate", "6", "--costs", "50"});
    EXPECT_EQ(j["a"]["payoff_date"], "2028-01-01");
    EXPECT_EQ(j["b"]["payoff_date"], "2028-01-01");
    EXPECT_EQ(j["difference"]["payoff_days"], 0);
    EXPECT_EQ(cents_of(j["b"]["payment"]), 87328);
    EXPECT_EQ(j["break_even_period"], 3);
    EXPECT_EQ(cents_of(j["lifetime_saving"]), 4123);
}

// What a comparison has no place for, and a refinance the first loan
// cannot have, are refused with the option named.
TEST(BatchCompare, RefusedWithTheOptionNamed) {
    const struct {
        Args args;
        int status;
        const char* message;
    } cases[] = {
        {with(MORTGAGE, {"--vs", "--schedule"}), 2, "--schedule: not with --vs"},
        {with(MORTGAGE, {"--start", "2027-01-01", "--vs", "--rate", "6", "--format", "ledger"}), 2,
         "after --vs: --format: a journal is not with --vs"},
        {with(MORTGAGE, {"--start", "2027-01-01", "--format", "beancount", "--vs", "--rate", "6"}), 2,
         "--format: a journal is not with --vs"},
        {with(MORTGAGE, {"--vs", "--rate", "6", "--format", "xlsx", "-o", "never.xlsx"}), 2,
         "after --vs: --format: a workbook is not with --vs"},
        {with(MORTGAGE, {"--thru", "12", "--vs", "--rate", "6"}), 2, "--thru: not with --vs"},
        {with(MORTGAGE, {"--vs"}), 2, "--vs: the second plan's options are missing"},
        {with(MORTGAGE, {"--refinance-at", "12"}), 2, "--refinance-at: only for the second loan"},
        {with(MORTGAGE, {"--vs", "--roll-costs"}), 2, "--roll-costs: only with --refinance-at"},
        {with(MORTGAGE, {"--vs", "--refinance-at", "12", "--amount", "5"}), 2, "--amount: not with --refinance-at"},
        {with(MORTGAGE, {"--vs", "--refinance-at", "360"}), 1, "--refinance-at: 360 is not before"},
        {with(MORTGAGE, {"--vs", "--refinance-at", "x"}), 2, "--refinance-at: 'x' is not a period"},
        {with(MORTGAGE, {"--vs", "--rate", "6", "--vs", "--rate", "5"}), 2, "--vs: given twice"},
        {with(MORTGAGE, {"--vs", "--refinance-at", "12", "--rate", "abc"}), 2, "after --vs: --rate: 'abc'"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = amorta(c.args);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
