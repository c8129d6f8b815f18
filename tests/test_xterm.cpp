// The calculator in a real xterm, as a user opens it (its own terminal type
// "xterm", 80 x 24), on an X display of the test's own. A second session
// measures every text of the high-contrast scheme at 4.5:1 or more, the
// help reader's included. One session covers:
// every text drawn against its own background in the PC's colours, as
// readable as the PC had it (measured from the pixels of screenshots);
// texts with the blink bit drawn in every one of several frames, focused,
// and unfocused after a round trip through F1 help; Alt-M and Alt-X typed
// on the X keyboard; the terminal's modes as they were once it ends.
// Two more draw F7's chart: readable in the PC's colours, and with its
// parts told apart by their shading alone under NO_COLOR.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/colours.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/vt_screen.h"
#include "support/wait_limit.h"
#include "support/x_display.h"

namespace {

constexpr int COLS = 80, ROWS = 24;
constexpr int FRAMES = 6, FRAME_GAP_MS = 200;   // longer than xterm's blink cycle together
// How far a pixel may be from the PC's colour it stands for (the sum over
// red, green and blue): the 256-colour palette's nearest is within this.
constexpr int COLOUR_TOLERANCE = 24;
constexpr double READABLE = 3.0;

// The private modes whose state the shell in the xterm reports before and
// after the program, each answered as CSI ? mode ; value $ y.
const std::vector<std::string> MODES = {"7", "12", "25", "1000", "1002", "1003", "1006", "1036"};

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return d;
}

uint32_t nearest_pc_colour(uint32_t rgb) {
    uint32_t best = pc_rgb(0);
    for (int pc = 1; pc < 16; ++pc)
        if (distance(pc_rgb(pc), rgb) < distance(best, rgb)) best = pc_rgb(pc);
    return best;
}

// A cell's pixels: its background (the commonest colour), its text (the
// commonest of the others) and how many pixels are not background.
struct Paint {
    uint32_t bg = 0, fg = 0;
    int text_pixels = 0;
};

// Where a text stands on the terminal (1-based), col 0 when it is not there.
struct Place {
    int col = 0, row = 0;
};

Place find_text(const VtScreen& vt, const std::string& text) {
    for (int r = 1; r <= ROWS; ++r) {
        const std::string row = vt.row(r);
        const size_t at = row.find(text);
        if (at == std::string::npos) continue;
        int col = 1;
        for (size_t k = 0; k < at; ++k) col += (static_cast<unsigned char>(row[k]) & 0xC0) != 0x80;
        return {col, r};
    }
    return {};
}

// With AMORTA_SCREENSHOTS naming a directory, the image is kept there as
// name.ppm for a person to look at.
void keep(const Image& image, const std::string& name) {
    const char* dir = std::getenv("AMORTA_SCREENSHOTS");
    if (!dir || !*dir) return;
    std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    for (const uint32_t p : image.pixels) out << char(p >> 16) << char(p >> 8) << char(p);
}

std::string hex(uint32_t rgb) {
    std::ostringstream s;
    s << std::hex << rgb;
    return s.str();
}

class Xterm : public ::testing::Test {
public:
    XDisplay x;
    TempDir dir;

    void SetUp() override {
        if (!x.why_not().empty()) GTEST_SKIP() << x.why_not();
    }

    // The calculator started in an xterm, with more of its environment.
    void start_session(const std::vector<std::string>& environment = {}) {
        std::string queries;
        size_t answer_length = 0;
        for (const std::string& m : MODES) {
            queries += "\\033[?" + m + "$p";
            answer_length += m.size() + 7;
        }
        const std::string modes = "modes() {\n  stty raw -echo\n  printf '" + queries + "'\n  head -c " +
                                  std::to_string(answer_length) + " > \"$1.part\"\n  stty sane\n  mv \"$1.part\" \"$1\"\n}\n";
        write_script(dir.file("run"), "#!/bin/sh\n" + modes + "modes '" + dir.file("before") + "'\n'" + AMORTA_EXE +
                                          "'\necho $? > '" + dir.file("status") + "'\nmodes '" + dir.file("after") +
                                          "'\nsleep 60\n");
        XtermOptions o;
        o.command = {dir.file("run")};
        o.cols = COLS;
        o.rows = ROWS;
        // The terminal as xterm sets it up for its programs: no COLORTERM.
        o.environment = {"LC_ALL=C.UTF-8", "COLORTERM", "NO_COLOR"};
        o.environment.insert(o.environment.end(), environment.begin(), environment.end());
        const std::string failed = x.start_xterm(o);
        ASSERT_EQ(failed, "");
        ASSERT_TRUE(wait_until([&] { return file_exists(dir.file("before")); })) << "the shell's modes never came";
    }

