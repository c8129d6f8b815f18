// The non-interactive mode and AMORTA's long options, through the program
// itself: no terminal, standard input empty, standard output a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calc/start/options.h"
#include "support/batch_cli.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// Joins the arguments into one label for SCOPED_TRACE, each followed by a blank, so that a failure
// in a table whose cases have no name still shows which command line it came from.
std::string trace(const std::vector<std::string>& args) {
    std::string t;
    for (const std::string& a : args) t += a + " ";
    return t;
}

// Amount, rate and count are given and the payment is left out, so the program has to work it out:
// 10,000.00 at 1 % a month over 12 months gives 888.4879, rounded to 888.49. Many cases below add
// options to this list, and their expected figures rest on it: a change here shifts results in
// several tests.
const std::vector<std::string> SEED_LOAN = {"--loan", "--amount", "10000", "--rate", "12", "--payments", "12"};

// Each case against values worked out apart from the program: the worked
// examples of the loan and savings calculations, and what a spreadsheet's
// PMT, NPER and RATE give (the payment rounded to the cent, the count to
// the nearest whole period, the last payment taking up what is left).
TEST(BatchMode, ResultsTable) {
    // A case lists the summary fields it cares about; others in the output are not compared. The
    // figures of a case hang together: eleven payments of 888.49 and a last one of 888.47 make
    // 10,661.86, which less the 10,000.00 lent is the 661.86 of interest. Likewise Rule of 78's
    // takes 12/78 of that interest in period 1, 101.82, and leaves 10,000.00 - (888.49 - 101.82) =
    // 9,213.33.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"payment worked out", SEED_LOAN,
         {{"payment", "888.49"}, {"last_payment", "888.47"}, {"total_payments", "10661.86"},
          {"range_interest", "661.86"}, {"range_principal", "10000.00"}, {"range_balance", "0.00"},
          {"from", "1"}, {"thru", "12"}, {"rate", "12.0000"}, {"type", "standard"}, {"mode", "loan"}}},
        {"amount worked out", {"--loan", "--payment", "888.49", "--rate", "12", "--payments", "12"},
         {{"amount", "10000.02"}}},
        {"count worked out", {"--loan", "--amount", "10,000.00", "--payment", "888.49", "--rate", "12"},
         {{"payments", "12"}, {"last_payment", "888.47"}}},
        {"rate worked out", {"--loan", "--amount", "10000", "--payment", "888.49", "--payments", "12"},
         {{"rate", "12.0005"}}},
        {"range 4 to 6", with(SEED_LOAN, {"--from", "4", "--thru", "6"}),
         {{"range_interest", "203.87"}, {"range_principal", "2461.60"}, {"range_balance", "5149.20"},
          {"last_payment", "888.47"}}},
        {"thru beyond the loan", with(SEED_LOAN, {"--from", "50", "--thru", "999"}),
         {{"from", "12"}, {"thru", "12"}, {"range_interest", "8.80"}}},
        {"Rule of 78's", with(SEED_LOAN, {"--rule78", "--thru", "1"}),
         {{"range_interest", "101.82"}, {"range_balance", "9213.33"}, {"last_payment", "888.47"},
          {"type", "rule78"}, {"total_payments", "10661.86"}}},
        {"escrow", with(SEED_LOAN, {"--escrow", "15"}),
         {{"payment", "903.49"}, {"escrow", "15.00"}, {"last_payment", "903.47"}, {"total_payments", "10841.86"}}},
        {"PMT, 30 years", {"--loan", "--amount", "100000", "--rate", "8.25", "--payments", "360"},
         {{"payment", "751.27"}}},
        {"NPER", {"--loan", "--amount", "20000", "--payment", "500", "--rate", "6"},
         {{"payments", "45"}, {"last_payment", "370.35"}, {"total_payments", "22370.35"}}},
        {"RATE, 5 years", {"--loan", "--amount", "10000", "--payment", "200", "--payments", "60"},
         {{"rate", "7.4201"}}},
        {"RATE, 30 years", {"--loan", "--amount", "200000", "--payment", "1500", "--payments", "360"},
         {{"rate", "8.2320"}}},
        {"beyond 32-bit cents", {"--loan", "--amount", "50,000,000", "--rate", "5", "--payments", "360"},
         {{"payment", "268410.81"}, {"last_payment", "268412.10"}, {"total_payments", "96627892.89"}}},
        {"32,767 daily payments",
         {"--loan", "--amount", "20000000", "--rate", "4", "--per-year", "365", "--payments", "32767"},
         {{"payment", "2253.94"}, {"last_payment", "2851.81"}, {"total_payments", "73855449.85"}}},
        {"no interest, payment", {"--loan", "--amount", "10000", "--rate", "0", "--payments", "12"},
         {{"payment", "833.33"}, {"last_payment", "833.37"}, {"total_payments", "10000.00"},
          {"range_interest", "0.00"}, {"rate", "0.0000"}}},
        {"no interest, amount", {"--loan", "--payment", "250", "--rate", "0", "--payments", "12"},
         {{"amount", "3000.00"}}},
        {"no interest, count", {"--loan", "--amount", "1000", "--payment", "300", "--rate", "0"},
         {{"payments", "3"}, {"last_payment", "400.00"}}},
        {"no interest, rate", {"--loan", "--amount", "1200", "--payment", "100", "--payments", "12"},
         {{"rate", "0.0000"}, {"range_interest", "0.00"}, {"last_payment", "100.00"}}},
        {"savings at the end",
         {"--savings", "--amount", "1000", "--payment", "100", "--rate", "6", "--payments", "12"},
         {{"mode", "savings"}, {"type", "end"}, {"range_interest", "95.23"}, {"range_payments", "1200.00"},
          {"present_value", "2161.89"}, {"future_value", "2295.23"}, {"range_balance", "2295.23"}}},
        {"savings at the beginning",
         {"--savings", "--amount", "1000", "--payment", "100", "--rate", "6", "--payments", "12", "--begin"},
         {{"type", "begin"}, {"present_value", "2167.70"}, {"future_value", "2301.40"}}},
        {"savings less fees",
         {"--savings", "--amount", "1000", "--payment", "105", "--fees", "5", "--rate", "6", "--payments", "12"},
         {{"fees", "5.00"}, {"payment", "105.00"}, {"future_value", "2295.23"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, std::string> got = summary(c.args);
        // A field absent from the summary compares as "(none)", so the test reports which field is
        // wanting and goes on to the next, where a bare at() would throw and end the whole table.
        for (const auto& [name, value] : c.expected) EXPECT_EQ(got.count(name) ? got.at(name) : "(none)", value) << name;
    }
}

// Pins the names and the order of the summary's CSV columns, which differ by mode: a loan has
// escrow, principal, last payment and total, a savings plan has fees, payments made and the
// present and future values. Neither command has --extra, whose additional fields are checked in
// other tests.
TEST(BatchMode, SummaryColumns) {
    const ProgramRun loan = amorta(with(SEED_LOAN, {"--format", "csv"}));
    // The header is cut at the first CRLF, the line end expected in CSV output. With plain LF ends
    // the search would find nothing, substr would return the whole output, and the comparison
    // would fail.
    EXPECT_EQ(loan.out.substr(0, loan.out.find("\r\n")),
              "mode,amount,payment,escrow,payments,rate,per_year,type,from,thru,range_interest,"
              "range_principal,range_balance,last_payment,total_payments");
    // The values of 1 are there to make a complete savings plan; just the header of the output is
    // looked at.
    const ProgramRun savings =
        amorta({"--savings", "--amount", "1", "--payment", "1", "--rate", "1", "--payments", "1", "--format", "csv"});
    EXPECT_EQ(savings.out.substr(0, savings.out.find("\r\n")),
              "mode,amount,payment,fees,payments,rate,per_year,type,from,thru,range_interest,"
              "range_payments,range_balance,present_value,future_value");
}

// 1,000.00 at 12 % in 6 monthly payments of 172.55, with 200.00 more in
// periods 2 and 3, worked through by hand: each period's interest is 1 % of
// the balance rounded to the cent; the fourth period's balance and interest
// (105.45 + 1.05) are less than a payment and end the loan.
TEST(BatchMode, ExtraPaymentsScheduleByHand) {
    // With --year the rows carry a year and the period within it, so the start is fixed at 2030 to
    // keep the expected rows independent of the day the test runs.
    const ProgramRun run = amorta({"--loan", "--amount", "1000", "--rate", "12", "--payments", "6", "--extra",
                                   "200@2-3", "--schedule", "--format", "csv", "--year", "2030"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The extra column is present because --extra was given. Period 2 as an example: 1 % of 837.45
    // is 8.3745, rounded to 8.37; 172.55 + 200.00 - 8.37 = 364.18 goes to principal, and 837.45 -
    // 364.18 leaves 473.27. The extra is thus part of the principal column but not of the payment
    // column.
    const std::vector<std::vector<std::string>> expected = {
        {"period", "year", "period_in_year", "payment", "extra", "interest", "principal", "balance"},
        {"1", "2030", "1", "172.55", "0.00", "10.00", "162.55", "837.45"},
        {"2", "2030", "2", "172.55", "200.00", "8.37", "364.18", "473.27"},
        {"3", "2030", "3", "172.55", "200.00", "4.73", "367.82", "105.45"},
        {"4", "2030", "4", "106.50", "0.00", "1.05", "105.45", "0.00"},
    };
    EXPECT_EQ(records(run.out), expected);

    // The same loan again without --schedule, so that the summary's totals are held against the
    // rows just checked.
    const std::map<std::string, std::string> s =
        summary({"--loan", "--amount", "1000", "--rate", "12", "--payments", "6", "--extra", "200@2-3"});
    // The loan was planned for 6 payments and ends with the fourth, hence 4 made and 2 saved.
    EXPECT_EQ(s.at("payments_made"), "4");
    EXPECT_EQ(s.at("payments_saved"), "2");
    EXPECT_EQ(s.at("interest_saved"), "11.13");  // 35.28 without the extras, 24.15 with them
    EXPECT_EQ(s.at("range_interest"), "24.15");
    EXPECT_EQ(s.at("last_payment"), "106.50");
    // The total takes in the extras: 3 x 172.55 + 2 x 200.00 + 106.50 = 1,024.15, which is also
    // the 1,000.00 lent plus 24.15 of interest.
    EXPECT_EQ(s.at("total_payments"), "1024.15");
    // No --thru was given, so the range ends at the period that repays the loan, not at the sixth
    // one planned.
    EXPECT_EQ(s.at("thru"), "4");
}

// The worked example (1,000.00 to start, 100.00 a month at 6 %, 12
// deposits) with 50.00 more in periods 1 to 3, walked by hand at 0.5 % a
// month, each interest rounded to the cent (half a cent up):
//   end:       1,000.00 earns 5.00, + 150.00 = 1,155.00; earns 5.78 (5.775),
//              1,310.78; 6.55, 1,467.33; 7.34, + 100.00 = 1,574.67; ...
//              the twelfth 11.71, 2,452.91, as a spreadsheet's
//              FV(0.5%,12,-100,-1000) + 50 x (1.005^11 + 1.005^10 + 1.005^9).
//              Present value 2,161.89 + PV(0.5%,3,-50) 148.51 = 2,310.40.
//   beginning: 1,150.00 earns 5.75; 1,305.75 earns 6.53, 1,312.28; ...
//              2,459.86; present value 2,167.70 + 149.25 = 2,316.95.
// A goal of the end plan's 2,452.91 needs just its 100.00 a month.
TEST(BatchMode, SavingsExtraDepositsByHand) {
    // The order of this list matters: the goal cases further down cut out --payment and its value
    // by position, as elements 3 and 4. Anything inserted before them must be matched there.
    const std::vector<std::string> plan = {"--savings", "--amount", "1000", "--payment", "100", "--rate", "6",
                                           "--payments", "12", "--extra", "50@1-3", "--year", "2030"};
    const ProgramRun rows = amorta(with(plan, {"--schedule", "--format", "csv"}));
    ASSERT_EQ(rows.status, 0) << rows.err;
    const auto table = records(rows.out);
    // One header and twelve deposits. The check has to stop the test on failure, since the
    // comparisons after it take the first five records and the last one.
    ASSERT_EQ(table.size(), 13u);
    const std::vector<std::vector<std::string>> first = {
        {"period", "year", "period_in_year", "payment", "extra", "interest", "balance"},
        {"1", "2030", "1", "100.00", "50.00", "5.00", "1155.00"},
        {"2", "2030", "2", "100.00", "50.00", "5.78", "1310.78"},
        {"3", "2030", "3", "100.00", "50.00", "6.55", "1467.33"},
        {"4", "2030", "4", "100.00", "0.00", "7.34", "1574.67"},
    };
    // The parentheses matter: they build a vector from the range, the header and four rows, while
    // braces would make a vector holding the two iterators.
    EXPECT_EQ(std::vector(table.begin(), table.begin() + 5), first);
    EXPECT_EQ(table.back(), (std::vector<std::string>{"12", "2030", "12", "100.00", "0.00", "11.71", "2452.91"}));

    // Deposits are 12 x 100.00 + 3 x 50.00 = 1,350.00, and the interest is what remains of the end
    // balance: 2,452.91 - 1,000.00 - 1,350.00 = 102.91. The range from 3 to 4 adds one deposit
    // with the extra and one without, 150.00 + 100.00, and the interest of those rows, 6.55 + 7.34
    // = 13.89. A goal one cent higher shows that the payment worked out is rounded up, so that the
    // goal is reached.
    const struct {
        const char* name;
        std::vector<std::string> more;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"end", {},
         {{"range_payments", "1350.00"}, {"range_interest", "102.91"}, {"present_value", "2310.40"},
          {"future_value", "2452.91"}}},
        {"beginning", {"--begin"},
         {{"range_payments", "1350.00"}, {"range_interest", "109.86"}, {"present_value", "2316.95"},
          {"future_value", "2459.86"}}},
        {"a range", {"--from", "3", "--thru", "4"},
         {{"range_payments", "250.00"}, {"range_interest", "13.89"}, {"range_balance", "1574.67"}}},
        {"goal", {"--future-value", "2452.91"},
         {{"payment", "100.00"}, {"future_value", "2452.91"}, {"goal", "2452.91"}}},
        {"goal a cent higher", {"--future-value", "2452.92"}, {{"payment", "100.01"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = with(plan, c.more);
        // A goal is given in place of the payment, so --payment and 100 are taken out and the
        // program works the payment out from the goal. The erased range is half open: elements 3
        // and 4 go, and --rate at 5 stays. The size is tested first because the case named "end"
        // adds no arguments and has no element 0.
        if (c.more.size() == 2 && c.more[0] == "--future-value") args.erase(args.begin() + 3, args.begin() + 5);
        const std::map<std::string, std::string> got = summary(args);
        for (const auto& [name, value] : c.expected) EXPECT_EQ(got.count(name) ? got.at(name) : "(none)", value) << name;
        // Extra deposits shorten nothing and save no interest, so this field of a loan with extras
        // must be absent from a savings plan, whichever options the case adds.
        EXPECT_EQ(got.count("interest_saved"), 0u);
    }

    // The printed schedule's payment column holds the extra, as a loan's
    // does; the summary has no line of what extras saved.
    const ProgramRun text = amorta(with(plan, {"--schedule"}));
    ASSERT_EQ(text.status, 0) << text.err;
    // Period 1 shows 100.00 + 50.00 in one column. The newline at each end of the text searched
    // for makes it match a whole line, spacing included.
    EXPECT_NE(text.out.find("\n           1    2030   1          150.00           5.00       1,155.00\n"),
              std::string::npos)
        << text.out;
    // Period 4 is the first without an extra, so the column falls back to the plain 100.00.
    EXPECT_NE(text.out.find("\n           4    2030   4          100.00           7.34       1,574.67\n"),
              std::string::npos)
        << text.out;
    const ProgramRun totals = amorta(plan);
    ASSERT_EQ(totals.status, 0) << totals.err;
    EXPECT_NE(totals.out.find(" Payments Made:       1,350.00          Present Value:       2,310.40\n"),
              std::string::npos)
        << totals.out;
    EXPECT_EQ(totals.out.find("Saved"), std::string::npos) << totals.out;
}

// An extra 100.00 a month on a 30-year loan of 100,000.00 at 8.25 %.
TEST(BatchMode, WhatAnExtraHundredAMonthSaves) {
    const std::map<std::string, std::string> s =
        summary({"--loan", "--amount", "100000", "--rate", "8.25", "--payments", "360", "--extra", "100"});
    // The payment reported is that of the loan without extras, the same 751.27 as in the results
    // table; the extra 100.00 is not folded into it.
    EXPECT_EQ(s.at("payment"), "751.27");
    EXPECT_EQ(s.at("payments_made"), "241");
    // 360 payments planned less the 241 made.
    EXPECT_EQ(s.at("payments_saved"), "119");
    EXPECT_EQ(s.at("interest_saved"), "65660.08");
    EXPECT_EQ(s.at("last_payment"), "486.88");

    // The text summary says so on a line of its own after the totals.
    const ProgramRun text = amorta({"--loan", "--amount", "100000", "--rate", "8.25", "--payments", "360", "--extra",
                                    "100"});
    ASSERT_EQ(text.status, 0);
    // The text searched for runs on into the rule of equals signs, so it also pins the place of
    // the line: directly above that rule, with nothing between.
    EXPECT_NE(text.out.find("\n     Interest Saved:      65,660.08         Pymts Made:   241 Saved:   119\n"
                            "     ====="),
              std::string::npos)
        << text.out;
}

// All four values given, the payment more than the loan needs: 1,000.00 at
// 12 % (1 % a month, each interest to the cent) with 300.00 a month pays
// 10.00, 7.10, 4.17 and 1.21 interest, and 121.27 + 1.21 = 122.48 repays it
// in period 4; Rule of 78's spreads the same 22.48 over those 4 periods.
// At 0 %: 300.00 three times, then the 100.00 left. With 100.00 more in
// period 1: 10.00, 6.10, 3.16, 0.19, the last payment 19.26 + 0.19, in the
// same 4 periods, 22.48 - 19.45 = 3.03 saved.
TEST(BatchMode, PaymentThatRepaysSooner) {
    // The rate is left out here and added by each case. With it, amount, payment, count and rate
    // are all given, so nothing is worked out and the payment typed is used as it stands, even
    // though it repays the loan well before period 12.
    const std::vector<std::string> base = {"--loan", "--amount", "1000", "--payment", "300", "--payments", "12"};
    // The count typed stays in "payments", while "payments_made" tells how many were needed. Rule
    // of 78's must use the 4 periods made and not the 12 typed: its digits add up to 10, so period
    // 1 takes 4/10 of 22.48 = 8.99, and 1,000.00 - (300.00 - 8.99) leaves 708.99. With the extra,
    // no payment is saved because the plain loan ends in period 4 as well.
    const struct {
        const char* name;
        std::vector<std::string> more;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"standard", {"--rate", "12"},
         {{"payments", "12"}, {"payments_made", "4"}, {"thru", "4"}, {"range_interest", "22.48"},
          {"range_balance", "0.00"}, {"last_payment", "122.48"}, {"total_payments", "1022.48"}}},
        {"Rule of 78's", {"--rate", "12", "--rule78", "--thru", "1"},
         {{"payments_made", "4"}, {"thru", "1"}, {"range_interest", "8.99"}, {"range_balance", "708.99"},
          {"last_payment", "122.48"}, {"total_payments", "1022.48"}}},
        {"no interest", {"--rate", "0"},
         {{"payments_made", "4"}, {"last_payment", "100.00"}, {"total_payments", "1000.00"}}},
        {"with an extra payment", {"--rate", "12", "--extra", "100@1"},
         {{"payments_made", "4"}, {"payments_saved", "0"}, {"interest_saved", "3.03"}, {"last_payment", "19.45"},
          {"total_payments", "1019.45"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, std::string> got = summary(with(base, c.more));
        for (const auto& [name, value] : c.expected) EXPECT_EQ(got.count(name) ? got.at(name) : "(none)", value) << name;
    }

    const ProgramRun rows = amorta(with(base, {"--rate", "12", "--schedule", "--format", "csv", "--year", "2030"}));
    ASSERT_EQ(rows.status, 0) << rows.err;
    // There is no extra column because no --extra was given, and no rows follow the fourth
    // although 12 payments were typed. The last row pays the balance and its interest, 121.27 +
    // 1.21, in place of the full 300.00.
    const std::vector<std::vector<std::string>> expected = {
        {"period", "year", "period_in_year", "payment", "interest", "principal", "balance"},
        {"1", "2030", "1", "300.00", "10.00", "290.00", "710.00"},
        {"2", "2030", "2", "300.00", "7.10", "292.90", "417.10"},
        {"3", "2030", "3", "300.00", "4.17", "295.83", "121.27"},
        {"4", "2030", "4", "122.48", "1.21", "121.27", "0.00"},
    };
    EXPECT_EQ(records(rows.out), expected);

    // The text summary says so after the totals.
    const ProgramRun text = amorta(with(base, {"--rate", "12"}));
    ASSERT_EQ(text.status, 0);
    // Without extras there is nothing to compare the loan with, so the line gives the payments
    // made and has no figure for what was saved.
    EXPECT_NE(text.out.find("\n                                            Pymts Made:     4\n     ====="),
              std::string::npos)
        << text.out;
}

// Up to the exact-money limit every result is worked out; only a result
// beyond it is refused. 45,035,996,273,704.96 at 5 % over 360 months: PMT
// gives 241,762,966,136.1894; 80,000,000,000,000.00 needs 360 payments of
// 429,457,298,409.71, more than the limit together. At 0 % the amount is
// divided in cents: 9,007,199,254,740,991 / 3 = 3,002,399,751,580,330 and 1
// over, which the last payment takes.
TEST(BatchMode, AmountsUpToTheExactLimit) {
    // The limit is 2^53 - 1 cents: up to there a double holds every whole number exactly. The
    // cases at 0 % reach it to the cent, where a rounding through inexact values would show in the
    // last digit. In the first case the principal repaid must equal the amount lent, so no cent is
    // lost over 360 payments.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"2^52 cents at 5 %", {"--loan", "--amount", "45035996273704.96", "--rate", "5", "--payments", "360"},
         {{"payment", "241762966136.19"}, {"range_principal", "45035996273704.96"}}},
        {"no interest, one payment", {"--loan", "--amount", "60000000000000", "--rate", "0", "--payments", "1"},
         {{"payment", "60000000000000.00"}, {"last_payment", "60000000000000.00"}}},
        {"no interest, the largest amount",
         {"--loan", "--amount", "90071992547409.91", "--rate", "0", "--payments", "1"},
         {{"payment", "90071992547409.91"}, {"total_payments", "90071992547409.91"}}},
        {"no interest, the largest amount in 3",
         {"--loan", "--amount", "90071992547409.91", "--rate", "0", "--payments", "3"},
         {{"payment", "30023997515803.30"}, {"last_payment", "30023997515803.31"},
          {"total_payments", "90071992547409.91"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, std::string> got = summary(c.args);
        for (const auto& [name, value] : c.expected) EXPECT_EQ(got.count(name) ? got.at(name) : "(none)", value) << name;
    }
    // The amount and the single payment both lie below the limit here; it is their sum over the
    // loan that passes it.
    const ProgramRun over = amorta({"--loan", "--amount", "80000000000000", "--rate", "5", "--payments", "360"});
    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(over.err, "AMORTA: --loan: a result is above 90071992547409.91, the largest exact amount\n");
}

// Values that would take a figure below zero, and values echoed as typed:
// one line on standard error, its control characters escaped.
TEST(BatchMode, RefusedValuesOnOneLine) {
    // Status 2 goes with a command line that cannot be read as given, and its message ends with
    // the hint to --help; status 1 goes with well-formed values that cannot be calculated, without
    // the hint. The arguments hold real control characters, a line feed, an escape, a bell and a
    // tab, while the expected messages hold backslashes and letters in their place.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"--loan", "--amount", "1000", "--payment", "10", "--escrow", "20", "--payments", "12", "--rate", "12"}, 1,
         "AMORTA: --payment: 10.00 less the escrow pays nothing toward the loan\n"},
        {{"--savings", "--amount", "1000", "--payment", "10", "--fees", "20", "--payments", "12", "--rate", "6"}, 1,
         "AMORTA: --fees: 20.00 is more than the payment 10.00\n"},
        {{"--loan", "--amount", "1000", "--rate", "5.12345", "--payments", "12"}, 2,
         "AMORTA: --rate: '5.12345' has more than four decimals (see 'AMORTA --help')\n"},
        {{"--loan", "--amount", "10\n\x1b[31m00", "--rate", "5", "--payments", "12"}, 2,
         "AMORTA: --amount: '10\\n\\x1b[31m00' is not a number (see 'AMORTA --help')\n"},
        {{"--loan", "--\x07\t"}, 2, "AMORTA: unknown option '--\\x07\\t' (see 'AMORTA --help')\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.args));
        const ProgramRun run = amorta(c.args);
        EXPECT_EQ(run.status, c.status);
        // The whole of standard error is compared, so a second line or a raw line feed from the
        // argument would fail the case.
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

// Every error: one line on standard error naming the option, nothing on
// standard output.
TEST(BatchMode, ErrorsTable) {
    // The ending shared by the messages of status 2; those of status 1 end without it.
    const std::string help = " (see 'AMORTA --help')\n";
    // Several cases sit right at an edge. At 12 % a period's interest on 10,000.00 is exactly
    // 100.00, so a payment of 100.00 gets nowhere. At 0.1 % the interest on 100,000,000.00 is
    // 8,333.33, so 8,333.34 repays about a cent at first and needs too many payments. Twelve
    // payments of 100.00 return less than the 10,000.00 lent, which no rate from zero up can
    // explain. And 9000 yearly payments from 2000 pass the year 9999.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {with(SEED_LOAN, {"--colour"}), 2, "AMORTA: unknown option '--colour'" + help},
        {{"--loan", "--amount", "10k", "--rate", "12", "--payments", "12"}, 2,
         "AMORTA: --amount: '10k' is not a number" + help},
        {{"--loan", "--amount", "-10000", "--rate", "12", "--payments", "12"}, 2,
         "AMORTA: --amount: '-10000' is negative" + help},
        {{"--loan", "--amount", "10000", "--rate", "12"}, 2,
         "AMORTA: --loan: --payment and --payments are missing; give all but one of --amount, --payment, "
         "--payments, --rate" + help},
        {with(SEED_LOAN, {"--from", "7", "--thru", "3"}), 2, "AMORTA: --from: 7 is after --thru 3" + help},
        {{"--savings", "--amount", "1000", "--payment", "100", "--rate", "6", "--payments", "12", "--costs", "100"}, 2,
         "AMORTA: --costs: only with --loan" + help},
        {with(SEED_LOAN, {"--format", "ledger"}), 2,
         "AMORTA: --format ledger: needs --start (a journal's transactions are dated)" + help},
        {with(SEED_LOAN, {"--format", "beancount", "--start", "2027-01-01", "--account-loan", "Loans:Car"}), 2,
         "AMORTA: --account-loan: 'Loans:Car' is not a beancount account: it begins with Assets, Liabilities, "
         "Equity, Income or Expenses and a colon" + help},
        {{"--loan", "--amount", "10000", "--rate", "12", "--payment", "100"}, 1,
         "AMORTA: --payment: 100.00 never repays the loan (it does not cover a period's interest)\n"},
        {{"--loan", "--amount", "10000", "--rate", "12", "--payment", "100", "--escrow", "100"}, 1,
         "AMORTA: --payment: 100.00 less the escrow pays nothing toward the loan\n"},
        {{"--loan", "--amount", "100000000", "--rate", "0.1", "--payment", "8333.34"}, 1,
         "AMORTA: --payments: the number of payments worked out is above 32767\n"},
        {{"--loan", "--amount", "10000", "--payment", "100", "--payments", "12"}, 1,
         "AMORTA: --rate: no rate from 0 to 99.9 % gives these values\n"},
        {{"--loan", "--payment", "90,000,000,000,000", "--rate", "1", "--payments", "360"}, 1,
         "AMORTA: --amount: the value worked out is above 90071992547409.91, the largest exact amount\n"},
        {{"--savings", "--amount", "90000000000000", "--payment", "90000000000000", "--rate", "99", "--payments",
          "100"},
         1, "AMORTA: --savings: a result is above 90071992547409.91, the largest exact amount\n"},
        {{"--loan", "--amount", "1000000", "--rate", "1", "--per-year", "1", "--payments", "9000", "--schedule",
          "--year", "2000"},
         1, "AMORTA: --year: the schedule would run past the year 9999\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.args));
        const ProgramRun run = amorta(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST(BatchMode, AFailedWriteSaysWhy) {
    for (const char* format : {"--schedule", "--format ledger --start 2027-01-01", "--format beancount --start 2027-01-01"}) {
        SCOPED_TRACE(format);
        // The shell is needed for the redirection: on Linux a write to /dev/full fails for want of
        // space. The program's path is passed as $0 and quoted, while the format text is pasted
        // into the script unquoted so that the shell splits it into separate options.
        const ProgramRun run = run_program(
            {"/bin/sh", "-c", std::string("exec \"$0\" --loan --amount 1 --rate 1 --payments 9 ") + format + " >/dev/full",
             AMORTA_EXE},
            {}, 30);
        // Output that could not be written must not end in success, or a script would take an
        // empty or cut-off schedule or journal for a good one.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "AMORTA: standard output: No space left on device\n");
    }
}

// Without a terminal of any kind and with a terminal type that cannot
// place the cursor, the mode works: it never starts the screen.
TEST(BatchMode, NeedsNoTerminal) {
    const ProgramRun run = amorta(with(SEED_LOAN, {"--format", "json"}), {"TERM=dumb"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The comma belongs to the text searched for: it shows that the value is a bare JSON number
    // ending after two decimals.
    EXPECT_NE(run.out.find("\"payment\": 888.49,"), std::string::npos) << run.out;
}

// Schedules longer than the screen's 999 payments keep every digit of the
// period number: it reaches into the blanks before its column.
TEST(BatchMode, LongScheduleShowsWholePeriodNumbers) {
    const ProgramRun run = amorta({"--loan", "--amount", "100000", "--rate", "6", "--payments", "1200", "--schedule",
                                   "--year", "2000"});
    ASSERT_EQ(run.status, 0) << run.err;
    // With monthly payments from January 2000, period 999 comes after 998 others, 83 years and 2
    // months, and so is month 3 of 2083. Period 1200 closes the hundredth year, month 12 of 2099.
    EXPECT_NE(run.out.find("\n         999    2083   3 "), std::string::npos);
    EXPECT_NE(run.out.find("\n        1000    2083   4 "), std::string::npos);
    EXPECT_NE(run.out.find("\n        1200    2099  12 "), std::string::npos);
    EXPECT_EQ(run.out.find('*'), std::string::npos);
}

// The command line: long options never hold option letters; --help and
// --version work wherever they stand among letters; a usage letter before
// them gives the usage text.
TEST(BatchMode, CommandLineLongOptionsTable) {
    // The complete usage text serves as the expected start, so those cases compare all of it and
    // not just its first line.
    const std::string usage = plain_usage_text();
    const std::string help = "Usage: AMORTA [LETTERS]...";
    // What stands first decides: "x?" before --help gives the usage text and status 1, --help
    // before "x?" gives the help and status 0. An empty out_start means that nothing may be
    // written to standard output.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out_start;  // the start of standard output
        std::string err;
    } cases[] = {
        {{"--help"}, 0, help, ""},
        {{"--version"}, 0, "AMORTA 2.1\n", ""},
        {{"s", "--help"}, 0, help, ""},
        {{"/SN", "--version"}, 0, "AMORTA 2.1\n", ""},
        {{"--help", "x?"}, 0, help, ""},
        {{"x?", "--help"}, 1, usage, ""},
        {{"--bogus"}, 2, "", "AMORTA: unknown option '--bogus' (see 'AMORTA --help')\n"},
        {{"s", "--bogus=1"}, 2, "", "AMORTA: unknown option '--bogus' (see 'AMORTA --help')\n"},
        {{"s", "--loan"}, 2, "",
         "AMORTA: --loan: only with long options: the first argument must be one (see 'AMORTA --help')\n"},
        // "--format json" holds s, a and n, and starts no savings mode.
        {{"--format", "json"}, 2, "", "AMORTA: --loan or --savings is needed (see 'AMORTA --help')\n"},
        {{"?"}, 1, usage, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.args));
        const ProgramRun run = amorta(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out.substr(0, c.out_start.size()), c.out_start);
        // An empty start matches any output in the comparison above, so the cases that expect none
        // need this check of their own.
        if (c.out_start.empty()) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(run.err, c.err);
    }
}

// amorta '?' | grep -c '^Options' finds the line: plain LF line ends.
TEST(BatchMode, CommandLineUsageTextOnAPipeHasPlainLineEnds) {
    const ProgramRun run = run_program({"/bin/sh", "-c", "\"$0\" '?' | grep -c '^Options'", AMORTA_EXE}, {}, 30);
    EXPECT_EQ(run.out, "1\n");
    const ProgramRun direct = amorta({"?"});
    // The usage text must be free of carriage returns throughout, unlike the CSV output, whose
    // lines end in CRLF.
    EXPECT_EQ(direct.out.find('\r'), std::string::npos);
    const std::string start = "AMORTA 2.1  Velmora Loan and Savings Calculator\nUsage:\n   AMORTA  { options }\n";
    EXPECT_EQ(direct.out.substr(0, start.size()), start);
}

// The help has to describe the option letters as well as the long options, so the parts looked for
// come from both, along with the exit status.
TEST(BatchMode, CommandLineHelpCoversBothWaysOfRunning) {
    const ProgramRun run = amorta({"--help"});
    ASSERT_EQ(run.status, 0);
    for (const char* part : {"AMORTA /SN", "\n  N  ", "--loan", "--savings", "--extra X[@K[-L]]", "--format F",
                             "--page-lines L", "Exit status"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    std::istringstream lines(run.out);
    // At most 79 characters keeps a line from wrapping on a terminal of 80 columns. The size is
    // counted in bytes.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

// Messages start with the name the program was run by: the link an
// installation makes.
TEST(BatchMode, CommandLineMessagesNameTheProgramAsRun) {
    TempDir dir;
    std::filesystem::create_symlink(AMORTA_EXE, dir.file("amorta"));
    // The program is started by the full path of the link, yet the message is to show just
    // "amorta": the name comes from the link, not from the file it points to, and the directories
    // before it are dropped.
    const ProgramRun run = run_program({dir.file("amorta"), "--nope"}, {}, 30);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "amorta: unknown option '--nope' (see 'amorta --help')\n");
}

// The options bash completes are all options the program knows.
TEST(BatchMode, CommandLineBashCompletionOffersOnlyKnownOptions) {
    // Plays the part of bash at a completion: it loads the completion script, fills COMP_WORDS
    // with the words typed, points COMP_CWORD at the last of them, calls _amorta and prints what
    // that left in COMPREPLY. The words are pasted in unquoted, so bash splits them at the blanks.
    const auto complete = [](const std::string& words) {
        const std::string script = "source \"$0\"; COMP_WORDS=(" + words +
                                   "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _amorta; echo \"${COMPREPLY[*]}\"";
        return run_program({"/bin/bash", "-c", script, AMORTA_COMPLETION}, {}, 30).out;
    };
    // Both modes are asked, with a lone dash as the word to complete. The newline that echo adds
    // keeps the last option of the first answer apart from the first of the second.
    const std::string offered = complete("amorta --loan -") + complete("amorta --savings -");
    const std::string help = amorta({"--help"}).out;
    std::istringstream words(offered);
    int count = 0;
    for (std::string option; words >> option; ++count) EXPECT_NE(help.find(option), std::string::npos) << option;
    // Without this the test would pass when the completion offers nothing, since the loop would
    // have no option to check. An option offered in both modes counts twice.
    EXPECT_GT(count, 20);
}

}  // namespace
