// The workbook format read back by a real spreadsheet program: Gnumeric's
// ssconvert, with and without recalculating the formulas, against the CSV
// schedule of the same case to the cent; the rate and an extra payment
// changed in the workbook's own XML and recalculated, against the program's
// schedule of the changed case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/batch_run.h"
#include "support/temp_dir.h"

namespace {

struct Sheets {
    Table summary, schedule;
};

bool have(const char* program) { return !program_on_path(program).empty(); }

// Both sheets as ssconvert reads them, recalculated or with the values
// cached in the workbook.
Sheets read_back(const TempDir& dir, const std::string& xlsx, bool recalc, const std::string& base) {
    std::vector<std::string> args = {program_on_path("ssconvert")};
    if (recalc) args.push_back("--recalc");
    args.insert(args.end(), {"-S", "--export-type=Gnumeric_stf:stf_csv", xlsx, dir.file(base + "_%s.csv")});
    const ProgramRun run = run_program(args, {}, 60);
    EXPECT_EQ(run.status, 0) << run.err;
    return {parse_csv(read_file(dir.file(base + "_Summary.csv"))), parse_csv(read_file(dir.file(base + "_Schedule.csv")))};
}

std::string write_workbook(const TempDir& dir, const std::vector<std::string>& args, const std::string& name) {
    const std::string path = dir.file(name);
    const ProgramRun run = amorta(with(args, {"--format", "xlsx", "-o", path}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    return path;
}

Table csv_schedule(const std::vector<std::string>& args) {
    const ProgramRun run = amorta(with(args, {"--format", "csv", "--schedule"}));
    EXPECT_EQ(run.status, 0) << run.err;
    return parse_csv(run.out);
}

int64_t csv_cents(const std::string& amount) { return std::llround(std::stod(amount) * 100); }

bool is_period_row(const std::vector<std::string>& row) {
    return !row.empty() && !row[0].empty() && std::isdigit(static_cast<unsigned char>(row[0][0]));
}

// One cell of the sheet against the CSV's field of the same column: counts
// and dates as text (ssconvert writes dates with slashes), amounts to the
// cent, the rate (a fraction in the sheet) to four decimals of a percent.
void expect_same(const std::string& column, const std::string& sheet, const std::string& csv) {
    SCOPED_TRACE(column);
    if (column == "period" || column == "year" || column == "period_in_year") {
        EXPECT_EQ(sheet, csv);
    } else if (column == "date") {
        EXPECT_EQ(std::regex_replace(sheet, std::regex("/"), "-"), csv);
    } else if (column == "rate") {
        EXPECT_EQ(std::llround(std::stod(sheet) * 1000000), std::llround(std::stod(csv) * 10000));
    } else {
        ASSERT_FALSE(sheet.empty());
        EXPECT_EQ(std::llround(std::stod(sheet) * 100), csv_cents(csv)) << sheet << " against " << csv;
    }
}

const std::vector<std::string> SUMMED = {"payment", "extra", "interest", "principal"};

// The sheet's periods are the CSV's rows cell for cell (those after the
// CSV's last, where an edit repaid the loan sooner, all 0); each year's
// sums and the grand total add up the CSV's rows.
void expect_schedule(const Table& sheet, const Table& csv) {
    ASSERT_FALSE(csv.empty());
    ASSERT_FALSE(sheet.empty());
    const std::vector<std::string>& header = csv[0];
    EXPECT_EQ(sheet[0], header);
    std::map<std::string, int64_t> year_sums, all_sums;
    const std::size_t year_col = std::find(header.begin(), header.end(), "year") - header.begin();
    ASSERT_LT(year_col, header.size());
    std::size_t k = 1;  // the CSV's row
    std::string year;
    int year_rows = 0;
    for (std::size_t at = 1; at < sheet.size(); ++at) {
        const std::vector<std::string>& row = sheet[at];
        SCOPED_TRACE("sheet row " + std::to_string(at + 1));
        ASSERT_GE(row.size(), header.size());
        if (is_period_row(row)) {
            if (k >= csv.size()) {
                for (std::size_t c = 0; c < header.size(); ++c) {
                    if (header[c] != "period" && header[c] != "year" && header[c] != "period_in_year" &&
                        header[c] != "date" && header[c] != "rate") {
                        EXPECT_EQ(std::llround(std::stod(row[c]) * 100), 0) << header[c] << " after the loan's end";
                    }
                }
                year = row[year_col];
                ++year_rows;
                continue;
            }
            for (std::size_t c = 0; c < header.size(); ++c) expect_same(header[c], row[c], csv[k][c]);
            for (std::size_t c = 0; c < header.size(); ++c) {
                for (const std::string& name : SUMMED) {
                    if (header[c] != name) continue;
                    year_sums[name] += csv_cents(csv[k][c]);
                    all_sums[name] += csv_cents(csv[k][c]);
                }
            }
            year = csv[k][year_col];
            ++year_rows;
            ++k;
            continue;
        }
        const bool total = row[0] == "Total";
        ASSERT_TRUE(total || row[0] == "Year total") << row[0];
        if (!total) {
            EXPECT_GT(year_rows, 0);
            EXPECT_EQ(row[year_col], year);
        }
        for (std::size_t c = 0; c < header.size(); ++c) {
            const auto& sums = total ? all_sums : year_sums;
            if (sums.count(header[c])) {
                // Beyond the CSV's rows an edit left only zeros to add.
                EXPECT_EQ(std::llround(std::stod(row[c]) * 100), sums.at(header[c])) << header[c];
            }
        }
        year_sums.clear();
        year_rows = 0;
        if (total) {
            EXPECT_EQ(at + 1, sheet.size()) << "the grand total is the last row";
        }
    }
    EXPECT_EQ(k, csv.size()) << "every period of the CSV is in the sheet";
}

// The Summary's value of the row labelled so.
std::string summary_value(const Table& summary, const std::string& label) {
    for (const auto& row : summary)
        if (row.size() >= 2 && row[0] == label) return row[1];
    ADD_FAILURE() << "no '" << label << "' on the Summary";
    return "";
}

// The Summary's results of a loan's whole range as the program's CSV
// summary of the case gives them.
void expect_loan_results(const Table& sheet, const std::vector<std::string>& args) {
    const std::map<std::string, std::string> values = summary(args);
    const struct {
        const char* label;
        const char* name;
    } results[] = {{"Interest of the range", "range_interest"},
                   {"Principal of the range", "range_principal"},
                   {"Balance after the range", "range_balance"},
                   {"Last payment", "last_payment"},
                   {"Total of payments", "total_payments"}};
    for (const auto& r : results)
        EXPECT_EQ(csv_cents(summary_value(sheet, r.label)), csv_cents(values.at(r.name))) << r.label;
}

// The same of a savings plan's whole range: the range's payments (the
// extra deposits among them) and its future value.
void expect_savings_results(const Table& sheet, const std::vector<std::string>& args) {
    const std::map<std::string, std::string> values = summary(args);
    const struct {
        const char* label;
        const char* name;
    } results[] = {{"Interest of the range", "range_interest"},
                   {"Payments of the range", "range_payments"},
                   {"Balance after the range", "range_balance"},
                   {"Future value", "future_value"}};
    for (const auto& r : results)
        EXPECT_EQ(csv_cents(summary_value(sheet, r.label)), csv_cents(values.at(r.name))) << r.label;
}

struct Case {
    const char* name;
    std::vector<std::string> args;
};

class BatchWorkbook : public testing::TestWithParam<Case> {
protected:
    static bool have_zip_tools() { return have("unzip") && have("zip"); }
    TempDir dir;
};

#define NEEDS_SSCONVERT() \
    if (!have("ssconvert")) GTEST_SKIP() << "ssconvert (Gnumeric) is not installed"

// Recalculated and as cached, the Schedule is the CSV schedule.
TEST_P(BatchWorkbook, ScheduleIsTheCsvScheduleToTheCent) {
    NEEDS_SSCONVERT();
    const Case& c = GetParam();
    const std::string xlsx = write_workbook(dir, c.args, "case.xlsx");
    const Table csv = csv_schedule(c.args);
    for (const bool recalc : {true, false}) {
        SCOPED_TRACE(recalc ? "recalculated" : "cached values");
        const Sheets sheets = read_back(dir, xlsx, recalc, recalc ? "recalc" : "cached");
        expect_schedule(sheets.schedule, csv);
        // The summary's values, as the CSV summary gives them.
        const std::map<std::string, std::string> values = summary(c.args);
        const std::string loan = values.at("mode") == "loan" ? "Loan amount" : "Starting amount";
        EXPECT_EQ(csv_cents(summary_value(sheets.summary, loan)), csv_cents(values.at("amount")));
        EXPECT_EQ(csv_cents(summary_value(sheets.summary, "Payment")), csv_cents(values.at("payment")));
        EXPECT_EQ(std::llround(std::stod(summary_value(sheets.summary, "Annual rate")) * 1000000),
                  std::llround(std::stod(values.at("rate")) * 10000));
        const bool whole = std::find(c.args.begin(), c.args.end(), "--from") == c.args.end();
        if (values.at("mode") == "loan" && whole) expect_loan_results(sheets.summary, c.args);
        if (values.at("mode") == "savings" && whole) expect_savings_results(sheets.summary, c.args);
        const char* total = values.count("total_payments") ? "total_payments" : "future_value";
        EXPECT_EQ(csv_cents(summary_value(sheets.summary, values.count("total_payments") ? "Total of payments"
                                                                                          : "Future value")),
                  csv_cents(values.at(total)));
    }
}

const std::vector<std::string> LOAN = {"--loan", "--amount", "250,000", "--rate", "6.5", "--payments", "360",
                                       "--year", "2025"};
const std::vector<std::string> SAVINGS = {"--savings", "--amount", "1,000", "--payment", "100", "--payments", "120",
                                          "--rate", "4.5", "--year", "2025", "--first-year-periods", "7"};
const std::vector<std::string> ARM = {"--loan", "--amount", "200,000", "--rate", "6", "--payments", "360",
                                      "--rate-change", "7@61", "--rate-change", "8@73", "--rate-change", "6.5@85",
                                      "--year", "2025"};
const std::vector<std::string> CAR = {"--loan",  "--amount", "28,500",     "--rate",  "6.9",       "--payments",
                                      "60",      "--funded", "2025-03-14", "--start", "2025-05-01"};

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchWorkbook,
    testing::Values(
        Case{"PlainLoan", LOAN},
        Case{"Escrow", with(LOAN, {"--escrow", "310.25", "--per-year", "26"})},
        Case{"PaymentRepaysSooner", {"--loan", "--amount", "10,000", "--payment", "900", "--payments", "24",
                                     "--rate", "9.75", "--year", "2025"}},
        Case{"Extras", with(LOAN, {"--extra", "100", "--extra", "5,000@24", "--extra", "250@100-140"})},
        Case{"RateChanges", ARM},
        Case{"RateChangesKeepingThePayment",
             {"--loan", "--amount", "200,000", "--rate", "7", "--payments", "360", "--rate-change", "6@61",
              "--rate-change", "5.5@100", "--keep-payment", "--year", "2025"}},
        Case{"RateChangeInTheInterestOnlyPeriods",
             {"--loan", "--amount", "300,000", "--rate", "6.5", "--payments", "84", "--amortize-over", "360",
              "--interest-only", "12", "--rate-change", "7@6", "--rate-change", "5.25@40", "--year", "2025"}},
        Case{"BalloonWithExtras", {"--loan", "--amount", "150,000", "--rate", "7.125", "--payments", "120",
                                   "--balloon", "40,000", "--extra", "75@1-60", "--year", "2025"}},
        Case{"RangeAfterAChange", with(ARM, {"--from", "70", "--thru", "100"})},
        Case{"RangeBeyondTheLoansEnd", with(LOAN, {"--extra", "1,000", "--from", "300", "--thru", "360"})},
        Case{"SavingsRange", with(SAVINGS, {"--from", "13", "--thru", "24"})},
        Case{"RuleOf78s", {"--loan", "--amount", "10,000", "--rate", "12", "--payments", "36", "--rule78",
                           "--year", "1994"}},
        // The shares miss the finance charge by a cent: the total stays the engine's.
        Case{"RuleOf78sSharesOffByACent", {"--loan", "--amount", "450,354", "--rate", "0.937", "--payments", "60",
                                           "--per-year", "26", "--rule78", "--year", "2025"}},
        Case{"OnePayment", {"--loan", "--amount", "302,336", "--rate", "2.55", "--payments", "1", "--per-year", "1",
                            "--escrow", "181", "--year", "2025"}},
        Case{"RuleOf78sPaidSooner", {"--loan", "--amount", "10,000", "--payment", "888.49", "--payments", "12",
                                     "--rate", "12", "--rule78", "--year", "1994"}},
        Case{"SavingsAtTheEnd", SAVINGS},
        Case{"SavingsAtTheBeginningWithFees", with(SAVINGS, {"--begin", "--fees", "2.50"})},
        Case{"SavingsWithExtraDeposits",
             with(SAVINGS, {"--extra", "50@1-3", "--extra", "1,234.56@30", "--extra", "25@60-200"})},
        Case{"SavingsAtTheBeginningWithExtraDepositsAndFees",
             with(SAVINGS, {"--begin", "--fees", "2.50", "--extra", "75.25@5-40", "--extra", "300@7"})},
        Case{"SavingsRangeWithExtraDeposits", with(SAVINGS, {"--extra", "40@10-30", "--from", "13", "--thru", "24"})},
        Case{"RateWorkedOut", {"--loan", "--amount", "18,000", "--payment", "412.77", "--payments", "48",
                               "--year", "2025"}},
        Case{"DatedOddFirstPeriod", CAR},
        Case{"DatedByActualDays", with(CAR, {"--day-count", "actual/365", "--rate-change", "7.4@13"})},
        Case{"DatedByActualDaysOver360", with(CAR, {"--day-count", "actual/360", "--extra", "150@3-9"})},
        Case{"DatedBy30Over360", with(CAR, {"--day-count", "30/360"})},
        Case{"DatedByActualOverActual",
             {"--loan", "--amount", "9,000", "--rate", "5.5", "--payments", "26", "--per-year", "26", "--start",
              "2027-12-20", "--day-count", "actual/actual", "--from", "2"}},
        Case{"DatedBefore1900", {"--loan", "--amount", "500", "--rate", "6", "--payments", "14", "--start",
                                 "1899-11-30", "--funded", "1899-10-15"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The workbook with one cell's value changed in its sheet's XML, zipped
// back: what a user's edit leaves for the spreadsheet to recalculate.
std::string edit_cell(const TempDir& dir, const std::string& xlsx, const std::string& sheet_xml,
                      const std::string& cell, const std::string& value, const std::string& name) {
    const ProgramRun xml = run_program({program_on_path("unzip"), "-p", xlsx, sheet_xml});
    EXPECT_EQ(xml.status, 0) << xml.err;
    const std::regex value_of("(<c r=\"" + cell + "\"[^>]*><v>)[^<]*(</v>)");
    EXPECT_TRUE(std::regex_search(xml.out, value_of)) << cell << " holds no value";
    const std::string edited = std::regex_replace(xml.out, value_of, "$01" + value + "$2");
    const std::string tree = dir.file(name + ".d");
    const std::string copy = dir.file(name);
    EXPECT_EQ(run_program({"/bin/sh", "-c", "mkdir -p \"$1/xl/worksheets\" && cp \"$2\" \"$3\"", "sh", tree, xlsx, copy})
                  .status,
              0);
    dir.write(name + ".d/" + sheet_xml, edited);
    const ProgramRun zip = run_program({"/bin/sh", "-c", "cd \"$1\" && zip -q \"$2\" \"$3\"", "sh", tree, copy, sheet_xml});
    EXPECT_EQ(zip.status, 0) << zip.err;
    return copy;
}

// The row of a label on the Summary, as an A1 reference to its value.
std::string summary_cell_of(const Table& summary, const std::string& label) {
    for (std::size_t k = 0; k < summary.size(); ++k)
        if (!summary[k].empty() && summary[k][0] == label) return "B" + std::to_string(k + 1);
    ADD_FAILURE() << "no '" << label << "' on the Summary";
    return "";
}

// args with the rate R and the payment given.
std::vector<std::string> at_rate(std::vector<std::string> args, const std::string& rate, const std::string& payment) {
    for (std::size_t k = 0; k + 1 < args.size(); ++k)
        if (args[k] == "--rate") args[k + 1] = rate;
    return with(args, {"--payment", payment});
}

// The interest refers to the Summary's rate cell: changed there, the
// recalculated schedule is the program's for the new rate at the same
// payment, higher (the last payment takes up more) or lower (the loan is
// repaid sooner, the rows after it 0); undated, and dated by actual days.
TEST_F(BatchWorkbook, ChangedRateIsFollowed) {
    NEEDS_SSCONVERT();
    if (!have_zip_tools()) GTEST_SKIP() << "zip and unzip are needed to change a cell";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<const char*> rates;
    } loans[] = {{"plain", LOAN, {"6.75", "6.25", "0"}},
                 {"dated", with(CAR, {"--day-count", "actual/365"}), {"8.125", "5.9"}}};
    for (const auto& loan : loans) {
        SCOPED_TRACE(loan.name);
        const std::string xlsx = write_workbook(dir, loan.args, std::string(loan.name) + ".xlsx");
        const Sheets before = read_back(dir, xlsx, false, std::string("before-") + loan.name);
        const std::string rate_cell = summary_cell_of(before.summary, "Annual rate");
        const ProgramRun schedule_xml = run_program({program_on_path("unzip"), "-p", xlsx, "xl/worksheets/sheet2.xml"});
        EXPECT_NE(schedule_xml.out.find("ROUND(Summary!$B$3*Summary!$" + rate_cell.substr(0, 1) + "$" +
                                        rate_cell.substr(1)),
                  std::string::npos)
            << "the first interest is the amount times the Summary's rate";
        const std::string payment = summary(loan.args).at("payment");
        for (const char* rate : loan.rates) {
            SCOPED_TRACE(rate);
            const std::string fraction = std::to_string(std::stod(rate) / 100);
            const std::string name = std::string(loan.name) + "-" + rate;
            const std::string edited = edit_cell(dir, xlsx, "xl/worksheets/sheet1.xml", rate_cell, fraction, name + ".xlsx");
            const Sheets after = read_back(dir, edited, true, "after-" + name);
            const std::vector<std::string> changed = at_rate(loan.args, rate, payment);
            expect_schedule(after.schedule, csv_schedule(changed));
            expect_loan_results(after.summary, changed);
        }
    }
}

// An extra payment, or a savings plan's extra deposit, is an input cell
// of its period's row.
TEST_F(BatchWorkbook, ChangedExtraPaymentIsFollowed) {
    NEEDS_SSCONVERT();
    if (!have_zip_tools()) GTEST_SKIP() << "zip and unzip are needed to change a cell";
    const struct {
        const char* name;
        std::vector<std::string> plan;
        const char* value;
        std::vector<std::string> changed;
    } cases[] = {
        {"loan", with(LOAN, {"--extra", "100@12"}), "25000", with(LOAN, {"--extra", "25,000@12"})},
        {"savings", with(SAVINGS, {"--extra", "100@12"}), "2500", with(SAVINGS, {"--extra", "2,500@12"})},
        {"savings at the beginning", with(SAVINGS, {"--begin", "--extra", "100@12"}), "2500",
         with(SAVINGS, {"--begin", "--extra", "2,500@12"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + "-";
        const std::string xlsx = write_workbook(dir, c.plan, name + "extra.xlsx");
        const Sheets before = read_back(dir, xlsx, false, name + "before");
        // Period 12's row: under the header, the 12th period row.
        const auto extra_col = std::find(before.schedule[0].begin(), before.schedule[0].end(), "extra") -
                               before.schedule[0].begin();
        std::size_t row = 0;
        for (std::size_t k = 1; k < before.schedule.size(); ++k)
            if (before.schedule[k][0] == "12") row = k + 1;
        ASSERT_GT(row, 0u);
        const std::string cell = std::string(1, static_cast<char>('A' + extra_col)) + std::to_string(row);
        const std::string edited =
            edit_cell(dir, xlsx, "xl/worksheets/sheet2.xml", cell, c.value, name + "edited.xlsx");
        const Sheets after = read_back(dir, edited, true, name + "after");
        expect_schedule(after.schedule, csv_schedule(c.changed));
        if (c.plan[0] == "--loan") expect_loan_results(after.summary, c.changed);
        else expect_savings_results(after.summary, c.changed);
    }
}

// What a spreadsheet user sees besides the figures: the header row frozen,
// amounts with two decimals and separators, the rate as a percent, dates as
// dates, and the years' sums as SUBTOTALs that the grand total leaves out.
TEST_F(BatchWorkbook, SheetsAreLaidOutForASpreadsheet) {
    if (!have("unzip")) GTEST_SKIP() << "unzip is needed to read the sheets' XML";
    const std::string xlsx = write_workbook(dir, CAR, "car.xlsx");
    const auto part = [&](const char* name) {
        const ProgramRun run = run_program({program_on_path("unzip"), "-p", xlsx, name});
        EXPECT_EQ(run.status, 0) << name;
        return run.out;
    };
    const std::string schedule = part("xl/worksheets/sheet2.xml"), styles = part("xl/styles.xml");
    const std::string workbook = part("xl/workbook.xml");
    EXPECT_NE(workbook.find("name=\"Summary\""), std::string::npos);
    EXPECT_NE(workbook.find("name=\"Schedule\""), std::string::npos);
    EXPECT_TRUE(std::regex_search(schedule, std::regex("<pane ySplit=\"1\"[^>]*state=\"frozen\"")));
    EXPECT_NE(styles.find("formatCode=\"#,##0.00\""), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"0.0000%\""), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"yyyy-mm-dd\""), std::string::npos);
    // 2025 holds periods 1 to 8 (May to December) in rows 2 to 9.
    EXPECT_NE(schedule.find("<f>SUBTOTAL(9,E2:E9)</f>"), std::string::npos);
    // The date of period 1, 2025-05-01, as a date serial.
    EXPECT_TRUE(std::regex_search(schedule, std::regex("<c r=\"B2\" s=\"[0-9]+\"><v>45778</v>")));
}

// The workbook library (with its zip and crypto libraries) is loaded when
// a workbook is written, not by every start of the calculator.
TEST_F(BatchWorkbook, LibraryIsLoadedOnlyForAWorkbook) {
    if (!have("readelf")) GTEST_SKIP() << "readelf is not installed";
    const ProgramRun dynamic = run_program({program_on_path("readelf"), "-d", AMORTA_EXE});
    ASSERT_EQ(dynamic.status, 0) << dynamic.err;
    EXPECT_NE(dynamic.out.find("libc.so"), std::string::npos) << dynamic.out;
    EXPECT_EQ(dynamic.out.find("xlsxwriter"), std::string::npos) << dynamic.out;
    EXPECT_EQ(dynamic.out.find("libz"), std::string::npos) << dynamic.out;
}

}  // namespace