    VtScreen screen() const {
        VtScreen vt(COLS, ROWS);
        vt.feed(x.received());
        return vt;
    }

    // Waits until text shows (in what the xterm received) and the window
    // stops changing; the screenshot then.
    Image shown(const std::string& text) {
        EXPECT_TRUE(wait_until([&] { return find_text(screen(), text).col > 0; }))
            << "\"" << text << "\" never came; the screen:\n" << screen().text();
        Image last = x.screenshot();
        EXPECT_TRUE(wait_until([&] {
            Image now = x.screenshot();
            const bool same = now == last;
            last = std::move(now);
            return same;
        })) << "the window never stopped changing after \"" << text << "\"";
        return last;
    }

    void key(const std::string& name) { ASSERT_TRUE(x.xdotool({"key", "--delay", "30", name})); }
    void type(const std::string& text) { ASSERT_TRUE(x.xdotool({"type", "--delay", "30", text})); }

    Paint paint(const Image& image, int col, int row) const {
        std::map<uint32_t, int> counts;
        const int w = x.cell_width(), h = x.cell_height();
        for (int y = (row - 1) * h; y < row * h; ++y)
            for (int px = (col - 1) * w; px < col * w; ++px) ++counts[image.at(px, y)];
        Paint p;
        int bg_count = 0, fg_count = 0;
        for (const auto& [colour, n] : counts)
            if (n > bg_count) bg_count = n, p.bg = colour;
        for (const auto& [colour, n] : counts)
            if (colour != p.bg && n > fg_count) fg_count = n, p.fg = colour;
        p.text_pixels = w * h - bg_count;
        return p;
    }

    // Every cell that shows something, the cursor's aside: its colours are
    // the PC's, and it is as readable as the PC's colours made it, at
    // least 3:1 where they had that. What is wrong, "" when nothing is.
    std::string unreadable(const Image& image) const {
        if (image.width < x.width() || image.height < x.height()) return "no screenshot";
        const VtScreen vt = screen();
        std::string wrong;
        int faults = 0, drawn = 0;
        for (int row = 1; row <= ROWS; ++row) {
            for (int col = 1; col <= COLS; ++col) {
                if (vt.cursor_visible() && col == vt.col() && row == vt.line()) continue;
                const Paint p = paint(image, col, row);
                if (p.text_pixels == 0) continue;
                ++drawn;
                const uint32_t pc_bg = nearest_pc_colour(p.bg), pc_fg = nearest_pc_colour(p.fg);
                const double pc = contrast_ratio(pc_fg, pc_bg), measured = contrast_ratio(p.fg, p.bg);
                const bool exact = distance(pc_bg, p.bg) <= COLOUR_TOLERANCE && distance(pc_fg, p.fg) <= COLOUR_TOLERANCE;
                if (exact && measured >= std::min(READABLE, pc) - 0.05) continue;
                if (++faults <= 8)
                    wrong += "cell " + std::to_string(col) + "," + std::to_string(row) + ": #" + hex(p.fg) + " on #" +
                             hex(p.bg) + " (" + std::to_string(measured).substr(0, 4) + ":1, the PC's " +
                             std::to_string(pc).substr(0, 4) + ":1)\n";
            }
        }
        if (drawn < COLS * ROWS / 4) wrong += "only " + std::to_string(drawn) + " cells show anything\n";
        return faults ? wrong + std::to_string(faults) + " cells in all\n" : wrong;
    }

