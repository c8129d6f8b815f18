// The SVG of the command-line mode (--format svg), read back by xmllint as
// an XML reader takes it: valid SVG 1.1 in its namespace, texts as text,
// axes at round amounts and at years, markers where the rate changes and
// where the loan is paid off, and no more points than the drawing is wide
// however long the term.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/batch_cli.h"
#include "support/temp_dir.h"

namespace {

// The values of an XPath expression over the file, one a line (xmllint
// writes a node set's strings that way from version 2.9.9 on, and ends
// with a line feed).
std::string xpath(const std::string& file, const std::string& expression) {
    const ProgramRun run = run_program({program_on_path("xmllint"), "--xpath", expression, file});
    std::string out = run.status == 0 ? run.out : "";
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        out.push_back(text.substr(at, end - at));
    if (at < text.size()) out.push_back(text.substr(at));
    return out;
}

// Elements by name and class, whatever their namespace.
std::string svg_element(const std::string& name, const std::string& cls = "") {
    return "//*[local-name()='" + name + "']" + (cls.empty() ? "" : "[@class='" + cls + "']");
}

// The points of a path: its move and line commands.
std::size_t path_points(const std::string& d) {
    return static_cast<std::size_t>(std::count_if(d.begin(), d.end(), [](char c) { return c == 'M' || c == 'L'; }));
}

// 100 rate changes, every 324th period, as the long-schedule benchmark has them.
std::vector<std::string> hundred_rate_changes() {
    std::vector<std::string> args;
    for (int j = 1; j <= 100; ++j) {
        char change[32];
        std::snprintf(change, sizeof change, "%.3f@%d", 2 + (j * 37 % 41) / 8.0, 1 + j * 324);
        args.insert(args.end(), {"--rate-change", change});
    }
    return args;
}

struct SvgCase {
    const char* name;
    std::vector<std::string> args;
    const char* title_part;   // in <title>
    int rate_changes;         // marked periods
    bool baseline;            // the plain terms drawn beside
};

const SvgCase CASES[] = {
    {"Plain", {"--loan", "--amount", "250,000", "--rate", "6.5", "--payments", "360", "--year", "2025"}, "250,000.00", 0,
     false},
    {"ExtrasAndARateChange",
     {"--loan", "--amount", "250,000", "--rate", "6.5", "--payments", "360", "--extra", "200@13-120", "--rate-change",
      "7.5@61", "--year", "2025"},
     "250,000.00",
     1,
     true},
    {"Balloon", {"--loan", "--amount", "300,000", "--rate", "6.5", "--payments", "84", "--amortize-over", "360"},
     "300,000.00", 0, true},
    {"Savings", {"--savings", "--amount", "1000", "--payment", "100", "--rate", "4", "--payments", "120"}, "1,000.00", 0,
     false},
    {"OnePayment", {"--loan", "--amount", "1000", "--rate", "12", "--payments", "1"}, "1,000.00", 0, false},
    {"DailyFor32767Days",
     {"--loan", "--amount", "20000000", "--rate", "4", "--per-year", "365", "--payments", "32767", "--year", "2024"},
     "20,000,000.00",
     0,
     false},
    {"WeeklyWithAHundredRateChanges",
     with({"--loan", "--amount", "20000000.00", "--payments", "32767", "--per-year", "52", "--rate", "4", "--start",
           "2025-01-06", "--day-count", "actual/365"},
          hundred_rate_changes()),
     "20,000,000.00",
     100,
     true},
};

}  // namespace

// Every case is an SVG 1.1 document xmllint takes, in the SVG namespace,
// with a viewBox, a title naming the plan and a description; under 100 KB
// and with at most one point of the balance for each unit of its width,
// however long the term; a dashed line at each rate change (no two on one
// unit of width); the plain terms' balance beside only when the terms
// change it.
TEST(BatchSvg, WellFormedSvgOfBoundedSizeForEveryTerm) {
    if (program_on_path("xmllint").empty()) GTEST_SKIP() << "xmllint is not installed: it reads the SVG back";
    for (const SvgCase& c : CASES) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = amorta(with(c.args, {"--format", "svg"}));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_LT(run.out.size(), 100u * 1024);
        EXPECT_EQ(run.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
        const TempDir dir;
        const std::string file = dir.write("chart.svg", run.out);
        const ProgramRun lint = run_program({program_on_path("xmllint"), "--noout", file});
        EXPECT_EQ(lint.status, 0) << lint.err;
        EXPECT_EQ(lint.err, "");
        EXPECT_EQ(xpath(file, "namespace-uri(/*)"), "http://www.w3.org/2000/svg");
        EXPECT_EQ(xpath(file, "local-name(/*)"), "svg");
        EXPECT_EQ(xpath(file, "string(/*/@version)"), "1.1");
        EXPECT_EQ(xpath(file, "string(/*/@viewBox)"), "0 0 800 600");
        const int width = 800;
        EXPECT_NE(xpath(file, "string(/*/*[local-name()='title'])").find(c.title_part), std::string::npos);
        EXPECT_GT(std::stoi(xpath(file, "string-length(/*/*[local-name()='desc'])")), 40);
        const std::string balance = xpath(file, "string(" + svg_element("path", "balance") + "/@d)");
        EXPECT_GT(path_points(balance), 2u);
        EXPECT_LE(path_points(balance), static_cast<std::size_t>(width));
        const std::string baseline = xpath(file, "string(" + svg_element("path", "baseline") + "/@d)");
        EXPECT_EQ(!baseline.empty(), c.baseline);
        EXPECT_LE(path_points(baseline), static_cast<std::size_t>(width));
        const std::string changes = xpath(file, "string(" + svg_element("path", "rate-changes") + "/@d)");
        const std::size_t marks = path_points(changes);
        if (c.rate_changes <= 1) {
            EXPECT_EQ(marks, static_cast<std::size_t>(c.rate_changes));
        } else {
            EXPECT_TRUE(marks > 1 && marks <= static_cast<std::size_t>(c.rate_changes)) << marks;
        }
        // Every text is a text element, none drawn as a path of its own.
        EXPECT_GE(std::stoi(xpath(file, "count(//*[local-name()='text'])")), 10);
    }
}

