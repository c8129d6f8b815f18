// --format chart through the program: its size, its characters and
// colours for a pipe, a terminal and a locale without UTF-8, and the
// marks of the loan's shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/batch_cli.h"
#include "support/pty_program.h"
#include "support/temp_dir.h"

namespace {

const std::vector<std::string> LOAN = {"--loan", "--amount", "200000", "--rate", "6", "--payments", "240",
                                       "--year", "2026", "--format", "chart"};
const std::vector<std::string> UTF8 = {"LC_ALL=C.UTF-8"};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) lines.push_back(text.substr(at, nl - at));
    EXPECT_EQ(at, text.size()) << "a line without its newline";
    return lines;
}

// Characters, not bytes, of UTF-8 text.
size_t characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
    return n;
}

TEST(BatchChart, PipedOutputIsEightyByTwentyFourWithoutColour) {
    const ProgramRun run = amorta(LOAN, UTF8);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = lines_of(run.out);
    EXPECT_EQ(lines.size(), 24u);
    for (const std::string& line : lines) EXPECT_LE(characters(line), 80u) << line;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_NE(run.out.find("\u2588"), std::string::npos);
    // PMT(0.5%, 240, -200000) = 1,432.86; the title's 66 characters centred.
    EXPECT_EQ(lines[0].find("Loan 200,000.00 at 6% | 240 payments, 12 a year | payment 1,432.86"), 7u) << lines[0];
}

TEST(BatchChart, SizesAndTheirLimits) {
    struct Case {
        std::vector<std::string> args;
        int status;
        size_t rows, width;
        const char* error;
    };
    const Case cases[] = {
        {{"--width", "40", "--height", "12"}, 0, 12, 40, ""},
        {{"--width", "132", "--height", "50"}, 0, 50, 132, ""},
        {{"--width=1000", "--height=500"}, 0, 500, 1000, ""},
        {{"--width", "39"}, 2, 0, 0, "--width: '39' is out of range (40 to 1000)"},
        {{"--width", "1001"}, 2, 0, 0, "--width: '1001' is out of range (40 to 1000)"},
        {{"--height", "11"}, 2, 0, 0, "--height: '11' is out of range (12 to 500)"},
        {{"--height", "x"}, 2, 0, 0, "--height: 'x' is not a whole number"},
        {{"--schedule"}, 2, 0, 0, "--schedule: not with --format chart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ProgramRun run = amorta(with(LOAN, c.args), UTF8);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        if (c.status != 0) {
            EXPECT_EQ(run.out, "");
            continue;
        }
        const std::vector<std::string> lines = lines_of(run.out);
        EXPECT_EQ(lines.size(), c.rows);
        size_t widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, characters(line));
        EXPECT_LE(widest, c.width);
        EXPECT_GT(widest, c.width * 9 / 10);  // the plots run to the right edge
    }
    // The size goes with the chart alone.
    const ProgramRun text = amorta({"--loan", "--amount", "1000", "--rate", "5", "--payments", "12", "--width", "80"});
    EXPECT_EQ(text.status, 2);
    EXPECT_NE(text.err.find("--width: only with --format chart"), std::string::npos) << text.err;
}

TEST(BatchChart, PlainAsciiOutsideUtf8) {
    for (const char* locale : {"LC_ALL=C", "LC_ALL=POSIX"}) {
        const ProgramRun run = amorta(with(LOAN, {"--extra", "100@1-60"}), {locale});
        ASSERT_EQ(run.status, 0) << run.err;
        for (unsigned char ch : run.out) ASSERT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7F)) << locale << " " << int(ch);
        // The balance, the band and the interest each in a character of its own.
        for (const char* shown : {"#", ":", "=", "|", "+", "-", "# Balance", ": Plain loan", "= Interest"})
            EXPECT_NE(run.out.find(shown), std::string::npos) << shown;
    }
}

TEST(BatchChart, ShapeMarksRateChangesAndThePayoff) {
    struct Case {
        std::vector<std::string> args;
        bool band, rate;
    };
    const Case cases[] = {
        {{}, false, false},
        {{"--extra", "300@1-60"}, true, false},
        {{"--rate-change", "7.5@61"}, true, true},
        {{"--balloon", "50000"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "plain" : c.args[0]);
        const ProgramRun run = amorta(with(LOAN, c.args), {"LC_ALL=C"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = lines_of(run.out);
        ASSERT_EQ(lines.size(), 24u);
        const std::string& legend = lines.back();
        EXPECT_EQ(legend.find("Plain loan") != std::string::npos, c.band) << legend;
        EXPECT_EQ(legend.find("R Rate change") != std::string::npos, c.rate) << legend;
        EXPECT_NE(legend.find("P Paid off"), std::string::npos) << legend;
        // The balance's axis row, under its plot: the payoff's letter, and
        // the rate change's 61/240 of the way along.
        const std::string& axis = lines[11];
        ASSERT_NE(axis.find("0+"), std::string::npos) << axis;
        const size_t left = axis.find('+') + 1, span = 80 - left - 1;
        EXPECT_NE(axis.find('P'), std::string::npos) << axis;
        if (c.rate) {
            const size_t r = axis.find('R');
            ASSERT_NE(r, std::string::npos) << axis;
            EXPECT_NEAR(static_cast<double>(r - left), 61.0 / 240 * span, 1.0) << axis;
        }
    }
}

TEST(BatchChart, DatedLoanNumbersItsYearsByTheDates) {
    // Twelve payments from October 2026: three in 2026, nine in 2027.
    const ProgramRun run = amorta({"--loan", "--amount", "1200", "--rate", "12", "--payments", "12", "--start",
                                   "2026-10-01", "--format", "chart"},
                                  {"LC_ALL=C"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_NE(lines[0].find("Loan 1,200.00 at 12% | 12 payments, 12 a year | payment 106.62"), std::string::npos);
    const std::string& bars_axis = lines[22];
    EXPECT_NE(bars_axis.find("2026"), std::string::npos) << bars_axis;
    EXPECT_NE(bars_axis.find("2027"), std::string::npos) << bars_axis;
}

// On a terminal: its size less a row for the prompt, and colours unless
// NO_COLOR says otherwise.
TEST(BatchChart, TerminalSizeAndColours) {
    struct Case {
        std::vector<std::string> env;
        bool colours;
    };
    const Case cases[] = {{{"LC_ALL=C.UTF-8"}, true},
                          {{"LC_ALL=C.UTF-8", "NO_COLOR=1"}, false},
                          {{"LC_ALL=C.UTF-8", "NO_COLOR="}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.back());
        TempDir dir;
        std::vector<std::string> argv = with({AMORTA_EXE}, LOAN);
        PtyProgram program(argv, c.env, dir.path, 100, 31);
        int status = 0;
        ASSERT_TRUE(program.wait_end(10000, &status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::string& got = program.received();
        EXPECT_EQ(got.find("\x1b[0;") != std::string::npos, c.colours);
        EXPECT_EQ(got.find('\x1b') != std::string::npos, c.colours);
        std::string plain;
        for (size_t i = 0; i < got.size(); ++i) {
            if (got[i] == '\x1b') {
                i = got.find('m', i);
                continue;
            }
            if (got[i] != '\r') plain += got[i];
        }
        const std::vector<std::string> lines = lines_of(plain);
        EXPECT_EQ(lines.size(), 30u);
        size_t widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, characters(line));
        EXPECT_LE(widest, 100u);
        EXPECT_GT(widest, 90u);
    }
}

}  // namespace