    // The text is on the screen in each of several frames: every character
    // of it has its pixels in every frame.
    void drawn_in_every_frame(const std::string& text) {
        shown(text);
        const Place at = find_text(screen(), text);
        ASSERT_GT(at.col, 0);
        int frames_with_text = 0;
        for (int frame = 0; frame < FRAMES; ++frame) {
            const Image image = x.screenshot();
            ASSERT_GE(image.width, x.width()) << "no screenshot";
            bool all = true;
            for (size_t i = 0; i < text.size(); ++i)
                if (text[i] != ' ' && paint(image, at.col + static_cast<int>(i), at.row).text_pixels == 0) all = false;
            frames_with_text += all;
            sleep_ms(FRAME_GAP_MS);
        }
        EXPECT_EQ(frames_with_text, FRAMES) << "\"" << text << "\" drawn in " << frames_with_text << " frames of " << FRAMES;
    }

    // The calculator window's top-left corner.
    Place window_corner() const { return find_text(screen(), "\xe2\x95\x94"); }

    // Every cell that shows something, the cursor's aside, stands at least
    // 4.5:1 against its background as measured; what is wrong, "" when
    // nothing is.
    std::string below_high_contrast(const Image& image) const {
        if (image.width < x.width() || image.height < x.height()) return "no screenshot";
        const VtScreen vt = screen();
        std::string wrong;
        int faults = 0, drawn = 0;
        for (int row = 1; row <= ROWS; ++row)
            for (int col = 1; col <= COLS; ++col) {
                if (vt.cursor_visible() && col == vt.col() && row == vt.line()) continue;
                const Paint p = paint(image, col, row);
                if (p.text_pixels == 0) continue;
                ++drawn;
                const double measured = contrast_ratio(p.fg, p.bg);
                if (measured >= 4.5) continue;
                if (++faults <= 8)
                    wrong += "cell " + std::to_string(col) + "," + std::to_string(row) + ": #" + hex(p.fg) + " on #" +
                             hex(p.bg) + " (" + std::to_string(measured).substr(0, 4) + ":1)\n";
            }
        if (drawn < COLS * ROWS / 4) wrong += "only " + std::to_string(drawn) + " cells show anything\n";
        return faults ? wrong + std::to_string(faults) + " cells in all\n" : wrong;
    }

    // The text is drawn dark on light (reverse video) or, with focus false,
    // light on dark: measured on its first letter.
    void lit_as(const Image& image, const std::string& text, bool focus) const {
        const Place at = find_text(screen(), text);
        ASSERT_GT(at.col, 0) << text;
        int col = at.col;
        while (col < at.col + static_cast<int>(text.size()) && paint(image, col, at.row).text_pixels == 0) ++col;
        const Paint p = paint(image, col, at.row);
        EXPECT_EQ(contrast_ratio(p.bg, 0) > contrast_ratio(p.fg, 0), focus)
            << "\"" << text << "\": #" << hex(p.fg) << " on #" << hex(p.bg);
    }
};

// The share of a cell's pixels that are not its background's colour, in
// the cell that shows text on the screen.
double lit_share(const XDisplay& x, const Image& image, const VtScreen& vt, const std::string& text) {
    const Place at = find_text(vt, text);
    if (at.col == 0) return -1;
    const int w = x.cell_width(), h = x.cell_height();
    const uint32_t background = image.at((at.col - 1) * w, (at.row - 1) * h - 1);  // the row above: black
    int lit = 0;
    for (int y = (at.row - 1) * h; y < at.row * h; ++y)
        for (int px = (at.col - 1) * w; px < at.col * w; ++px) lit += image.at(px, y) != background;
    return static_cast<double>(lit) / (w * h);
}

// F7 after a compute of 100,000.00 at 8.25 % over 360 months.
void compute_and_chart(Xterm& t);
// From the first field: F2 on 10,000.00 over 12 months at 12 %.
void compute_a_year_at_12(Xterm& t);
// From the first field after a compute: the same amount over 6 months at
// 6 % (the payment emptied), computed: 1,695.95 a month.
void compute_half_a_year_at_6(Xterm& t);