// The amounts at round figures from 0 to at least the opening balance; the
// years along the foot at round years; the legend names each series and
// marker drawn; the bars' years at round years too; the payoff marked at the period the JSON format says the
// loan takes.
TEST(BatchSvg, AxesLegendAndPayoff) {
    if (program_on_path("xmllint").empty()) GTEST_SKIP() << "xmllint is not installed: it reads the SVG back";
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> amounts, years, legend;
        const char* payoff;  // the payoff label's start; "" for none
        std::vector<std::string> bar_years;
    } cases[] = {
        {{"--loan", "--amount", "250,000", "--rate", "6.5", "--payments", "360", "--year", "2025"},
         {"0", "50k", "100k", "150k", "200k", "250k"},
         {"2025", "2030", "2035", "2040", "2045", "2050"},
         {"Balance", "Paid off", "Principal", "Interest"},
         "Paid off in period 360 (2054)",
         {"2025", "2030", "2035", "2040", "2045", "2050"}},
        {{"--loan", "--amount", "20000000", "--rate", "4", "--per-year", "365", "--payments", "32767", "--year", "2024"},
         {"0", "5M", "10M", "15M", "20M"},
         {"2030", "2040", "2050", "2060", "2070", "2080", "2090", "2100", "2110"},
         {"Balance", "Paid off", "Principal", "Interest"},
         "Paid off in period 32767 (2113)",
         {"2030", "2040", "2050", "2060", "2070", "2080", "2090", "2100", "2110"}},
        {{"--loan", "--amount", "250,000", "--rate", "6.5", "--payments", "360", "--extra", "200@13-120",
          "--rate-change", "7.5@61", "--year", "2025"},
         {"0", "50k", "100k", "150k", "200k", "250k"},
         {"2025", "2030", "2035", "2040", "2045", "2050"},
         {"Balance", "Without extras or changes", "Rate change", "Paid off", "Principal", "Interest"},
         "Paid off in period ",
         {"2025", "2030", "2035", "2040", "2045", "2050"}},
        {{"--loan", "--amount", "9,000", "--rate", "9", "--payments", "36", "--year", "2025", "--first-year-periods",
          "3"},
         {"0", "2k", "4k", "6k", "8k", "10k"},
         {"2025", "2026", "2027", "2028"},
         {"Balance", "Paid off", "Principal", "Interest"},
         "Paid off in period 36 (2028)",
         {"2025", "2026", "2027", "2028"}},
        {{"--savings", "--amount", "1000", "--payment", "100", "--rate", "4", "--payments", "120", "--year", "2025"},
         {"0", "5k", "10k", "15k", "20k"},
         {"2025", "2026", "2027", "2028", "2029", "2030", "2031", "2032", "2033", "2034"},
         {"Balance", "Deposits", "Interest"},
         "",
         {"2025", "2026", "2027", "2028", "2029", "2030", "2031", "2032", "2033", "2034"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[2]);
        const ProgramRun run = amorta(with(c.args, {"--format", "svg"}));
        ASSERT_EQ(run.status, 0) << run.err;
        const TempDir dir;
        const std::string file = dir.write("chart.svg", run.out);
        // The balance chart's axes come first in the drawing.
        const std::vector<std::string> amounts = lines(xpath(file, "(//*[@class='amounts'])[1]/*[local-name()='text']/text()"));
        EXPECT_EQ(amounts, c.amounts);
        std::vector<std::string> years = lines(xpath(file, "(//*[@class='years'])[1]/*[local-name()='text']/text()"));
        ASSERT_FALSE(years.empty());
        EXPECT_EQ(years.back(), "Year");
        years.pop_back();
        EXPECT_EQ(years, c.years);
        EXPECT_EQ(lines(xpath(file, "(//*[@class='years'])[2]/*[local-name()='text']/text()")), c.bar_years);
        const std::vector<std::string> legend = lines(xpath(file, "//*[@class='legend']/*[local-name()='text']/text()"));
        EXPECT_EQ(legend, c.legend);
        std::string payoff;
        for (const std::string& text : lines(xpath(file, "//*[local-name()='text']/text()")))
            if (text.rfind("Paid off in", 0) == 0) payoff = text;
        if (std::string(c.payoff).empty()) {
            EXPECT_EQ(payoff, "");
            continue;
        }
        EXPECT_EQ(payoff.rfind(c.payoff, 0), 0u) << payoff;
        const nlohmann::json json = nlohmann::json::parse(amorta(with(c.args, {"--format", "json"})).out);
        const int made = json.contains("payments_made") ? json["payments_made"].get<int>() : json["payments"].get<int>();
        EXPECT_EQ(payoff.rfind("Paid off in period " + std::to_string(made) + " (", 0), 0u) << payoff;
    }
}
