// The journal formats judged by the accounting programs that read them:
// ledger and hledger take --format ledger, bean-check and bean-query
// --format beancount. Each journal must pass their strict checks, and the
// balances they report must be the schedule's own totals, as the JSON
// summary and the CSV rows of the same case give them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/batch_cli.h"
#include "support/named_cases.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using Balances = std::map<std::string, int64_t>;

// "-1234.56", "0", "12.5" as cents; the text must be a plain number.
int64_t cents_of(std::string text) {
    const auto first = text.find_first_not_of(' ');
    text = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
    EXPECT_FALSE(text.empty());
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    EXPECT_EQ(used, text.size()) << "not a plain number: " << text;
    return std::llround(value * 100);
}

int64_t json_cents(const nlohmann::json& value) { return std::llround(value.get<double>() * 100); }

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The double-quoted fields of a CSV line as hledger writes them.
std::vector<std::string> quoted_fields(const std::string& line) {
    std::vector<std::string> fields;
    for (std::size_t at = 0; (at = line.find('"', at)) != std::string::npos;) {
        const std::size_t end = line.find('"', at + 1);
        fields.push_back(line.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return fields;
}

// The accounting programs, run on a journal file with a home of their own
// (no settings file of the user's).
class Judges {
public:
    explicit Judges(const TempDir& dir) : home_("HOME=" + dir.path) {}

    ProgramRun run(std::vector<std::string> args) const {
        args[0] = program_on_path(args[0]);
        return run_program(args, {home_}, 60);
    }

    // ledger bal: every account's balance, flat, the empty ones too.
    Balances ledger(const std::string& file) const {
        const ProgramRun r = run({"ledger", "-f", file, "--pedantic", "bal", "--flat", "--empty", "--no-total",
                                  "--format", "%(account)\t%(quantity(display_total))\n"});
        EXPECT_EQ(r.status, 0) << r.err;
        Balances b;
        for (const std::string& line : lines_of(r.out)) {
            const std::size_t tab = line.find('\t');
            b[line.substr(0, tab)] = cents_of(line.substr(tab + 1));
        }
        return b;
    }

    // hledger bal in CSV, the commodity in a column of its own.
    Balances hledger(const std::string& file, const std::string& currency,
                     const std::vector<std::string>& query = {}) const {
        std::vector<std::string> args = {"hledger", "-f", file, "bal", "--empty", "-O", "csv", "--layout", "bare"};
        args.insert(args.end(), query.begin(), query.end());
        const ProgramRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        Balances b;
        const auto lines = lines_of(r.out);
        for (std::size_t k = 1; k < lines.size(); ++k) {
            const auto f = quoted_fields(lines[k]);
            if (f.size() != 3 || f[0] == "total") continue;
            EXPECT_EQ(f[1], currency) << lines[k];
            b[f[0]] = cents_of(f[2]);
        }
        return b;
    }

    // bean-query's sums by account and currency.
    Balances beancount(const std::string& file, const std::string& currency) const {
        const ProgramRun r = run({"bean-query", "-f", "csv", file,
                                  "SELECT account, currency, sum(number) AS total GROUP BY account, currency"});
        EXPECT_EQ(r.status, 0) << r.err;
        Balances b;
        const auto lines = lines_of(r.out);
        for (std::size_t k = 1; k < lines.size(); ++k) {
            std::vector<std::string> f;
            std::stringstream in(lines[k]);
            for (std::string field; std::getline(in, field, ',');)
                f.push_back(field.substr(0, field.find_last_not_of(' ') + 1));
            EXPECT_EQ(f.size(), 3u) << lines[k];
            if (f.size() != 3) continue;
            EXPECT_EQ(f[1], currency) << lines[k];
            b[f[0]] = cents_of(f[2]);
        }
        return b;
    }

private:
    std::string home_;
};

// What a program missing means for a check.
std::string missing(const std::vector<std::string>& programs) {
    for (const std::string& p : programs)
        if (program_on_path(p).empty()) return p + " is not installed (tools/install-deps.sh installs it)";
    return "";
}

// The schedule's own figures for a case: the JSON summary, the CSV rows.
struct Schedule {
    nlohmann::json summary;
    std::vector<std::map<std::string, std::string>> rows;
    int64_t column_sum(const char* name) const {
        int64_t sum = 0;
        for (const auto& row : rows) sum += row.count(name) ? cents_of(row.at(name)) : 0;
        return sum;
    }
};

Schedule schedule_of(const std::vector<std::string>& args) {
    Schedule s;
    const ProgramRun json = amorta(with(args, {"--schedule", "--format", "json"}));
    EXPECT_EQ(json.status, 0) << json.err;
    s.summary = nlohmann::json::parse(json.out);
    const ProgramRun csv = amorta(with(args, {"--schedule", "--format", "csv"}));
    EXPECT_EQ(csv.status, 0) << csv.err;
    const auto table = records(csv.out);
    for (std::size_t k = 1; k < table.size(); ++k) {
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < table[0].size(); ++c) row[table[0][c]] = table[k][c];
        s.rows.push_back(row);
    }
    return s;
}

// The balances at the end of each account as the schedule has them.
Balances expected_balances(const Schedule& s) {
    const nlohmann::json& j = s.summary;
    const int64_t amount = json_cents(j["amount"]);
    const int64_t count = static_cast<int64_t>(s.rows.size());
    if (j["mode"] == "loan") {
        // What the rows paid: under Rule of 78's the summary's total of
        // payments is the standard walk's, which may differ by a cent.
        const int64_t paid = s.column_sum("payment") + s.column_sum("extra") + json_cents(j["escrow"]) * count;
        if (j["type"] != "rule78") {
            EXPECT_EQ(paid, json_cents(j["total_payments"]));
        }
        Balances b = {{"Liabilities:Loan", 0},
                      {"Expenses:Interest", json_cents(j["range_interest"])},
                      {"Assets:Checking", amount - paid}};
        if (json_cents(j["escrow"]) > 0) b["Expenses:Escrow"] = json_cents(j["escrow"]) * count;
        return b;
    }
    Balances b = {{"Assets:Savings", json_cents(j["future_value"])},
                  {"Income:Interest", -json_cents(j["range_interest"])},
                  {"Assets:Checking", -(amount + json_cents(j["payment"]) * count + s.column_sum("extra"))}};
    if (json_cents(j["fees"]) > 0) b["Expenses:Fees"] = json_cents(j["fees"]) * count;
    return b;
}

struct JournalCase {
    const char* name;
    std::vector<std::string> args;
    const char* opened;  // the date of the first transaction, by hand
};
using named_cases::PrintTo;

// One period before the first payment unless --funded says when; a
// savings plan with deposits at the beginning opens on its first deposit.
const JournalCase CASES[] = {
    {"PlainLoan", {"--loan", "--amount", "200000", "--rate", "6.5", "--payments", "360", "--start", "2027-02-01"},
     "2027-01-01"},
    {"ExtrasAndEscrow",
     {"--loan", "--amount", "25000", "--rate", "7", "--payments", "60", "--escrow", "45.50", "--extra", "200@1-12",
      "--extra", "1000@20", "--start", "2027-03-15", "--funded", "2027-02-20"},
     "2027-02-20"},
    {"RateChanges",
     {"--loan", "--amount", "150000", "--rate", "5", "--payments", "120", "--rate-change", "6.25@25",
      "--rate-change", "4.5@61", "--start", "2027-01-31"},
     "2026-12-31"},
    {"Balloon",
     {"--loan", "--amount", "100000", "--rate", "6", "--payments", "60", "--balloon", "40000", "--interest-only",
      "3", "--start", "2027-01-15"},
     "2026-12-15"},
    {"RuleOf78s",
     {"--loan", "--amount", "10000", "--payment", "888.49", "--payments", "12", "--rule78", "--start", "2027-01-01"},
     "2026-12-01"},
    {"SavingsAtTheEnd",
     {"--savings", "--amount", "1000", "--payment", "100", "--payments", "120", "--rate", "5", "--fees", "1.50",
      "--start", "2027-01-31"},
     "2026-12-31"},
    {"SavingsAtTheBeginning",
     {"--savings", "--amount", "500", "--payment", "250", "--payments", "36", "--rate", "4.25", "--begin",
      "--per-year", "26", "--start", "2027-06-01"},
     "2027-06-01"},
    {"SavingsWithExtraDeposits",
     {"--savings", "--amount", "1000", "--payment", "100", "--payments", "24", "--rate", "5", "--fees", "1.50",
      "--extra", "50@1-3", "--extra", "400@12", "--start", "2027-01-31"},
     "2026-12-31"},
    {"SavingsAtTheBeginningWithExtraDeposits",
     {"--savings", "--amount", "500", "--payment", "250", "--payments", "36", "--rate", "4.25", "--begin",
      "--per-year", "26", "--extra", "75@2-10", "--start", "2027-06-01"},
     "2027-06-01"},
};

class BatchJournals : public testing::TestWithParam<JournalCase> {
protected:
    // The case's journal in the format, with the currency, in a file.
    std::string journal(const char* format, const std::vector<std::string>& more = {}) {
        const ProgramRun r = amorta(with(with(GetParam().args, {"--format", format, "--currency", "EUR"}), more));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return dir.write(std::string("journal.") + format, r.out);
    }
    TempDir dir;
    Judges judges{dir};
};

TEST_P(BatchJournals, LedgerAndHledgerTakeItStrictlyAndBalanceToTheSchedule) {
    if (const std::string why = missing({"ledger", "hledger"}); !why.empty()) GTEST_SKIP() << why;
    const std::string file = journal("ledger");
    const Balances expected = expected_balances(schedule_of(GetParam().args));
    // Every account and the commodity declared, the dates in order.
    const ProgramRun check =
        judges.run({"hledger", "-f", file, "check", "accounts", "commodities", "ordereddates", "uniqueleafnames"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(judges.ledger(file), expected);
    EXPECT_EQ(judges.hledger(file, "EUR"), expected);
}

TEST_P(BatchJournals, BeanCheckTakesItAndBeanQueryBalancesToTheSchedule) {
    if (const std::string why = missing({"bean-check", "bean-query"}); !why.empty()) GTEST_SKIP() << why;
    const std::string file = journal("beancount");
    const ProgramRun check = judges.run({"bean-check", file});
    EXPECT_EQ(check.status, 0) << check.err << check.out;
    EXPECT_EQ(check.err + check.out, "");
    Balances expected = expected_balances(schedule_of(GetParam().args));
    // bean-query leaves out what sums to nothing.
    for (auto it = expected.begin(); it != expected.end();) it = it->second == 0 ? expected.erase(it) : std::next(it);
    Balances found = judges.beancount(file, "EUR");
    for (auto it = found.begin(); it != found.end();) it = it->second == 0 ? found.erase(it) : std::next(it);
    EXPECT_EQ(found, expected);
}

// Each payment on its date, with its interest: the register of the interest
// account against the CSV rows, and the loan made on its funding day.
TEST_P(BatchJournals, TransactionsFallOnTheScheduleDates) {
    if (const std::string why = missing({"hledger"}); !why.empty()) GTEST_SKIP() << why;
    const std::string file = journal("ledger");
    const Schedule s = schedule_of(GetParam().args);
    const bool loan = s.summary["mode"] == "loan";
    const bool begin = s.summary["type"] == "begin";
    const ProgramRun reg = judges.run(
        {"hledger", "-f", file, "reg", loan ? "Expenses:Interest" : "Income:Interest", "-O", "csv"});
    ASSERT_EQ(reg.status, 0) << reg.err;
    const auto lines = lines_of(reg.out);
    std::vector<std::pair<std::string, int64_t>> booked, scheduled;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const auto f = quoted_fields(lines[k]);
        booked.emplace_back(f[1], cents_of(f[5].substr(0, f[5].find(' '))));
    }
    // Interest is booked at a period's end: with deposits at the beginning,
    // on the next period's date.
    for (std::size_t k = 0; k < s.rows.size(); ++k) {
        const int64_t interest = cents_of(s.rows[k].at("interest"));
        if (interest == 0) continue;
        const std::string date = begin ? (k + 1 < s.rows.size() ? s.rows[k + 1].at("date") : "") : s.rows[k].at("date");
        if (!date.empty()) scheduled.emplace_back(date, loan ? interest : -interest);
    }
    if (begin) booked.pop_back();  // the last period's end lies past the schedule's rows
    EXPECT_EQ(booked, scheduled);
}

// The loan's or the savings account's balance at the end of each payment
// date is the schedule's balance after that period; with deposits at the
// beginning the date also takes the period's deposit, and the interest of
// the period before. A balloon is booked with the last payment.
TEST_P(BatchJournals, AccountRunsThroughTheScheduleBalances) {
    if (const std::string why = missing({"hledger"}); !why.empty()) GTEST_SKIP() << why;
    const std::string file = journal("ledger");
    const Schedule s = schedule_of(GetParam().args);
    const bool loan = s.summary["mode"] == "loan";
    const bool begin = s.summary["type"] == "begin";
    const ProgramRun reg =
        judges.run({"hledger", "-f", file, "reg", loan ? "Liabilities:Loan" : "Assets:Savings", "-O", "csv"});
    ASSERT_EQ(reg.status, 0) << reg.err;
    const auto lines = lines_of(reg.out);
    std::map<std::string, int64_t> at_end_of;
    std::string first_date, last_amount;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const auto f = quoted_fields(lines[k]);
        if (first_date.empty()) first_date = f[1];
        at_end_of[f[1]] = cents_of(f[6].substr(0, f[6].find(' ')));
        last_amount = f[5].substr(0, f[5].find(' '));
    }
    EXPECT_EQ(first_date, GetParam().opened);
    int64_t before = json_cents(s.summary["amount"]);
    for (const auto& row : s.rows) {
        const int64_t balance = cents_of(row.at("balance"));
        const int64_t extra = row.count("extra") ? cents_of(row.at("extra")) : 0;
        const int64_t expected = loan ? -balance : begin ? before + cents_of(row.at("payment")) + extra : balance;
        // A date without a posting of the account (interest only) leaves it as it was.
        const auto last = at_end_of.upper_bound(row.at("date"));
        ASSERT_NE(last, at_end_of.begin()) << row.at("date");
        EXPECT_EQ(std::prev(last)->second, expected) << row.at("date");
        before = balance;
    }
    if (s.summary.contains("balloon")) {
        EXPECT_EQ(cents_of(last_amount), json_cents(s.summary["balloon"]));
    }
}

// Accounts named on the command line take the defaults' places, a ledger
// account with a space in it too, and the balances stay.
TEST_P(BatchJournals, NamedAccountsTakeTheBalances) {
    if (const std::string why = missing({"hledger", "bean-query"}); !why.empty()) GTEST_SKIP() << why;
    const std::map<std::string, std::pair<std::string, std::string>> names = {
        {"Liabilities:Loan", {"--account-loan", "Liabilities:Mortgage:Home-2027"}},
        {"Assets:Savings", {"--account-savings", "Assets:Bank:Savings"}},
        {"Expenses:Interest", {"--account-interest", "Expenses:Mortgage:Interest"}},
        {"Income:Interest", {"--account-interest", "Income:Bank:Interest"}},
        {"Expenses:Escrow", {"--account-escrow", "Expenses:Home:Taxes"}},
        {"Expenses:Fees", {"--account-fees", "Expenses:Bank:Fees"}},
        {"Assets:Checking", {"--account-from", "Assets:Bank:Current"}}};
    for (const bool ledger : {true, false}) {
        std::vector<std::string> options;
        Balances expected;
        for (const auto& [account, cents] : expected_balances(schedule_of(GetParam().args))) {
            const auto& [option, name] = names.at(account);
            const std::string renamed = ledger && option == "--account-from" ? "Assets:My Bank:Current" : name;
            options.insert(options.end(), {option, renamed});
            if (cents != 0 || ledger) expected[renamed] = cents;
        }
        const std::string file = journal(ledger ? "ledger" : "beancount", options);
        Balances found = ledger ? judges.hledger(file, "EUR") : judges.beancount(file, "EUR");
        for (auto it = found.begin(); it != found.end();)
            it = !ledger && it->second == 0 ? found.erase(it) : std::next(it);
        EXPECT_EQ(found, expected) << (ledger ? "ledger" : "beancount");
    }
}

// A range after the first period is booked without the loan's funding or
// the plan's opening, so that it can follow what is booked already: its
// accounts open with its first payment, and they move by the range's sums.
TEST_P(BatchJournals, RangeIsBookedWithoutTheOpening) {
    if (const std::string why = missing({"hledger", "bean-check", "bean-query"}); !why.empty()) GTEST_SKIP() << why;
    const std::vector<std::string> range = {"--from", "3", "--thru", "5"};
    const Schedule s = schedule_of(with(GetParam().args, range));
    ASSERT_EQ(s.rows.size(), 3u);
    const nlohmann::json& j = s.summary;
    const int64_t count = 3, interest = json_cents(j["range_interest"]);
    Balances expected;
    if (j["mode"] == "loan") {
        const int64_t escrow = json_cents(j["escrow"]) * count;
        expected = {{"Liabilities:Loan", json_cents(j["range_principal"])},
                    {"Expenses:Interest", interest},
                    {"Assets:Checking", -(s.column_sum("payment") + s.column_sum("extra") + escrow)}};
        if (escrow > 0) expected["Expenses:Escrow"] = escrow;
    } else {
        const int64_t fees = json_cents(j["fees"]) * count;
        expected = {{"Assets:Savings", json_cents(j["range_payments"]) + interest},
                    {"Income:Interest", -interest},
                    {"Assets:Checking", -(json_cents(j["range_payments"]) + fees)}};
        if (fees > 0) expected["Expenses:Fees"] = fees;
    }
    const std::string ledger = journal("ledger", range);
    EXPECT_EQ(judges.hledger(ledger, "EUR"), expected);
    const ProgramRun reg = judges.run({"hledger", "-f", ledger, "reg", "-O", "csv"});
    ASSERT_EQ(reg.status, 0) << reg.err;
    ASSERT_GE(lines_of(reg.out).size(), 2u);
    EXPECT_EQ(quoted_fields(lines_of(reg.out)[1])[1], s.rows[0].at("date"));
    const std::string beancount = journal("beancount", range);
    const ProgramRun check = judges.run({"bean-check", beancount});
    EXPECT_EQ(check.status, 0) << check.err << check.out;
    EXPECT_EQ(judges.beancount(beancount, "EUR"), expected);
}

// Each payment's description numbers its period, out of the payments made,
// and names the new rate where the schedule's rate changes.
TEST_P(BatchJournals, DescriptionsNumberThePeriodsAndNameNewRates) {
    if (const std::string why = missing({"hledger"}); !why.empty()) GTEST_SKIP() << why;
    const std::string file = journal("ledger");
    const Schedule s = schedule_of(GetParam().args);
    const bool loan = s.summary["mode"] == "loan";
    const ProgramRun reg = judges.run({"hledger", "-f", file, "reg", "Assets:Checking", "-O", "csv"});
    ASSERT_EQ(reg.status, 0) << reg.err;
    std::vector<std::pair<std::string, std::string>> paid;  // date, description
    for (const std::string& line : lines_of(reg.out)) {
        const auto f = quoted_fields(line);
        if (f[3].find(loan ? "Loan payment " : "Savings deposit ") == 0) paid.emplace_back(f[1], f[3]);
    }
    ASSERT_EQ(paid.size(), s.rows.size());
    const std::string made = std::to_string(loan && s.summary.contains("payments_made")
                                                ? s.summary["payments_made"].get<int>()
                                                : s.summary["payments"].get<int>());
    std::string rate_before = s.rows[0].count("rate") ? s.rows[0].at("rate") : "";
    for (std::size_t k = 0; k < s.rows.size(); ++k) {
        const auto& row = s.rows[k];
        const std::string& text = paid[k].second;
        EXPECT_EQ(paid[k].first, row.at("date"));
        EXPECT_EQ(text.find(std::string(loan ? "Loan payment " : "Savings deposit ") + row.at("period") + " of " +
                            made),
                  0u)
            << text;
        const std::size_t named = text.find(", rate now ");
        const std::string rate = row.count("rate") ? row.at("rate") : "";
        EXPECT_EQ(named != std::string::npos, rate != rate_before) << text;
        if (named != std::string::npos) {
            const std::size_t at = named + std::string(", rate now ").size();
            EXPECT_EQ(std::stod(text.substr(at, text.find('%', at) - at)), std::stod(rate)) << text;
        }
        rate_before = rate;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchJournals, testing::ValuesIn(CASES), CaseName());

}  // namespace