TEST_F(Xterm, ColoursBlinkAltKeysAndModes) {
    ASSERT_NO_FATAL_FAILURE(start_session());
    EXPECT_EQ(unreadable(shown("Enter All But One Value")), "") << "the entry screen";
    key("F2");
    drawn_in_every_frame("DATA IN ERROR");
    EXPECT_EQ(unreadable(shown("DATA IN ERROR")), "") << "DATA IN ERROR";

    compute_a_year_at_12(*this);
    EXPECT_EQ(unreadable(shown("10,661.86")), "") << "the results";

    key("F8");
    drawn_in_every_frame("Print Format Desired...?");
    EXPECT_EQ(unreadable(shown("Print Format Desired...?")), "") << "the print menu";
    type("A");
    EXPECT_EQ(unreadable(shown("Enter Print Data")), "") << "the print dialog";
    key("F2");   // to the printer port the dialog names
    drawn_in_every_frame("Ready to Print?");
    EXPECT_EQ(unreadable(shown("Ready to Print?")), "") << "Ready to Print?";
    type("N");
    EXPECT_EQ(unreadable(shown("Print Cancelled")), "") << "Print Cancelled";
    key("Return");

    key("F8");
    shown("Print Format Desired...?");
    type("A");
    shown("Enter Print Data");
    for (int k = 0; k < 4; ++k) key("Tab");
    key("ctrl+y");
    type("SCREEN");
    key("F2");
    drawn_in_every_frame("Hit <Enter> to Continue...");
    EXPECT_GT(find_text(screen(), "LOAN AMORTIZATION").col, 0) << "the report's heading";
    EXPECT_EQ(unreadable(shown("Hit <Enter> to Continue...")), "") << "the report";
    key("Return");

    key("F1");
    // The help opens at the field's topic; its last link leads to the index.
    shown("LOAN AMOUNT / STARTING AMOUNT");
    key("shift+Tab");
    key("Return");
    EXPECT_EQ(unreadable(shown("LOAN AND SAVINGS CALCULATOR")), "") << "the help";
    key("Escape");
    shown("10,661.86");
    // Back from the help reader, in an xterm without the focus.
    key("F8");
    shown("Print Format Desired...?");
    ASSERT_TRUE(x.focus(false));
    drawn_in_every_frame("Print Format Desired...?");
    ASSERT_TRUE(x.focus(true));
    key("Escape");
    shown("10,661.86");

    // Alt-M moves the window (three columns left), Esc ends the move.
    const Place corner = window_corner();
    key("alt+m");
    for (int k = 0; k < 3; ++k) key("Left");
    key("Escape");
    EXPECT_TRUE(wait_until([&] {
        const Place now = window_corner();
        return now.col == corner.col - 3 && now.row == corner.row;
    })) << "the window did not move; the screen:\n" << screen().text();
    key("alt+x");
    ASSERT_TRUE(wait_until([&] { return file_exists(dir.file("after")); })) << "Alt-X did not end the calculator";
    EXPECT_EQ(read_file(dir.file("status")), "0\n");
    EXPECT_EQ(read_file(dir.file("after")), read_file(dir.file("before"))) << "the terminal's modes changed";
}

// The plan dialog (F6) in the xterm: every text of it readable, the
// refusal on its message row too, and the whole of it in view at 80 x 24.
TEST_F(Xterm, PlanDialogIsReadableAndInView) {
    ASSERT_NO_FATAL_FAILURE(start_session());
    shown("Enter All But One Value");
    type("100000.00");
    key("Tab");
    key("Tab");
    key("Tab");
    type("360");
    type("8.25");
    key("F6");
    const Image dialog = shown("Plan of the Loan");
    EXPECT_EQ(unreadable(dialog), "") << "the plan dialog";
    const VtScreen vt = screen();
    EXPECT_EQ(find_text(vt, "Accept: F2").row, 20);
    EXPECT_EQ(find_text(vt, "\xe2\x95\x9a\xe2\x95\x90").row, 21) << vt.text();
    type("100.00");
    key("Tab");
    type("400");
    key("Tab");
    const Image refused = shown("Period 400 is beyond the loan's 360 payments");
    EXPECT_EQ(unreadable(refused), "") << "the refusal";
    keep(dialog, "plan_dialog");
    keep(refused, "plan_refused");
    key("Escape");
    shown("Enter All But One Value");
    key("alt+x");
    ASSERT_TRUE(wait_until([&] { return file_exists(dir.file("after")); })) << "Alt-X did not end the calculator";
    EXPECT_EQ(read_file(dir.file("status")), "0\n");
}

