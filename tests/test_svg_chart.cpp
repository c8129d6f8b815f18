// The SVG drawing from chart figures made here: every text escaped for XML
// whatever it holds, figures beyond the exact range drawn as nothing, and a
// drawing of bounded size however many periods and years it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "chart/svg_chart.h"
#include "loan/money.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// A loan of n periods paid down in a straight line, a year for every
// per_year periods from 2001.
ChartData straight_loan(int32_t n, int32_t per_year) {
    ChartData d;
    const int64_t opening = int64_t{n} * 10000;
    for (int32_t k = 0; k <= n; ++k) d.balance.push_back(opening - int64_t{k} * 10000);
    for (int32_t first = 1; first <= n; first += per_year) {
        const int32_t last = std::min(n, first + per_year - 1);
        d.years.push_back({2001 + (first - 1) / per_year, first, last, 100, int64_t{last - first + 1} * 10000,
                           d.balance[static_cast<std::size_t>(last)]});
    }
    d.payoff_period = n;
    return d;
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// A title of every awkward character comes back from xmllint as it was
// given (controls as spaces), in the document's <title> and its heading.
TEST(SvgChart, TitleIsEscapedForXml) {
    if (program_on_path("xmllint").empty()) GTEST_SKIP() << "xmllint is not installed: it reads the SVG back";
    const std::string title = "A & B <loan> \"quoted\" 'single' ]]> \x01 \xc3\xa9";
    const std::string svg = svg_charts(straight_loan(12, 12), title, SvgPlace::standalone);
    const TempDir dir;
    const std::string file = dir.write("chart.svg", svg);
    const ProgramRun lint = run_program({program_on_path("xmllint"), "--noout", file});
    ASSERT_EQ(lint.status, 0) << lint.err;
    const std::string expected = "A & B <loan> \"quoted\" 'single' ]]>   \xc3\xa9";
    EXPECT_EQ(run_program({program_on_path("xmllint"), "--xpath", "string(/*/*[local-name()='title'])", file}).out,
              expected + "\n");
    EXPECT_EQ(run_program({program_on_path("xmllint"), "--xpath", "string(/*/*[local-name()='text'][1])", file}).out,
              expected + "\n");
}

// 32,767 periods in as many years: the area keeps to one point for each
// unit of the width, the years are taken together into bars at least five
// units wide, and the file stays small.
TEST(SvgChart, LongTermsStaySmall) {
    for (const int32_t per_year : {1, 12, 365}) {
        SCOPED_TRACE(per_year);
        const std::string svg = svg_charts(straight_loan(PERIODS_MAX, per_year), "Long", SvgPlace::standalone);
        EXPECT_LT(svg.size(), 100u * 1024);
        const std::size_t start = svg.find("class=\"balance\"");
        ASSERT_NE(start, std::string::npos);
        const std::string area = svg.substr(start, svg.find("/>", start) - start);
        EXPECT_LE(count_of(area, "L") + count_of(area, "M"), static_cast<std::size_t>(SVG_CHART_WIDTH));
        const std::size_t bars_at = svg.find("class=\"principal\"");
        ASSERT_NE(bars_at, std::string::npos);
        const std::string bars = svg.substr(bars_at, svg.find("/>", bars_at) - bars_at);
        EXPECT_LE(count_of(bars, "M"), static_cast<std::size_t>(SVG_CHART_WIDTH / 5));
        EXPECT_GE(count_of(bars, "M"), std::min<std::size_t>(PERIODS_MAX / per_year, 40));
    }
}

// A figure beyond the exact range is left out of the drawing, never drawn
// as a wrapped or infinite one.
TEST(SvgChart, OverflowedFiguresAreDrawnAsNothing) {
    ChartData d = straight_loan(24, 12);
    d.balance[5] = MONEY_OVERFLOW;
    d.years[1].interest = MONEY_OVERFLOW;
    const std::string svg = svg_charts(d, "Overflow", SvgPlace::standalone);
    for (const char* bad : {"nan", "inf", "e+", "-9223372036854775808"}) EXPECT_EQ(svg.find(bad), std::string::npos) << bad;
    if (program_on_path("xmllint").empty()) GTEST_SKIP() << "xmllint is not installed: it reads the SVG back";
    const TempDir dir;
    EXPECT_EQ(run_program({program_on_path("xmllint"), "--noout", dir.write("chart.svg", svg)}).status, 0);
}
