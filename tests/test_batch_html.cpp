// The web page of the command-line mode (--format html) as browsers and
// readers take it: Chromium's DOM of it holds a row for every period with
// the CSV format's figures and a row of each year's sums, its summary holds
// the JSON format's values, it prints with the summary and the charts on
// the first page and the table's heading on every other, and it fetches
// nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/batch_cli.h"
#include "support/browsers.h"
#include "support/temp_dir.h"

namespace {

const std::vector<std::string> SHAPED = {"--loan",        "--amount", "250,000", "--rate",  "6.5",
                                         "--payments",    "360",      "--extra", "200@13-120", "--rate-change",
                                         "7.5@61",        "--start",  "2025-02-01"};

std::string page_of(const std::vector<std::string>& args) {
    const ProgramRun run = amorta(with(args, {"--format", "html"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.out;
}

// The text of an element's content with its tags left out.
std::string inner_text(const std::string& html) { return std::regex_replace(html, std::regex("<[^>]*>"), ""); }

std::string without(std::string text, const std::string& chars) {
    text.erase(std::remove_if(text.begin(), text.end(), [&](char c) { return chars.find(c) != std::string::npos; }),
               text.end());
    return text;
}

struct Row {
    std::string kind;  // the row's class: "" for a period, "year" or "total"
    std::vector<std::string> cells;
};

// The rows of the part of the schedule's table between open and close
// ("<tbody>", "</tbody>").
std::vector<Row> table_rows(const std::string& dom, const std::string& open, const std::string& close) {
    std::vector<Row> rows;
    const std::size_t table = dom.find("<table class=\"schedule\"");
    if (table == std::string::npos) return rows;
    const std::size_t from = dom.find(open, table);
    const std::size_t to = dom.find(close, from);
    if (from == std::string::npos || to == std::string::npos) return rows;
    const std::string part = dom.substr(from, to - from);
    static const std::regex row("<tr( class=\"([a-z]+)\")?>(.*?)</tr>");
    static const std::regex cell("<t[dh][^>]*>(.*?)</t[dh]>");
    for (auto r = std::sregex_iterator(part.begin(), part.end(), row); r != std::sregex_iterator(); ++r) {
        Row got{(*r)[2].str(), {}};
        const std::string cells = (*r)[3].str();
        for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell); c != std::sregex_iterator(); ++c)
            got.cells.push_back(inner_text((*c)[1].str()));
        rows.push_back(got);
    }
    return rows;
}

int64_t cents(const std::string& amount) {
    const std::string plain = without(amount, ",");
    const std::size_t point = plain.find('.');
    EXPECT_NE(point, std::string::npos) << amount;
    const bool negative = plain[0] == '-';
    const int64_t units = std::llabs(std::stoll(plain.substr(0, point)));
    const int64_t value = units * 100 + std::stoll(plain.substr(point + 1));
    return negative ? -value : value;
}

std::string chromium_dom_of(const TempDir& dir, const std::string& page) {
    const ProgramRun run = chromium_dom(dir.write("page.html", page));
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

struct TableCase {
    const char* name;
    std::vector<std::string> args;
    int periods, years;  // worked out by hand; 0: as many as the CSV schedule has
};

const TableCase TABLE_CASES[] = {
    {"ThirtyYears", {"--loan", "--amount", "200000", "--rate", "6", "--payments", "360", "--year", "2025"}, 360, 30},
    {"FiveInTheFirstYear",
     {"--loan", "--amount", "200000", "--rate", "6", "--payments", "360", "--year", "2025", "--first-year-periods", "5"},
     360,
     31},
    {"Savings", {"--savings", "--amount", "1000", "--payment", "100", "--rate", "4", "--payments", "120", "--year", "2025"},
     120,
     10},
    {"RangeOfTheTerm",
     {"--loan", "--amount", "200000", "--rate", "6", "--payments", "360", "--year", "2025", "--from", "7", "--thru", "30"},
     24,
     3},
    {"ExtrasRateChangeAndDates", SHAPED, 0, 0},
    {"Balloon", {"--loan", "--amount", "300,000", "--rate", "6.5", "--payments", "84", "--amortize-over", "360"}, 84, 0},
};

}  // namespace

// Every period of the CSV schedule is a row of the page's table with the
// same figures (grouped in thousands), and after each year's last period a
// row of that year's sums and its closing balance, as added up here from
// the CSV; a total row at the foot. Read from Chromium's DOM of the page.
TEST(BatchHtml, EveryPeriodAndEachYearsSumsAsTheCsvHasThem) {
    if (chromium_program().empty()) GTEST_SKIP() << "chromium is not installed: it reads the page's DOM";
    for (const TableCase& c : TABLE_CASES) {
        SCOPED_TRACE(c.name);
        const ProgramRun csv = amorta(with(c.args, {"--schedule", "--format", "csv"}));
        ASSERT_EQ(csv.status, 0) << csv.err;
        const auto records = ::records(csv.out);
        const std::vector<std::string>& names = records[0];
        const TempDir dir;
        const std::string dom = chromium_dom_of(dir, page_of(c.args));
        const std::vector<Row> rows = table_rows(dom, "<tbody>", "</tbody>");
        const std::vector<Row> head = table_rows(dom, "<thead>", "</thead>");
        const std::vector<Row> foot = table_rows(dom, "<tfoot>", "</tfoot>");
        ASSERT_EQ(head.size(), 1u);
        EXPECT_EQ(head[0].cells.size(), names.size());

        const auto column = [&](const char* name) {
            return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
        };
        const std::size_t year_at = column("year"), balance_at = column("balance");
        std::vector<std::string> sum_names;
        for (const char* name : {"payment", "extra", "interest", "principal"})
            if (column(name) < names.size()) sum_names.push_back(name);

        std::size_t period_rows = 0, year_rows = 0, at = 0;
        std::map<std::string, int64_t> total;
        std::vector<std::string> years;
        for (std::size_t k = 1; k < records.size();) {
            // One year of CSV records, then the page's rows for it.
            const std::string year = records[k][year_at];
            years.push_back(year);
            std::map<std::string, int64_t> sums;
            std::string balance;
            for (; k < records.size() && records[k][year_at] == year; ++k, ++at) {
                ASSERT_LT(at, rows.size());
                EXPECT_EQ(rows[at].kind, "") << "row " << at;
                ASSERT_EQ(rows[at].cells.size(), names.size());
                for (std::size_t j = 0; j < names.size(); ++j)
                    EXPECT_EQ(without(rows[at].cells[j], ","), records[k][j]) << names[j] << " of period " << k;
                for (const std::string& name : sum_names) sums[name] += cents(records[k][column(name.c_str())]);
                balance = records[k][balance_at];
                ++period_rows;
            }
            ASSERT_LT(at, rows.size());
            const Row& sums_row = rows[at++];
            EXPECT_EQ(sums_row.kind, "year");
            ++year_rows;
            ASSERT_FALSE(sums_row.cells.empty());
            EXPECT_EQ(sums_row.cells[0], "Year " + year);
            // The label spans the columns before the first amount.
            const std::size_t shift = column("payment") - 1;
            for (const std::string& name : sum_names) {
                EXPECT_EQ(cents(sums_row.cells[column(name.c_str()) - shift]), sums[name]) << name << " of " << year;
                total[name] += sums[name];
            }
            EXPECT_EQ(without(sums_row.cells[balance_at - shift], ","), balance) << year;
        }
        EXPECT_EQ(at, rows.size()) << "rows after the last year's";
        if (c.periods) {
            EXPECT_EQ(period_rows, static_cast<std::size_t>(c.periods));
        }
        if (c.years) {
            EXPECT_EQ(year_rows, static_cast<std::size_t>(c.years));
        }
        EXPECT_EQ(period_rows, records.size() - 1);
        ASSERT_EQ(foot.size(), 1u);
        EXPECT_EQ(foot[0].kind, "total");
        const std::size_t shift = column("payment") - 1;
        for (const std::string& name : sum_names)
            EXPECT_EQ(cents(foot[0].cells[column(name.c_str()) - shift]), total[name]) << "total " << name;
    }
}

// Each value of the JSON summary stands in the page's summary under its
// name, shown with its digits grouped; the JSON from the same options.
TEST(BatchHtml, SummaryHoldsTheJsonSummarysValues) {
    if (chromium_program().empty()) GTEST_SKIP() << "chromium is not installed: it reads the page's DOM";
    const std::vector<std::vector<std::string>> cases = {
        SHAPED,
        {"--loan", "--amount", "18,000", "--rate", "7.25", "--payments", "60", "--escrow", "25", "--payment", "383.57",
         "--costs", "450"},
        {"--loan", "--amount", "10000", "--payment", "888.49", "--payments", "12", "--rule78"},
        {"--savings", "--amount", "0", "--rate", "4.5", "--payments", "120", "--future-value", "50,000"},
        {"--loan", "--amount", "300,000", "--rate", "6.5", "--payments", "84", "--amortize-over", "360"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[2] + " " + args[4]);
        const ProgramRun json_run = amorta(with(args, {"--format", "json"}));
        ASSERT_EQ(json_run.status, 0) << json_run.err;
        const nlohmann::json json = nlohmann::json::parse(json_run.out);
        const TempDir dir;
        const std::string dom = chromium_dom_of(dir, page_of(args));
        for (const auto& [name, value] : json.items()) {
            if (name == "mode") continue;  // the page's title says it
            const std::regex entry("<dd id=\"" + name + "\" data-value=\"([^\"]*)\">([^<]*)</dd>");
            std::smatch found;
            ASSERT_TRUE(std::regex_search(dom, found, entry)) << name << " is not in the summary";
            const std::string shown = found[2].str(), data = found[1].str();
            if (value.is_string()) {
                EXPECT_EQ(data, value.get<std::string>()) << name;
                if (name != "type") {
                    EXPECT_EQ(shown, value.get<std::string>()) << name;
                }
            } else if (value.is_null()) {
                EXPECT_EQ(data, "null") << name;
            } else {
                EXPECT_DOUBLE_EQ(std::stod(data), value.get<double>()) << name;
                EXPECT_DOUBLE_EQ(std::stod(without(shown, ",%")), value.get<double>()) << name << ": " << shown;
            }
        }
    }
}

// One document that needs nothing else: the language, the character set,
// a title naming the loan, well-formed throughout (so the inline SVG is
// too); no script, no link, no fetched file or font; figures in tabular
// digits, right-aligned.
TEST(BatchHtml, PageIsSelfContained) {
    const std::string page = page_of(SHAPED);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>", 0), 0u);
    std::smatch title;
    ASSERT_TRUE(std::regex_search(page, title, std::regex("<title>([^<]*)</title>")));
    EXPECT_NE(title[1].str().find("Loan 250,000.00 at 6.5%"), std::string::npos) << title[1];
    for (const char* fetching : {"<script", "<link", "src=", "href=", "@import", "@font-face", "url(http", "<iframe",
                                 "<object", "<embed", "<img"})
        EXPECT_EQ(page.find(fetching), std::string::npos) << fetching;
    // The SVG namespace is the one address in the page.
    const std::regex address("(https?|ftp)://[^\"]*");
    for (auto a = std::sregex_iterator(page.begin(), page.end(), address); a != std::sregex_iterator(); ++a)
        EXPECT_EQ((*a)[0].str(), "http://www.w3.org/2000/svg");
    EXPECT_EQ(std::count(page.begin(), page.end(), '\0'), 0);
    for (const char* style : {"font-variant-numeric: tabular-nums", "text-align: right",
                              "thead { display: table-header-group; }", "break-before: page", "@media print"})
        EXPECT_NE(page.find(style), std::string::npos) << style;
    if (program_on_path("xmllint").empty()) GTEST_SKIP() << "xmllint is not installed: it checks the page is well-formed";
    const TempDir dir;
    const ProgramRun lint = run_program({program_on_path("xmllint"), "--noout", dir.write("page.html", page)});
    EXPECT_EQ(lint.status, 0) << lint.err;
    EXPECT_EQ(lint.err, "");
}

// The longest term: 32,767 daily periods from 2024 run to 2113, so the
// table holds a row for each period and 90 rows of years, and the page is
// still one well-formed document.
TEST(BatchHtml, LongestTermHoldsEveryRow) {
    if (program_on_path("xmllint").empty()) GTEST_SKIP() << "xmllint is not installed: it reads the page back";
    const TempDir dir;
    const std::string file = dir.write(
        "page.html", page_of({"--loan", "--amount", "20000000", "--rate", "4", "--per-year", "365", "--payments",
                              "32767", "--year", "2024"}));
    const auto count = [&](const std::string& rows) {
        return run_program({program_on_path("xmllint"), "--xpath", "count(//*[local-name()='tbody']/*" + rows + ")", file})
            .out;
    };
    EXPECT_EQ(count("[not(@class)]"), "32767\n");
    EXPECT_EQ(count("[@class='year']"), "90\n");
    EXPECT_EQ(run_program({program_on_path("xmllint"), "--xpath",
                           "string(//*[local-name()='tbody']/*[@class='year'][last()]/*[1])", file})
                  .out,
              "Year 2113\n");
}

// Printed by Chromium: the first page holds the summary and both charts
// and no part of the table; the table starts the second page, and every
// page after the first starts with the table's column headings.
TEST(BatchHtml, PrintsTheSummaryAndChartsFirstAndTheHeadingsOnEveryPage) {
    if (chromium_program().empty()) GTEST_SKIP() << "chromium is not installed: it prints the page";
    if (program_on_path("pdftotext").empty()) GTEST_SKIP() << "pdftotext is not installed: it reads the printed pages";
    const TempDir dir;
    const std::string pdf = dir.file("page.pdf");
    const ProgramRun print = chromium_pdf(dir.write("page.html", page_of(SHAPED)), pdf);
    ASSERT_EQ(print.status, 0) << print.err;
    const ProgramRun text = run_program({program_on_path("pdftotext"), "-layout", pdf, "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    std::vector<std::string> pages;
    std::size_t at = 0;
    for (std::size_t end; (end = text.out.find('\f', at)) != std::string::npos; at = end + 1)
        pages.push_back(text.out.substr(at, end - at));
    ASSERT_GE(pages.size(), 3u) << text.out;
    for (const char* first : {"Summary", "Interest paid", "302,963.99", "Balance owed", "Rate 7.5000% from period 61",
                              "Each year: principal and interest", "Interest saved"})
        EXPECT_NE(pages[0].find(first), std::string::npos) << first << " not on the first page";
    EXPECT_EQ(pages[0].find("Schedule"), std::string::npos);
    EXPECT_EQ(pages[0].find("2025-03-01"), std::string::npos) << "a row of the table on the first page";
    const std::regex heading("^\\s*(Schedule\\s*)?Period\\s+Date\\s+Year\\s+Of year\\s+Payment\\s+Extra\\s+Interest\\s+"
                             "Principal\\s+Balance\\s+Rate %");
    for (std::size_t k = 1; k < pages.size(); ++k) {
        if (pages[k].find_first_not_of(" \n") == std::string::npos) continue;
        EXPECT_TRUE(std::regex_search(pages[k], heading, std::regex_constants::match_continuous))
            << "page " << k + 1 << " starts:\n"
            << pages[k].substr(0, 300);
    }
    EXPECT_NE(pages[1].find("2025-02-01"), std::string::npos) << "the first period on the second page";
}

// A savings plan's extra deposits are named and have their column, its
// total the extras' sum: the worked example (1,000.00, 100.00 a month at
// 6 %, 12 deposits) with 50.00 more in periods 1 to 3 ends at 2,452.91
// (worked by hand in test_batch_mode.cpp).
TEST(BatchHtml, NamesASavingsPlansExtraDeposits) {
    const std::string page = page_of({"--savings", "--amount", "1000", "--payment", "100", "--rate", "6",
                                      "--payments", "12", "--extra", "50@1-3", "--extra", "20@12"});
    for (const char* shown : {"<li>Extra deposit of 50.00 in periods 1 to 3</li>",
                              "<li>Extra deposit of 20.00 in period 12</li>", "<th scope=\"col\">Extra</th>",
                              "<th scope=\"row\" colspan=\"3\">Total</th><td>1,200.00</td><td>170.00</td><td>102.91</td>"
                              "<td>2,472.91</td>"})
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
    EXPECT_EQ(page.find("Extra payment"), std::string::npos);
}

// What makes a plan other than level payments is named in the page, and a
// dated schedule has its dates in a column of their own.
TEST(BatchHtml, NamesTheLoansShape) {
    const struct {
        std::vector<std::string> more;
        std::vector<std::string> shown;
    } cases[] = {
        {{"--extra", "200@13-120", "--extra", "50"},
         {"Extra payment of 200.00 in periods 13 to 120", "Extra payment of 50.00 from period 1 on", "<th scope=\"col\">Extra</th>"}},
        {{"--rate-change", "7.5@61", "--rate-change", "5.25@121", "--keep-payment"},
         {"Rate 7.5000% from period 61", "Rate 5.2500% from period 121", "The payment stays the same at each rate change",
          "<th scope=\"col\">Rate %</th>", "<td class=\"changed\" title=\"rate changed\">7.5000</td>"}},
        {{"--interest-only", "24"}, {"Payments 1 to 24 pay the interest only"}},
        {{"--payments", "84", "--balloon", "150,000"}, {"A balloon of 150,000.00 with the last payment"}},
        {{"--start", "2025-02-01", "--day-count", "actual/365"},
         {"Payments dated from 2025-02-01, interest counted actual/365, the loan made 2025-01-01",
          "<th scope=\"col\">Date</th>", "<td>2025-02-01</td>", "<td>2025-03-01</td>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.more[0]);
        std::vector<std::string> args = {"--loan", "--amount", "250,000", "--rate", "6.5"};
        if (std::find(c.more.begin(), c.more.end(), "--payments") == c.more.end())
            args.insert(args.end(), {"--payments", "360"});
        const std::string page = page_of(with(args, c.more));
        for (const std::string& shown : c.shown) EXPECT_NE(page.find(shown), std::string::npos) << shown;
    }
    const std::string plain = page_of({"--loan", "--amount", "250,000", "--rate", "6.5", "--payments", "360"});
    for (const char* absent : {"<ul class=\"shape\">", "<th scope=\"col\">Date</th>", "<th scope=\"col\">Extra</th>"})
        EXPECT_EQ(plain.find(absent), std::string::npos) << absent;
}