// The same calculator in the high-contrast scheme (AMORTA_COLOURS=high, which
// the help reader it runs reads too).
TEST_F(Xterm, HighContrastEveryTextAtLeastFourAndAHalfToOne) {
    ASSERT_NO_FATAL_FAILURE(start_session({"AMORTA_COLOURS=high"}));
    EXPECT_EQ(below_high_contrast(shown("Enter All But One Value")), "") << "the entry screen";
    key("F2");
    EXPECT_EQ(below_high_contrast(shown("DATA IN ERROR")), "") << "DATA IN ERROR";
    compute_a_year_at_12(*this);
    EXPECT_EQ(below_high_contrast(shown("10,661.86")), "") << "the results";

    key("F8");
    Image menu = shown("Print Format Desired...?");
    EXPECT_EQ(below_high_contrast(menu), "") << "the print menu";
    lit_as(menu, "Amortization Schedule", true);   // the choice with the focus
    lit_as(menu, "Summary Only", false);
    type("A");
    EXPECT_EQ(below_high_contrast(shown("Enter Print Data")), "") << "the print dialog";
    for (int k = 0; k < 4; ++k) key("Tab");
    key("ctrl+y");
    type("SCREEN");
    key("F2");
    EXPECT_EQ(below_high_contrast(shown("Hit <Enter> to Continue...")), "") << "the report";
    key("Escape");
    shown("10,661.86");

    key("F1");
    // The help opens at the field's topic; its last link leads to the index.
    shown("LOAN AMOUNT / STARTING AMOUNT");
    key("shift+Tab");
    key("Return");
    const Image help = shown("LOAN AND SAVINGS CALCULATOR");
    EXPECT_EQ(below_high_contrast(help), "") << "the help";
    key("slash");
    type("payment");
    key("Return");
    EXPECT_EQ(below_high_contrast(shown("Loan and Savings Calculator - Help")), "") << "a word found in the help";
    key("Escape");
    shown("10,661.86");

    key("alt+m");
    EXPECT_EQ(below_high_contrast(shown("Move: arrows, Enter or Esc ends")), "") << "the window held for moving";
    key("Return");
    key("alt+x");
    ASSERT_TRUE(wait_until([&] { return file_exists(dir.file("after")); })) << "Alt-X did not end the calculator";
    EXPECT_EQ(read_file(dir.file("status")), "0\n");
}

// The windows over the calculator in the high-contrast scheme: the plan
// dialog and its refusal, the held mark, the comparison window with its
// differences below and above zero; every text at 4.5:1 or more.
TEST_F(Xterm, HighContrastInThePlanAndTheComparison) {
    ASSERT_NO_FATAL_FAILURE(start_session({"AMORTA_COLOURS=high"}));
    shown("Enter All But One Value");
    compute_a_year_at_12(*this);
    shown("10,661.86");
    key("F6");
    EXPECT_EQ(below_high_contrast(shown("Plan of the Loan")), "") << "the plan dialog";
    type("100.00");
    key("Tab");
    type("400");
    key("Tab");
    EXPECT_EQ(below_high_contrast(shown("Period 400 is beyond the loan's 12 payments")), "") << "the refusal";
    key("Escape");
    shown("10,661.86");
    key("F9");
    EXPECT_EQ(below_high_contrast(shown("A held: F9 compares")), "") << "the held mark";
    compute_half_a_year_at_6(*this);
    key("F9");
    EXPECT_EQ(below_high_contrast(shown("Compare Loans")), "") << "the compare window";
    key("Escape");
    key("alt+x");
    ASSERT_TRUE(wait_until([&] { return file_exists(dir.file("after")); })) << "Alt-X did not end the calculator";
}

