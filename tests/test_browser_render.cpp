// The SVG and the web page drawn by real browsers, headless, and the
// pictures read back: the balance's area is there, in its own colour, and
// its height follows the plan, falling from left to right as a loan is paid
// off and rising as savings grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "support/batch_cli.h"
#include "support/browsers.h"
#include "support/temp_dir.h"

namespace {

// The balance's colour, #2f6db5, as the drawing gives it.
constexpr uint32_t BALANCE = 0x2f6db5;

enum class Browser { chromium, firefox };
enum class Document { svg, html };

struct RenderCase {
    const char* name;
    Browser browser;
    Document document;
};

const RenderCase CASES[] = {
    {"ChromiumSvg", Browser::chromium, Document::svg},
    {"ChromiumPage", Browser::chromium, Document::html},
    {"FirefoxSvg", Browser::firefox, Document::svg},
    {"FirefoxPage", Browser::firefox, Document::html},
};

// The longest unbroken run of the colour down each column: the area's
// height there, not counting the legend's swatch below it.
std::vector<int> area_heights(const Picture& p, uint32_t colour) {
    std::vector<int> heights(static_cast<std::size_t>(p.width), 0);
    const auto near = [colour](uint32_t c) {
        for (const int shift : {16, 8, 0})
            if (std::abs(static_cast<int>((c >> shift) & 0xff) - static_cast<int>((colour >> shift) & 0xff)) > 3)
                return false;
        return true;
    };
    for (int x = 0; x < p.width; ++x) {
        int run = 0, longest = 0;
        for (int y = 0; y < p.height; ++y) {
            run = near(p.at(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        heights[static_cast<std::size_t>(x)] = longest;
    }
    return heights;
}

double mean(const std::vector<int>& v, std::size_t from, std::size_t to) {
    return std::accumulate(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to),
                           0.0) /
           static_cast<double>(to - from);
}

class BrowserRender : public testing::TestWithParam<RenderCase> {};

// A loan with extra payments (its band drawn beside) and a savings plan,
// each drawn and read back: where the area stands, its mean height in the
// first quarter of its width against the last.
TEST_P(BrowserRender, BalanceAreaFollowsThePlan) {
    const RenderCase& c = GetParam();
    const std::string program = c.browser == Browser::chromium ? chromium_program() : firefox_program();
    if (program.empty())
        GTEST_SKIP() << (c.browser == Browser::chromium ? "chromium" : "firefox-esr") << " is not installed";
    if (program_on_path("convert").empty() || program_on_path("identify").empty())
        GTEST_SKIP() << "ImageMagick's convert and identify are not installed: they read the picture";
    const struct {
        std::vector<std::string> args;
        bool falls;
    } plans[] = {
        {{"--loan", "--amount", "250,000", "--rate", "6.5", "--payments", "360", "--extra", "200@13-120"}, true},
        {{"--savings", "--amount", "1000", "--payment", "100", "--rate", "4", "--payments", "240"}, false},
    };
    for (const auto& plan : plans) {
        SCOPED_TRACE(plan.args[0]);
        const bool svg = c.document == Document::svg;
        const ProgramRun run = amorta(with(plan.args, {"--format", svg ? "svg" : "html"}));
        ASSERT_EQ(run.status, 0) << run.err;
        const TempDir dir;
        const std::string file = dir.write(svg ? "chart.svg" : "page.html", run.out);
        const std::string png = dir.file("picture.png");
        const int width = svg ? 800 : 1100, height = svg ? 600 : 1400;
        const ProgramRun shot = c.browser == Browser::chromium ? chromium_picture(file, png, width, height)
                                                               : firefox_picture(file, png, width, height);
        ASSERT_EQ(shot.status, 0) << shot.err;
        const Picture picture = read_picture(png);
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        std::set<uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
        EXPECT_GT(colours.size(), 8u) << "a blank picture";

        const std::vector<int> heights = area_heights(picture, BALANCE);
        // The area's columns: from the first to the last that hold more
        // than a line of it.
        const auto tall = [](int h) { return h > 2; };
        const auto first = std::find_if(heights.begin(), heights.end(), tall);
        const auto last = std::find_if(heights.rbegin(), heights.rend(), tall);
        ASSERT_NE(first, heights.end()) << "no balance area";
        const std::size_t from = static_cast<std::size_t>(first - heights.begin());
        const std::size_t to = heights.size() - static_cast<std::size_t>(last - heights.rbegin());
        // Most of the drawing's width; the page's drawing is scaled to it.
        EXPECT_GT(to - from, static_cast<std::size_t>(width) / 2);
        const std::size_t quarter = (to - from) / 4;
        const double left = mean(heights, from, from + quarter), right = mean(heights, to - quarter, to);
        if (plan.falls) {
            EXPECT_GT(left, 100) << "the opening balance's height";
            EXPECT_GT(left, 2.5 * right) << left << " against " << right;
        } else {
            EXPECT_GT(right, 100) << "the closing balance's height";
            EXPECT_GT(right, 2.5 * left) << left << " against " << right;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Browsers, BrowserRender, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<RenderCase>& info) { return info.param.name; });

}  // namespace
