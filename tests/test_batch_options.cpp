/*
 * Checks how command-line arguments become a BatchRequest, or are refused with an exact message.
 * The two amount tests call read_batch_amount directly; the others send an argument list through
 * read(), which adds a program name, runs read_batch_options and hands back its result, request
 * and error together. A result of 0 means taken and 1 means refused. The refusal texts are
 * compared in full, so rewording a message means changing the tables here. The tests share no
 * state: the arguments and the request are built afresh for each case, so order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/batch/batch_options.h"

namespace {

// Holds the parser's return value beside its two output arguments, so that a test can make the
// call in one expression and then look at whichever part it needs.
struct Read {
    int result;
    BatchRequest request;
    std::string error;
};

// Runs the parser on args as if they had been typed after the program name. The pointers in argv
// are borrowed from the strings in args, which outlive the call to the parser but, when the caller
// passes a braced list, not the caller's full expression.
Read read(const std::vector<std::string>& args) {
    // The first entry takes the place of the program name, as in main, so the options proper begin
    // at index 1. No null pointer closes the array; the parser is told its length instead.
    std::vector<const char*> argv = {"AMORTA"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    // The empty braces give result a defined 0 and leave error empty before the parser writes to
    // them.
    Read r{};
    r.result = read_batch_options(static_cast<int>(argv.size()), argv.data(), r.request, r.error);
    return r;
}

// Amounts come back as whole cents. One decimal counts as tenths, so 10000.5 is 1000050 cents, not
// 1000005, and digits may be left out on one side of the point, as in .5 and 7. with their 50 and
// 700 cents. The last row is 2^53 - 1 cents, up to which a double holds each whole number exactly.
TEST(BatchOptions, BatchAmountWrittenAsPeopleWriteThem) {
    const struct {
        const char* text;
        int64_t cents;
    } cases[] = {
        {"10000", 1000000},       {"10000.5", 1000050},  {"10,000.00", 1000000}, {"1,234,567.89", 123456789},
        {"0.05", 5},              {".5", 50},            {"7.", 700},           {"0", 0},
        {"90071992547409.91", 9007199254740991},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No accepted amount is -1, since negative ones are refused. Starting from 0 instead would
        // let the "0" row pass even if nothing were written.
        int64_t cents = -1;
        std::string why;
        // A failed ASSERT ends the whole test, so cents is not compared after a refusal; the
        // reason is printed with the failure.
        ASSERT_EQ(read_batch_amount(c.text, &cents, why), 0) << why;
        EXPECT_EQ(cents, c.cents);
    }
}

// Commas must part groups of three digits with one to three digits before the first: 1,00 has a
// short group, ,100 nothing in front and 1000,000 too much in front. 90071992547409.92 is one cent
// above the limit, while the row of nines does not fit in an int64_t at all and must still get the
// limit's message rather than a wrapped value.
TEST(BatchOptions, BatchAmountRefusedWithTheReason) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"12x", "'12x' is not a number"},
        {"", "'' is not a number"},
        {".", "'.' is not a number"},
        {"1,00", "'1,00' is not a number"},
        {",100", "',100' is not a number"},
        {"1000,000", "'1000,000' is not a number"},
        {"1 000", "'1 000' is not a number"},
        {"1e5", "'1e5' is not a number"},
        {"-5", "'-5' is negative"},
        {"1.234", "'1.234' has more than two decimals"},
        {"90071992547409.92", "'90071992547409.92' is above 90071992547409.91, the largest exact amount"},
        {"99999999999999999999999", "'99999999999999999999999' is above 90071992547409.91, the largest exact amount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int64_t cents = -1;
        std::string why;
        EXPECT_EQ(read_batch_amount(c.text, &cents, why), 1);
        EXPECT_EQ(why, c.why);
        // A refusal must leave the caller's variable as it was, here the -1 set above.
        EXPECT_EQ(cents, -1);
    }
}

// The rate is kept as the percentage itself, 8.25 and not 0.0825, and one percent sign after it is
// dropped.
TEST(BatchOptions, RateInPercent) {
    const struct {
        const char* text;
        double rate;
    } taken[] = {{"8.25", 8.25}, {"8.25%", 8.25}, {"12", 12.0}, {"0", 0.0}, {"0.0001", 0.0001}, {"99.9999", 99.9999}};
    for (const auto& c : taken) {
        SCOPED_TRACE(c.text);
        // The amount and the number of payments complete the loan, so the rate is the one thing
        // left that could be refused.
        const Read r = read({"--loan", "--amount", "1000", "--payments", "12", "--rate", c.text});
        ASSERT_EQ(r.result, 0) << r.error;
        EXPECT_DOUBLE_EQ(r.request.rate, c.rate);
        // The flag is what tells a rate given as 0 from a rate not given, as both leave the number
        // at 0.
        EXPECT_TRUE(r.request.has_rate);
    }
    // Unlike in an amount, a comma has no place in a rate here: 8,25 is refused rather than read
    // as 8.25 or 825.
    for (const char* refused : {"%", "8.25%%", "8,25", "x"}) {
        SCOPED_TRACE(refused);
        const Read r = read({"--loan", "--amount", "1000", "--payments", "12", "--rate", refused});
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.error, std::string("--rate: '") + refused + "' is not a number");
    }
}

// The rate field shows four decimals: a rate with more would be printed
// other than it is computed, so it is refused, as an amount with three
// decimals is, trailing zeros or not.
TEST(BatchOptions, RateWithMoreThanFourDecimalsIsRefused) {
    // The decimals are counted in the text, not the value: 8.25000 equals the accepted 8.25 and is
    // refused still. A percent sign is not counted, but it stays in the quoted text.
    for (const char* refused : {"5.12345", "5.12345%", "0.00001", "8.25000"}) {
        SCOPED_TRACE(refused);
        const Read r = read({"--loan", "--amount", "1000", "--payments", "12", "--rate", refused});
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.error, std::string("--rate: '") + refused + "' has more than four decimals");
    }
    // Exactly four decimals is the most that passes, and the value must arrive unrounded.
    const Read taken = read({"--loan", "--amount", "1000", "--payments", "12", "--rate", "5.1235"});
    ASSERT_EQ(taken.result, 0) << taken.error;
    EXPECT_DOUBLE_EQ(taken.request.rate, 5.1235);
}

// A loan's three values after args.
std::vector<std::string> with_values(std::vector<std::string> args) {
    // Three of the loan's four values are enough, the payment being the one left open. They go
    // after the arguments under test, so an option such as -o is followed by another option and
    // must not swallow it. As args is a copy, the caller's table stays unchanged.
    args.insert(args.end(), {"--amount", "1000", "--rate", "5", "--payments", "12"});
    return args;
}

// Mixes the "--name value" and "--name=value" spellings, then checks what was given and what falls
// back to a default. Money turns into cents: 10,000 becomes 1000000 and an escrow of 15 becomes
// 1500.
TEST(BatchOptions, ValuesAndDefaults) {
    const Read r = read({"--loan", "--amount", "10,000", "--rate=8.25", "--payments", "360", "--escrow", "15",
                         "--extra", "100", "--extra", "500@12", "--extra=50@3-7", "--format", "csv"});
    ASSERT_EQ(r.result, 0) << r.error;
    const BatchRequest& q = r.request;
    EXPECT_EQ(q.mode, MODE_LOAN);
    EXPECT_EQ(q.amount, 1000000);
    EXPECT_DOUBLE_EQ(q.rate, 8.25);
    EXPECT_EQ(q.payments, 360);
    EXPECT_EQ(q.escrow, 1500);
    EXPECT_TRUE(q.has_amount && q.has_rate && q.has_payments);
    // The loan's fourth value was left out, and the request must say so.
    EXPECT_FALSE(q.has_payment);
    // From here on, apart from the csv format, the values are defaults: none of these options was
    // given.
    EXPECT_EQ(q.type, 'S');
    EXPECT_EQ(q.per_year, 12);
    EXPECT_EQ(q.from, 1);
    EXPECT_EQ(q.thru, PERIODS_MAX);
    EXPECT_EQ(q.format, BatchFormat::csv);
    EXPECT_FALSE(q.schedule);
    // An extra may be repeated, where a second --amount is refused, and the order given is kept.
    // Without @ it runs from period 1 to PERIODS_MAX, @12 means period 12 alone, and @3-7 covers 3
    // to 7. The size is asserted because the indexing below would otherwise run past the end.
    ASSERT_EQ(q.extras.size(), 3u);
    EXPECT_EQ(q.extras[0].amount, 10000);
    EXPECT_EQ(q.extras[0].from, 1);
    EXPECT_EQ(q.extras[0].thru, PERIODS_MAX);
    EXPECT_EQ(q.extras[1].from, 12);
    EXPECT_EQ(q.extras[1].thru, 12);
    EXPECT_EQ(q.extras[2].amount, 5000);
    EXPECT_EQ(q.extras[2].from, 3);
    EXPECT_EQ(q.extras[2].thru, 7);

    // Savings accept an amount and a number of payments of 0, both of which a loan refuses.
    const Read s = read({"--savings", "--amount", "0", "--payment", "100", "--payments", "0", "--rate", "0",
                         "--begin", "--fees", "5"});
    ASSERT_EQ(s.result, 0) << s.error;
    EXPECT_EQ(s.request.mode, MODE_SAVINGS);
    EXPECT_EQ(s.request.type, 'B');
    // Fees of a savings plan are stored in the same field as a loan's escrow, also in cents: 5
    // becomes 500.
    EXPECT_EQ(s.request.escrow, 500);
    EXPECT_TRUE(s.request.has_rate);
}

// -o FILE, -oFILE and --output FILE name the file; a name that looks like
// an option letter is still a name after -o.
TEST(BatchOptions, OutputFileInEachSpelling) {
    // After -o a lone "-" is a value, whereas "--schedule" in that place counts as a missing one.
    // With no output option the name stays empty.
    const struct {
        std::vector<std::string> args;
        const char* file;
    } cases[] = {
        {{"--loan", "-o", "loan.xlsx"}, "loan.xlsx"},
        {{"--loan", "-oloan.csv"}, "loan.csv"},
        {{"--loan", "--output", "dir/out.json"}, "dir/out.json"},
        {{"--loan", "--output=-o"}, "-o"},
        {{"--loan", "-o", "-"}, "-"},
        {{"--loan"}, ""},
    };
    for (const auto& c : cases) {
        const Read r = read(with_values(c.args));
        ASSERT_EQ(r.result, 0) << r.error;
        EXPECT_EQ(r.request.output, c.file);
    }
    EXPECT_EQ(read(with_values({"--loan", "--format", "xlsx"})).request.format, BatchFormat::xlsx);
}

// --help and --version met as options end the reading at once; as an
// option's value they are not options.
TEST(BatchOptions, HelpAndVersionFirstMet) {
    // Were the reading to go on after --help, --bogus would be met as an unknown option. Neither
    // this call nor the next gives the values a loan needs.
    EXPECT_TRUE(read({"--loan", "--help", "--bogus"}).request.help);
    EXPECT_TRUE(read({"--version"}).request.version);
    // In the place of --amount's value, --help is reported as a missing value and does not set off
    // the help.
    const Read value = read({"--loan", "--amount", "--help"});
    EXPECT_EQ(value.result, 1);
    EXPECT_EQ(value.error, "--amount: needs a value");
}

// Many rows leave the loan incomplete on purpose: a fault in a single option is reported before
// missing values are. Rows about options that do not go together therefore give enough values to
// get past that check. Range rows sit just outside a limit, as 32768 payments against 32767. A
// loan's 0 payments passes the general range of 0 to 32767 and is refused afterwards, for loans
// alone.
TEST(BatchOptions, RefusedNamingTheOption) {
    const struct {
        std::vector<std::string> args;
        // The message names the option as it was typed. -o and --output count as one option, and
        // for a repeat the second spelling is the one named.
        const char* error;
    } cases[] = {
        {{"--loan", "--amount", "1", "--bogus"}, "unknown option '--bogus'"},
        {{"--loan", "--bogus=1"}, "unknown option '--bogus'"},
        {{"--loan", "stray"}, "unexpected argument 'stray'"},
        {{"--format", "json"}, "--loan or --savings is needed"},
        {{"--loan", "--savings"}, "--loan and --savings exclude each other"},
        {{"--loan", "--amount", "1", "--amount", "2"}, "--amount: given twice"},
        {{"--loan", "--schedule=yes"}, "--schedule: takes no value"},
        {{"--loan", "--amount"}, "--amount: needs a value"},
        {{"--loan", "--amount", "ten"}, "--amount: 'ten' is not a number"},
        {{"--loan", "--amount", "-10000", "--rate", "5", "--payments", "12"}, "--amount: '-10000' is negative"},
        {{"--loan", "--rate", "-1"}, "--rate: '-1' is negative"},
        {{"--loan", "--rate", "100"}, "--rate: '100' is out of range (below 100)"},
        {{"--loan", "--payments", "12.5"}, "--payments: '12.5' is not a whole number"},
        {{"--loan", "--payments", "32768"}, "--payments: '32768' is out of range (0 to 32767)"},
        {{"--loan", "--per-year", "0"}, "--per-year: '0' is out of range (1 to 999)"},
        {{"--loan", "--page-lines", "9"}, "--page-lines: '9' is out of range (10 to 999)"},
        {{"--loan", "--format", "xml"}, "--format: 'xml' is not text, csv, json, ledger, beancount, xlsx, chart, svg or html"},
        {{"--loan", "-o"}, "-o: needs a value"},
        {{"--loan", "-o", "--schedule"}, "-o: needs a value"},
        {{"--loan", "--output="}, "--output: needs a file name"},
        {{"--loan", "-o", "a.csv", "--output", "b.csv"}, "--output: given twice"},
        {{"--loan", "--output", "a.csv", "-ob.csv"}, "-o: given twice"},
        {{"--loan", "-x"}, "unexpected argument '-x'"},
        {{"--loan", "--extra", "100@0"}, "--extra: '0' is out of range (1 to 32767)"},
        {{"--loan", "--extra", "100@9-3"}, "--extra: '100@9-3': period 3 is before 9"},
        {{"--loan", "--amount", "1000"}, "--loan: --payment, --payments and --rate are missing; "
                                         "give all but one of --amount, --payment, --payments, --rate"},
        {{"--loan", "--amount", "1000", "--rate", "5"}, "--loan: --payment and --payments are missing; "
                                                        "give all but one of --amount, --payment, --payments, --rate"},
        {{"--loan", "--amount", "0", "--rate", "5", "--payments", "12"},
         "--amount: 0 is out of range for a loan (above 0)"},
        {{"--loan", "--payments", "0", "--rate", "5", "--amount", "12"},
         "--payments: 0 is out of range for a loan (above 0)"},
        {{"--savings", "--amount", "1", "--payment", "1", "--rate", "1"}, "--savings: --payments is missing"},
        {{"--loan", "--amount", "1", "--rate", "1", "--payments", "2", "--from", "50", "--thru", "10"},
         "--from: 50 is after --thru 10"},
        {{"--savings", "--amount", "1", "--payment", "1", "--rate", "1", "--payments", "2", "--day-count", "30/360"},
         "--day-count: only with --loan"},
        {{"--savings", "--amount", "1", "--payment", "1", "--rate", "1", "--payments", "2", "--escrow", "5"},
         "--escrow: only with --loan"},
        {{"--loan", "--amount", "1", "--rate", "1", "--payments", "2", "--begin"}, "--begin: only with --savings"},
        {{"--loan", "--amount", "1", "--rate", "1", "--payments", "2", "--rule78", "--extra", "5"},
         "--extra: not with --rule78 (extra payments need standard interest)"},
        {{"--loan", "--amount", "1", "--rate", "1", "--payments", "2", "--first-year-periods", "13"},
         "--first-year-periods: 13 is out of range (1 to 12), the periods a year"},
    };
    for (const auto& c : cases) {
        std::string trace;
        // The joined arguments label the case, as no single string identifies a row.
        for (const std::string& a : c.args) trace += a + " ";
        SCOPED_TRACE(trace);
        const Read r = read(c.args);
        // EXPECT rather than ASSERT, so the message is compared too and the remaining rows still
        // run.
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.error, c.error);
    }
}

// A journal's options: its transactions need dates, its accounts names the
// format reads, its commodity a code of capital letters.
TEST(BatchOptions, JournalOptionsRefusedNamingTheOption) {
    // A complete loan, so that what is refused below is the journal option and not a missing
    // value.
    const std::vector<std::string> loan = {"--loan", "--amount", "1000", "--rate", "5", "--payments", "12"};
    const std::vector<std::string> dated = {"--start", "2027-01-01"};
    // Puts together the loan, the format, the start date and then the row's own options.
    // with_start is false for the rows that check the need for a date; elsewhere the date must be
    // there, or its absence could be reported instead.
    const auto args = [&](const char* format, std::vector<std::string> more, bool with_start = true) {
        std::vector<std::string> a = loan;
        a.insert(a.end(), {"--format", format});
        if (with_start) a.insert(a.end(), dated.begin(), dated.end());
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    // Without --funded the journal opens one period before the first payment: at the default 12
    // periods a year, a start of 1400-01-15 gives 1399-12-15, a year too early for ledger. With
    // --funded that date opens it, so a start in 1500 does not help.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {args("ledger", {}, false), "--format ledger: needs --start (a journal's transactions are dated)"},
        {args("beancount", {}, false), "--format beancount: needs --start (a journal's transactions are dated)"},
        {args("csv", {"--account-loan", "Liabilities:Car"}), "--account-loan: only with --format ledger or beancount"},
        {args("json", {"--currency", "EUR"}), "--currency: only with --format ledger or beancount"},
        {{"--loan", "--amount", "1000", "--rate", "5", "--payments", "12", "--format", "ledger", "--start", "1400-01-15"},
         "--format ledger: the journal would begin on 1399-12-15, and ledger reads no year before 1400"},
        {{"--loan", "--amount", "1000", "--rate", "5", "--payments", "12", "--format", "ledger", "--start", "1500-01-15",
          "--funded", "1399-12-31"},
         "--format ledger: the journal would begin on 1399-12-31, and ledger reads no year before 1400"},
        {args("ledger", {"--currency", "eur"}),
         "--currency: 'eur' is not a currency code (3 to 24 capital letters A to Z, as EUR or USD)"},
        {args("ledger", {"--currency", "$"}),
         "--currency: '$' is not a currency code (3 to 24 capital letters A to Z, as EUR or USD)"},
        {args("ledger", {"--currency", "EU"}),
         "--currency: 'EU' is not a currency code (3 to 24 capital letters A to Z, as EUR or USD)"},
        {args("ledger", {"--account-savings", "Assets:Savings"}), "--account-savings: only with --savings"},
        {args("ledger", {"--account-fees", "Expenses:Fees"}), "--account-fees: only with --savings"},
        {args("ledger", {"--account-loan", "Liabilities:Car  Loan"}),
         "--account-loan: 'Liabilities:Car  Loan' is not a ledger account: two spaces end an account name there"},
        {args("ledger", {"--account-loan", "Liabilities:Car\tLoan"}),
         "--account-loan: 'Liabilities:Car\tLoan' is not a ledger account: it holds a tab"},
        {args("ledger", {"--account-from", " Assets:Bank"}),
         "--account-from: ' Assets:Bank' is not a ledger account: it begins or ends with a space"},
        {args("ledger", {"--account-from", "Assets:Bank "}),
         "--account-from: 'Assets:Bank ' is not a ledger account: it begins or ends with a space"},
        {args("ledger", {"--account-from", ""}), "--account-from: '' is not a ledger account: it is empty"},
        {args("ledger", {"--account-from", "Assets::Bank"}),
         "--account-from: 'Assets::Bank' is not a ledger account: a component between colons is empty"},
        {args("ledger", {"--account-interest", "(Expenses:Interest)"}),
         "--account-interest: '(Expenses:Interest)' is not a ledger account: a posting's account cannot begin "
         "with '('"},
        {args("ledger", {"--account-interest", "*Expenses"}),
         "--account-interest: '*Expenses' is not a ledger account: a posting's account cannot begin with '*'"},
        {args("beancount", {"--account-loan", "Liabilities"}),
         "--account-loan: 'Liabilities' is not a beancount account: it begins with Assets, Liabilities, Equity, "
         "Income or Expenses and a colon"},
        {args("beancount", {"--account-loan", "Debts:Car"}),
         "--account-loan: 'Debts:Car' is not a beancount account: it begins with Assets, Liabilities, Equity, "
         "Income or Expenses and a colon"},
        {args("beancount", {"--account-from", "Assets:My Bank"}),
         "--account-from: 'Assets:My Bank' is not a beancount account: 'My Bank' does not begin with a capital "
         "letter or a digit followed by letters, digits and hyphens"},
        {args("beancount", {"--account-from", "Assets:bank"}),
         "--account-from: 'Assets:bank' is not a beancount account: 'bank' does not begin with a capital letter or "
         "a digit followed by letters, digits and hyphens"},
        {args("beancount", {"--account-escrow", "Expenses:Tax_Escrow"}),
         "--account-escrow: 'Expenses:Tax_Escrow' is not a beancount account: 'Tax_Escrow' does not begin with a "
         "capital letter or a digit followed by letters, digits and hyphens"},
    };
    for (const auto& c : cases) {
        std::string trace;
        // Quotes go around each argument because some rows turn on an empty name or on a space at
        // either end, which would not show otherwise.
        for (const std::string& a : c.args) trace += "'" + a + "' ";
        SCOPED_TRACE(trace);
        const Read r = read(c.args);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.error, c.error);
    }
}

// Names each format reads (as ledger, hledger and bean-check take them),
// and the commodity as given, else XXX, the code for no currency.
TEST(BatchOptions, JournalAccountsAndCurrencyTaken) {
    // The two formats differ in what they take: ledger allows a single space, letters beyond
    // ASCII, a semicolon inside a name and a name without a colon. For beancount the first part
    // must be one of its five roots, while a later part may start with a digit, as 2027 does.
    const struct {
        const char* format;
        const char* account;
    } cases[] = {
        {"ledger", "Liabilities:Car Loan"}, {"ledger", "Passiva:Hypothek für das Haus"}, {"ledger", "Loan"},
        {"ledger", "Assets:My;Bank"},       {"beancount", "Liabilities:Car-Loan"},      {"beancount", "Assets:2027:Bank"},
        {"beancount", "Equity:Bank:X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.account);
        const Read r = read({"--loan", "--amount", "1000", "--rate", "5", "--payments", "12", "--start", "2027-01-01",
                             "--format", c.format, "--account-loan", c.account, "--currency", "CHF"});
        ASSERT_EQ(r.result, 0) << r.error;
        // The name must come through unchanged, spaces and non-ASCII letters included.
        EXPECT_EQ(r.request.account_loan, c.account);
        EXPECT_EQ(r.request.currency, "CHF");
        // No --schedule was given: a journal format turns the schedule on by itself, whereas csv
        // leaves it off.
        EXPECT_TRUE(r.request.schedule);
    }
    // The first day ledger reads, and beancount's earlier ones.
    for (const std::vector<std::string>& dated : {std::vector<std::string>{"--format", "ledger", "--start", "1400-02-01"},
                                                  {"--format", "beancount", "--start", "0100-02-01"}}) {
        std::vector<std::string> args = {"--loan", "--amount", "1000", "--rate", "5", "--payments", "12"};
        // A start of 1400-02-01 opens the journal a month earlier, on 1400-01-01, just inside
        // ledger's limit. The beancount row shows that this limit is not applied to that format.
        args.insert(args.end(), dated.begin(), dated.end());
        const Read r = read(args);
        EXPECT_EQ(r.result, 0) << r.error;
    }
    const Read plain = read({"--loan", "--amount", "1000", "--rate", "5", "--payments", "12", "--start", "2027-01-01",
                             "--format", "beancount"});
    ASSERT_EQ(plain.result, 0) << plain.error;
    EXPECT_EQ(plain.request.currency, "XXX");
    // An account that was not given stays empty in the request; the parser puts no default name
    // there.
    EXPECT_EQ(plain.request.account_loan, "");
}

}  // namespace