// F9's comparison window at xterm's 80 x 24: in view whole, every text
// readable, a difference below zero in another colour than one above, and
// the refinance's line.
TEST_F(Xterm, CompareWindowInViewAndReadable) {
    ASSERT_NO_FATAL_FAILURE(start_session());
    shown("Enter All But One Value");
    compute_a_year_at_12(*this);
    shown("10,661.86");
    key("F9");
    EXPECT_EQ(unreadable(shown("A held: F9 compares")), "") << "the held mark";
    EXPECT_EQ(find_text(screen(), "A held: F9 compares").row, 23);
    compute_half_a_year_at_6(*this);
    key("F9");
    const Image window = shown("Compare Loans");
    keep(window, "compare_window");
    EXPECT_EQ(unreadable(window), "") << "the compare window";
    const Place top = find_text(screen(), "Compare Loans"), buttons = find_text(screen(), "Close: Esc");
    EXPECT_GE(top.row, 1);
    EXPECT_GT(buttons.row, top.row);
    EXPECT_LT(buttons.row, ROWS);  // the bottom edge below it is in view too
    const Place below = find_text(screen(), "-486.13"), above = find_text(screen(), "807.46");
    ASSERT_GT(below.col, 0);
    ASSERT_GT(above.col, 0);
    const Paint negative = paint(window, below.col + 1, below.row), positive = paint(window, above.col, above.row);
    EXPECT_EQ(nearest_pc_colour(negative.bg), nearest_pc_colour(positive.bg));
    EXPECT_NE(nearest_pc_colour(negative.fg), nearest_pc_colour(positive.fg)) << "#" << hex(negative.fg);
    type("6");
    key("Tab");
    type("50.00");
    key("Tab");
    type("U");
    key("F2");
    const Image refinanced = shown("Break-even period 3; saving over the rest of A 41.23");
    keep(refinanced, "compare_refinanced");
    EXPECT_EQ(unreadable(refinanced), "") << "the refinance";
    key("Escape");
    shown("1,695.95");
    key("Escape");
    ASSERT_TRUE(wait_until([&] { return file_exists(dir.file("after")); })) << "Esc did not end the calculator";
    EXPECT_EQ(read_file(dir.file("status")), "0\n");
}

}  // namespace

namespace {

void compute_a_year_at_12(Xterm& t) {
    t.type("10000.00");
    t.key("Tab");
    t.key("Tab");
    t.key("Tab");
    t.type("12");
    t.key("Tab");
    t.type("12.00");
    t.key("F2");
}

void compute_half_a_year_at_6(Xterm& t) {
    t.key("Tab");
    t.key("ctrl+y");
    t.key("Tab");
    t.key("Tab");
    t.key("ctrl+y");
    t.type("6");
    t.key("Tab");
    t.key("ctrl+y");
    t.type("6.00");
    t.key("F2");
    t.shown("1,695.95");
}

void compute_and_chart(Xterm& t) {
    t.shown("Enter All But One Value");
    t.type("100000.00");
    t.key("Tab");
    t.key("Tab");
    t.key("Tab");
    t.type("360");
    t.type("8.25");
    t.key("F2");
    t.shown("270,451.76");
    t.key("F7");
}

// The chart in the PC's colours: every text and figure as readable as the
// PC had it; Esc gives the calculator back.
TEST_F(Xterm, ChartReadableInThePcsColours) {
    ASSERT_NO_FATAL_FAILURE(start_session());
    compute_and_chart(*this);
    const Image chart = shown("Paid off");
    keep(chart, "chart");
    EXPECT_EQ(unreadable(chart), "") << "the chart";
    EXPECT_GT(find_text(screen(), "Loan 100,000.00 at 8.25% | 360 payments").col, 0) << screen().text();
    key("Escape");
    shown("270,451.76");
    EXPECT_EQ(find_text(screen(), "Paid off").col, 0);
}

// The chart in the high-contrast scheme: every text at 4.5:1 or more.
TEST_F(Xterm, ChartInHighContrast) {
    ASSERT_NO_FATAL_FAILURE(start_session({"AMORTA_COLOURS=high"}));
    compute_and_chart(*this);
    const Image chart = shown("Paid off");
    keep(chart, "chart_high_contrast");
    EXPECT_EQ(below_high_contrast(chart), "") << "the chart";
}

// Under NO_COLOR the legend's full block and dark shade, as the plots draw
// the principal and the interest, still differ: by how much of the cell
// they light.
TEST_F(Xterm, ChartPartsApartWithoutColours) {
    ASSERT_NO_FATAL_FAILURE(start_session({"NO_COLOR=1"}));
    compute_and_chart(*this);
    const Image chart = shown("Paid off");
    keep(chart, "chart_no_color");
    const VtScreen vt = screen();
    const double full = lit_share(x, chart, vt, "\u2588 Principal"), dark = lit_share(x, chart, vt, "\u2593 Interest");
    ASSERT_GE(full, 0) << vt.text();
    ASSERT_GE(dark, 0) << vt.text();
    EXPECT_GT(full, 0.9);
    EXPECT_LT(dark, full - 0.15);
    EXPECT_GT(dark, 0.3);
}

}  // namespace
