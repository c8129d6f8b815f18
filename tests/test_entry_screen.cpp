#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "calc/screen/help_key.h"
#include "calc/screen/key_reader.h"
#include "calc/print/print_path.h"
#include "calc/print/schedule_hooks.h"
#include "calc/shared/settings.h"
#include "calc/shared/state.h"
#include "calc/screen/type_field.h"
#include "support/calc_session.h"
#include "support/temp_dir.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/numtext.h"
#include "textwin/video.h"

namespace {

namespace fs = std::filesystem;

// The calculator window's lines as the screen shows them from column 23.
std::string window_at_23(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) out += std::string(22, ' ') + line + '\n';
    return out;
}

const char* const FRAME_TOP = "╔═════════════════════════════════╗";
const char* const LINE = "║─────────────────────────────────║";
const char* const FRAME_BOTTOM = "╚═════════════════════════════════╝";
const char* const LEGEND1 = "║  [Compute: F2]    [Exit: Esc ]  ║";
const char* const LEGEND2 = "║  [ Print: F8 ]    [Reset: F10]  ║";
const char* const EMPTY = "║                                 ║";
const char* const NOTICE1 = "║  A loan and savings calculator  ║";
const char* const NOTICE2 = "║   Free to use, copy and share   ║";
const char* const NOTICE3 = "║        Press F1 for help        ║";

const std::string LOAN_START = window_at_23({
    FRAME_TOP,
    "║   Velmora Loan Calculator 2.1   ║",
    LEGEND1,
    LINE,
    "║     Enter All But One Value     ║",
    LINE,
    "║     Loan Amount: ______________ ║",
    "║  Payment Amount: ______________ ║",
    "║ (Escrow Amount):            .00 ║",
    "║ Number Payments:            ___ ║",
    "║ Annual Int Rate:        _______ ║",
    "║  # Periods/Year:             12 ║",
    "║ Periods Desired:     1 Thru 999 ║",
    "║   Type Interest:              S ║",
    "║    (S=Stndard, 7=Rule of 78's)  ║",
    LINE, NOTICE1, NOTICE2, NOTICE3, LINE, EMPTY, EMPTY,
    FRAME_BOTTOM,
});

// 100,000.00 over 360 payments at 8.25 %: the payment is worked out, and the
// range 1 to 999 is cut to the 360 payments.
const std::string LOAN_COMPUTED = window_at_23({
    FRAME_TOP,
    "║   Velmora Loan Calculator 2.1   ║",
    LEGEND1,
    LINE,
    LEGEND2,
    LINE,
    "║     Loan Amount:     100,000.00 ║",
    "║  Payment Amount:         751.27 ║",
    "║ (Escrow Amount):            .00 ║",
    "║ Number Payments:            360 ║",
    "║ Annual Int Rate:         8.2500 ║",
    "║  # Periods/Year:             12 ║",
    "║ Periods Desired:     1 Thru 360 ║",
    "║   Type Interest:              S ║",
    "║    (S=Stndard, 7=Rule of 78's)  ║",
    LINE,
    "║   Int in Period:     170,451.76 ║",
    "║  Prin in Period:     100,000.00 ║",
    "║  Period Balance:            .00 ║",
    LINE,
    "║    Last Payment:         745.83 ║",
    "║  Total Payments:     270,451.76 ║",
    FRAME_BOTTOM,
});

const std::string SAVINGS_START = window_at_23({
    FRAME_TOP,
    "║  Velmora Savings Calculator 2.1 ║",
    LEGEND1,
    LINE,
    "║        Enter Savings Data       ║",
    LINE,
    "║    Starting Amt: ______________ ║",
    "║  Payment Amount: ______________ ║",
    "║    (Maint Fees):            .00 ║",
    "║ Number Payments:            ___ ║",
    "║ Annual Int Rate:        _______ ║",
    "║  # Periods/Year:             12 ║",
    "║ Periods Desired:     1 Thru 999 ║",
    "║    Type Payment:              E ║",
    "║   (B=Begin Term,  E=End Term)   ║",
    LINE, NOTICE1, NOTICE2, NOTICE3, LINE, EMPTY, EMPTY,
    FRAME_BOTTOM,
});

const std::string SAVINGS_COMPUTED = window_at_23({
    FRAME_TOP,
    "║  Velmora Savings Calculator 2.1 ║",
    LEGEND1,
    LINE,
    LEGEND2,
    LINE,
    "║    Starting Amt:       1,000.00 ║",
    "║  Payment Amount:         100.00 ║",
    "║    (Maint Fees):            .00 ║",
    "║ Number Payments:             12 ║",
    "║ Annual Int Rate:         6.0000 ║",
    "║  # Periods/Year:             12 ║",
    "║ Periods Desired:     1 Thru  12 ║",
    "║    Type Payment:              E ║",
    "║   (B=Begin Term,  E=End Term)   ║",
    LINE,
    "║   Int in Period:          95.23 ║",
    "║ Pymts in Period:       1,200.00 ║",
    "║  Period Balance:       2,295.23 ║",
    LINE,
    "║   Present Value:       2,161.89 ║",
    "║    Future Value:       2,295.23 ║",
    FRAME_BOTTOM,
});

// Absolute screen places of the window's inner cells (the window's frame
// starts at column 23, row 1).
int col_of(int inner_col) { return 23 + inner_col; }
int row_of(int inner_row) { return 1 + inner_row; }

// One row of the window's inner area as the screen showed it, from its
// column 1, trailing blanks dropped.
std::string inner_row(const Seen& seen, int row) {
    std::size_t at = 0;
    for (int r = 1; r < row_of(row); ++r) at = seen.screen.find('\n', at) + 1;
    std::string line = seen.screen.substr(at, seen.screen.find('\n', at) - at);
    // 22 blanks and the frame's 3-byte character come before the inner area.
    line = line.substr(25, line.size() - 25 - 3);
    return line.erase(line.find_last_not_of(' ') + 1);
}

const Step LOAN_100000 = type("100000.00\t\t\t360" "8.25");
const Step LOAN_10000 = type("10000.00\t\t\t12 12.00");

class EntryScreenTest : public CalcScreenTest {};

TEST_F(EntryScreenTest, LoanScreenBeforeAndAfterACompute) {
    const std::vector<Seen> seen = run('L', {LOAN_100000, press(KEY_F2)});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].screen, LOAN_START);
    EXPECT_EQ(seen[2].screen, LOAN_COMPUTED);
    // Editing starts again at the loan amount.
    EXPECT_EQ(seen[2].col, col_of(19));
    EXPECT_EQ(seen[2].row, row_of(6));
    // The calculator window is gone and the screen under it is back.
    EXPECT_EQ(screen_dump(), "\n");
}

TEST_F(EntryScreenTest, SavingsScreenBeforeAndAfterACompute) {
    const std::vector<Seen> seen = run('A', {type("1000.00\t100.00\t\t12\t6.00"), press(KEY_F2)});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].screen, SAVINGS_START);
    EXPECT_EQ(seen[2].screen, SAVINGS_COMPUTED);
}

TEST_F(EntryScreenTest, ColoursOfTheScreen) {
    run('L', {[] {
        EXPECT_EQ(attr(col_of(5), row_of(1)), clrtab[CLR_DLG_TITLE]);
        EXPECT_EQ(attr(col_of(10), row_of(4)), clrtab[CLR_DLG_ACCENT]);   // the prompt
        EXPECT_EQ(attr(col_of(3), row_of(6)), clrtab[CLR_DLG_ACCENT]);    // a label
        EXPECT_EQ(attr(col_of(20), row_of(6)), clrtab[CLR_FIELD_EDIT]);   // the field being edited
        EXPECT_EQ(attr(col_of(20), row_of(7)), clrtab[CLR_DLG_TEXT]);     // another field
        EXPECT_EQ(attr(col_of(1), row_of(3)), clrtab[CLR_DLG_FRAME]);     // a line
        EXPECT_EQ(attr(col_of(5), row_of(17)), clrtab[CLR_DLG_TEXT]);     // the notice
    }});
}

TEST_F(EntryScreenTest, EmptiedPeriodsPerYearComesBackAsTwelve) {
    const std::vector<Seen> seen = run('L', {LOAN_10000, type("\t\x19"), press(KEY_F2)});
    EXPECT_EQ(inner_row(seen[2], 11), "  # Periods/Year:");  // the emptied field
    EXPECT_EQ(inner_row(seen[3], 11), "  # Periods/Year:             12");
    EXPECT_EQ(inner_row(seen[3], 7), "  Payment Amount:         888.49");
}

TEST_F(EntryScreenTest, FromAboveThruMakesBothFrom) {
    const std::vector<Seen> seen = run('L', {LOAN_100000, type("\t\t\x19" "50\t\x19" "10"), press(KEY_F2)});
    EXPECT_EQ(inner_row(seen.back(), 12), " Periods Desired:    50 Thru  50");
    EXPECT_EQ(inner_row(seen.back(), 18), "  Period Balance:      96,210.28");
}

TEST_F(EntryScreenTest, TypeFieldTakesOnlyTheModesLetters) {
    const std::vector<Seen> seen = run('L', {LOAN_10000, press(KEY_CTRL_PGDN), type("x\t"), press(KEY_F2),
                                             type("7"), press(KEY_F2), press(KEY_CTRL_PGDN), type("b"),
                                             press(KEY_ESC)});
    // 'x' becomes X, is refused, and Tab leaves the cursor where it was.
    EXPECT_EQ(inner_row(seen[3], 13), "   Type Interest:              X");
    EXPECT_EQ(seen[3].col, col_of(32));
    EXPECT_EQ(seen[3].row, row_of(13));
    // F2 is dropped while the field holds X: nothing is computed.
    EXPECT_EQ(inner_row(seen[4], 4), "     Enter All But One Value");
    EXPECT_EQ(seen[4].col, col_of(32));
    // 7 (Rule of 78's) is taken and the compute runs.
    EXPECT_EQ(inner_row(seen[6], 20), "    Last Payment:         888.47");
    // Esc is always taken: the calculator ends though the field holds B.
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_EQ(screen_dump(), "\n");
}

TEST_F(EntryScreenTest, SavingsTypeFieldTakesBeginAndEnd) {
    const std::vector<Seen> seen = run('A', {press(KEY_CTRL_PGDN), type("s\t"), type("b")});
    EXPECT_EQ(inner_row(seen[2], 13), "    Type Payment:              S");
    EXPECT_EQ(seen[2].col, col_of(32));  // S is no savings letter
    EXPECT_EQ(inner_row(seen[3], 13), "    Type Payment:              B");
    EXPECT_EQ(seen[3].col, col_of(19));  // B is: the field is left, the form wraps to its first field
}

struct PrintRecorder {
    static inline int begun = 0;
    static bool begin(CalcState&) {
        ++begun;
        return false;  // the set-up cancelled
    }
    static bool row(const ScheduleRow&, const LoanResults&) { return true; }
};

TEST_F(EntryScreenTest, PrintKeyAsksTheFormatAndEscStillComputes) {
    const ScheduleHooks saved = schedule_hooks;
    schedule_hooks.begin_print = PrintRecorder::begin;
    schedule_hooks.print_row = PrintRecorder::row;
    PrintRecorder::begun = 0;
    const std::vector<Seen> seen = run('L', {LOAN_10000, press(KEY_F8), press(KEY_ESC), press(KEY_F10),
                                             LOAN_10000, press(KEY_F8), type("a")});
    schedule_hooks = saved;
    EXPECT_NE(seen[2].screen.find("Print Format Desired...?"), std::string::npos);
    EXPECT_NE(seen[2].screen.find("Amortization Schedule"), std::string::npos);
    EXPECT_NE(seen[2].screen.find("Summary Only"), std::string::npos);
    // Esc in the menu: the results are shown and no report is begun.
    EXPECT_EQ(inner_row(seen[3], 21), "  Total Payments:      10,661.86");
    EXPECT_EQ(seen[3].screen.find("Print Format"), std::string::npos);
    // A: the amortization report is begun; cancelled, the results still show.
    EXPECT_EQ(PrintRecorder::begun, 1);
    EXPECT_EQ(inner_row(seen[7], 21), "  Total Payments:      10,661.86");
}

// What a run leaves behind (the print destination typed into the dialog,
// the dialog's place in its fields, the pick menu's choice) is gone once
// the program's parts start over: the calculator run again shows what it
// showed the first time, screen and cursor alike.
TEST_F(EntryScreenTest, StartedOverARunSeesWhatTheFirstSaw) {
    const auto session = [this] {
        install_print_path(check_type_field);
        // The page length the program starts with, from its settings.
        format_into(calc_state.lines_per_page_text, installed_settings.lines_per_page, COUNT_WIDTH, FMT_BLANK_ZEROS);
        const Step to_screen = [] {
            headless_push_keys("\t\t\t\t");
            headless_push_key(KEY_CTRL_Y);
            headless_push_keys("SCREEN");
            headless_push_key(KEY_F2);
        };
        return run('L', {LOAN_10000, press(KEY_F8), press(KEY_RIGHT), press(KEY_ENTER), to_screen,
                         press(KEY_ENTER)});
    };
    const std::vector<Seen> first = session();
    ASSERT_EQ(first.size(), 7u);
    EXPECT_NE(first[4].screen.find("Enter Print Data"), std::string::npos);
    EXPECT_NE(first[5].screen.find("LOAN SUMMARY"), std::string::npos);
    TearDown();
    SetUp();
    const std::vector<Seen> again = session();
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t k = 0; k < first.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(again[k].screen, first[k].screen);
        EXPECT_EQ(again[k].col, first[k].col);
        EXPECT_EQ(again[k].row, first[k].row);
    }
}

TEST_F(EntryScreenTest, LegendsBeforeAndAfterAComputeAndAfterReset) {
    const std::vector<Seen> seen = run('L', {LOAN_100000, press(KEY_F2), press(KEY_F10)});
    EXPECT_EQ(inner_row(seen[1], 4), "     Enter All But One Value");
    EXPECT_EQ(inner_row(seen[2], 4), "  [ Print: F8 ]    [Reset: F10]");
    EXPECT_EQ(seen[3].screen, LOAN_START);
}

TEST_F(EntryScreenTest, ClickOnResetActsLikeF10) {
    const std::vector<Seen> seen = run('L', {LOAN_100000, press(KEY_F2), press_at(col_of(25), row_of(4))});
    EXPECT_EQ(seen[2].screen, LOAN_COMPUTED);
    EXPECT_EQ(seen.back().screen, LOAN_START);
}

TEST_F(EntryScreenTest, ClickOnComputeActsLikeF2) {
    const std::vector<Seen> seen = run('L', {LOAN_100000, press_at(col_of(8), row_of(2))});
    EXPECT_EQ(seen.back().screen, LOAN_COMPUTED);
}

TEST_F(EntryScreenTest, ClickOnAFieldMovesTheCursorThere) {
    const std::vector<Seen> seen = run('L', {press_at(col_of(28), row_of(10)), type("12.00")});
    EXPECT_EQ(seen[1].col, col_of(26));
    EXPECT_EQ(seen[1].row, row_of(10));
    EXPECT_EQ(inner_row(seen[2], 10), " Annual Int Rate:        12.00__");
    EXPECT_EQ(inner_row(seen[2], 6), "     Loan Amount:            .00");  // passed through
}

TEST_F(EntryScreenTest, DataInErrorOnRowTwentyKeepsWhatWasTyped) {
    static uint8_t error_colour = 0;
    const std::vector<Seen> seen =
        run('L', {type("10000.00\t\t\t12 "), press(KEY_F2), [] { error_colour = attr(col_of(11), row_of(20)); },
                  press(KEY_F10), type("\t100.00\t150.00\t12 12.00"), press(KEY_F2)});
    EXPECT_EQ(inner_row(seen[2], 20), "          DATA IN ERROR");
    EXPECT_EQ(error_colour, clrtab[CLR_ERROR]);
    for (int row : {16, 17, 18, 21}) EXPECT_EQ(inner_row(seen[2], row), "") << row;
    EXPECT_EQ(inner_row(seen[2], 4), "     Enter All But One Value");  // no compute succeeded
    EXPECT_EQ(inner_row(seen[2], 7), "  Payment Amount:            .00");
    EXPECT_EQ(inner_row(seen[2], 10), " Annual Int Rate:          .0000");
    // An escrow above the payment, the loan amount to be worked out.
    EXPECT_EQ(inner_row(seen[6], 20), "          DATA IN ERROR");
    EXPECT_EQ(inner_row(seen[6], 6), "     Loan Amount:            .00");
    EXPECT_EQ(inner_row(seen[6], 7), "  Payment Amount:         100.00");
}

// 1,000.00 at 12 % with 300.00 a month and 12 payments typed: by hand,
// 10.00, 7.10, 4.17 and 1.21 interest, and 121.27 + 1.21 = 122.48 repays
// the loan in period 4. The screen writes the 4 payments back and cuts the
// range to them; F2 again shows the same.
TEST_F(EntryScreenTest, LargerPaymentWritesThePaymentsMadeBack) {
    const std::vector<Seen> seen = run('L', {type("1000.00\t300.00\t\t12 12.00"), press(KEY_F2), press(KEY_F2)});
    ASSERT_EQ(seen.size(), 4u);
    const char* const expected[][2] = {
        {"9", " Number Payments:              4"}, {"12", " Periods Desired:     1 Thru   4"},
        {"16", "   Int in Period:          22.48"}, {"17", "  Prin in Period:       1,000.00"},
        {"18", "  Period Balance:            .00"}, {"20", "    Last Payment:         122.48"},
        {"21", "  Total Payments:       1,022.48"},
    };
    for (const auto& [row, text] : expected) EXPECT_EQ(inner_row(seen[2], std::stoi(row)), text) << row;
    EXPECT_EQ(seen[3].screen, seen[2].screen);
}

// The busy texts are sent to the terminal while the compute runs, before
// the program waits for the next key.
TEST_F(EntryScreenTest, BusyTextsReachTheTerminal) {
    static std::vector<std::string> shown;
    shown.clear();
    headless_on_present([] {
        const std::string row = row_text(row_of(4));
        if (row.find("Computing") != std::string::npos && (shown.empty() || shown.back() != row))
            shown.push_back(row);
    });
    static uint8_t legend_colour = 0;
    run('L', {LOAN_100000, press(KEY_F2), [] { legend_colour = attr(col_of(10), row_of(4)); }});
    headless_on_present(nullptr);
    const char* const expected[] = {"Computing Unknowns...", "Computing Total Interest...",
                                    "Computing Current Period..."};
    ASSERT_EQ(shown.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NE(shown[k].find(expected[k]), std::string::npos) << shown[k];
    EXPECT_EQ(legend_colour, clrtab[CLR_BUTTON]);  // the legend took the row again
}

Step bytes(const std::string& sent) {
    return [sent] { headless_push_bytes(sent); };
}

// As the keys, and as a terminal that sends Alt through the meta bit in
// UTF-8 sends them (a multiplexer between): Alt-M as U+00ED, Alt-X as
// U+00F8, in the amount field the cursor starts in.
TEST_F(EntryScreenTest, AltMMovesTheWindowAndAltXLeaves) {
    const std::pair<const char*, std::vector<Step>> ways[] = {
        {"keys", {press(KEY_ALT_M), press(KEY_RIGHT), press(KEY_RIGHT), press(KEY_DOWN), press(KEY_ESC),
                  press(KEY_ALT_X)}},
        {"meta bit", {bytes("\xc3\xad"), press(KEY_RIGHT), press(KEY_RIGHT), press(KEY_DOWN), press(KEY_ESC),
                      bytes("\xc3\xb8")}},
    };
    for (const auto& [how, steps] : ways) {
        SCOPED_TRACE(how);
        const std::vector<Seen> seen = run('L', steps);
        ASSERT_EQ(seen.size(), 6u);  // Alt-X ended the calculator: no Esc was needed
        EXPECT_EQ(seen[5].screen.substr(0, 28), "\n" + std::string(24, ' ') + "╔");  // two right, one down
        EXPECT_EQ(screen_dump(), "\n");
    }
}

// A window held for moving: the frame's double lines single, the keys on
// its bottom edge.
std::string held(const std::string& window) {
    std::string out, line;
    for (std::size_t at = 0; at < window.size(); at = window.find('\n', at) + 1) {
        line = window.substr(at, window.find('\n', at) - at);
        if (line.find("╔") != std::string::npos) {
            line = line.substr(0, line.find("╔")) + "┌─────────────────────────────────┐";
        } else if (line.find("╚") != std::string::npos) {
            line = line.substr(0, line.find("╚")) + "└ Move: arrows, Enter or Esc ends ┘";
        } else {
            for (std::size_t p; (p = line.find("║")) != std::string::npos;) line.replace(p, std::string("║").size(), "│");
        }
        out += line + '\n';
    }
    return out;
}

// The screen one column further right.
std::string one_right(const std::string& screen) {
    std::string out;
    for (std::size_t at = 0; at < screen.size(); at = screen.find('\n', at) + 1) {
        std::string line = screen.substr(at, screen.find('\n', at) - at);
        out += (line.empty() ? line : " " + line) + '\n';
    }
    return out;
}

TEST_F(EntryScreenTest, TheWindowShowsItIsHeldWhileItMoves) {
    const std::pair<const char*, int> endings[] = {{"Enter", KEY_ENTER}, {"Esc", KEY_ESC}};
    for (const auto& [name, ending] : endings) {
        SCOPED_TRACE(name);
        const std::vector<Seen> seen = run('L', {press(KEY_ALT_M), press(KEY_RIGHT), press(ending), type("1")});
        ASSERT_EQ(seen.size(), 5u);
        // Alt-M left the amount field, which shows its value as it does then.
        std::string before = LOAN_START;
        before.replace(before.find("Loan Amount: ______________"), 27, "Loan Amount:            .00");
        EXPECT_EQ(seen[0].screen, LOAN_START);
        EXPECT_EQ(seen[1].screen, held(before));              // held where it was
        EXPECT_EQ(seen[2].screen, one_right(held(before)));   // and moved with the look
        EXPECT_EQ(seen[3].screen, one_right(before));         // the move ended: nothing left behind
        // Editing goes on in the first field.
        EXPECT_NE(seen[4].screen.find("Loan Amount: 1          .00"), std::string::npos);
    }
}

// A directory holding blanks, quotes, $(...) and ; with a stand-in reader
// and a help file beside it.
struct StandInReader {
    TempDir base;
    fs::path dir = fs::path(base.path) / "my calc's dir;$(touch x)";
    StandInReader() {
        fs::create_directories(dir);
        write_script((dir / "HLPVIEW").string(), "#!/bin/sh\nexit 0\n");
        base.write("my calc's dir;$(touch x)/AMORTA.HLX", "help");
    }
};

TEST_F(EntryScreenTest, F1InAFieldRunsTheReaderAndComesBack) {
    StandInReader reader;
    help_command = build_help_command((reader.dir / "AMORTA").string());
    const std::vector<Seen> seen = run('L', {type("\t\t"), press(KEY_F1)});
    // The cursor was on the escrow field: the reader opens its topic.
    const std::vector<std::string> expected = {(reader.dir / "HLPVIEW").string(), "AMORTA.HLX", "escrow"};
    EXPECT_EQ(headless_last_program(), expected);
    EXPECT_EQ(seen[2].screen, seen[1].screen);
    // Editing starts again at the first field.
    EXPECT_EQ(seen[1].row, row_of(8));
    EXPECT_EQ(seen[2].col, col_of(19));
    EXPECT_EQ(seen[2].row, row_of(6));
}

TEST_F(EntryScreenTest, F1HandsTheReaderTheColoursOption) {
    StandInReader reader;
    help_command = build_help_command((reader.dir / "AMORTA").string());
    help_command.colours = "--colours=high";
    run('L', {press(KEY_F1)});
    const std::vector<std::string> expected = {(reader.dir / "HLPVIEW").string(), "--colours=high", "AMORTA.HLX", "amount"};
    EXPECT_EQ(headless_last_program(), expected);
}

// When F1 cannot show help, a box says why; a key and the calculator goes
// on as it was, the reader never started.
TEST_F(EntryScreenTest, F1WithoutHelpSaysWhy) {
    const struct {
        const char* what;
        void (*spoil)(const fs::path& dir);
        const char* box;
    } cases[] = {
        {"no reader", [](const fs::path& dir) { fs::remove(dir / "HLPVIEW"); }, "Help Reader Not Found"},
        {"no help file", [](const fs::path& dir) { fs::remove(dir / "AMORTA.HLX"); }, "Help File Not Found"},
        {"a directory for the help file",
         [](const fs::path& dir) {
             fs::remove(dir / "AMORTA.HLX");
             fs::create_directory(dir / "AMORTA.HLX");
         },
         "Help File Not Found: not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandInReader reader;
        c.spoil(reader.dir);
        help_command = build_help_command((reader.dir / "AMORTA").string());
        const std::vector<Seen> seen = run('L', {LOAN_100000, press(KEY_F2), press(KEY_F1), press(KEY_ENTER)});
        EXPECT_TRUE(headless_last_program().empty());
        EXPECT_NE(seen[3].screen.find(c.box), std::string::npos) << seen[3].screen;
        EXPECT_NE(seen[3].screen.find("Hit Any Key to Continue"), std::string::npos);
        EXPECT_EQ(seen[4].screen, LOAN_COMPUTED);
    }
}

// A held button is reported as it comes; while it stays down the reader
// waits for the next event before it reports it again, rather than spin.
TEST_F(EntryScreenTest, HeldButtonWaitsForTheNextEvent) {
    static int waits = 0;
    static std::vector<int> moves;  // buttons of each event pushed while waiting
    waits = 0;
    moves = {1, 0};  // a move with the button still down, then the release
    headless_on_starve([] {
        ++waits;
        if (!moves.empty()) {
            headless_push_mouse(11, 10, moves.front());
            moves.erase(moves.begin());
        }
    });
    headless_push_mouse(10, 10, 1);
    EXPECT_EQ(get_key(), KEY_MOUSE_LEFT_HELD);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(get_key(), KEY_MOUSE_LEFT_HELD);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(get_key(), KEY_MOUSE_LEFT);
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(mscol, 11);
    headless_on_starve(nullptr);
}

TEST_F(EntryScreenTest, CheckTypeFieldTakesOnlyTheChoiceFieldAndOnlyTheModesLetters) {
    char text[2] = " ";
    char* texts[] = {text};
    uint16_t types[] = {0x210};
    FieldSet set = {1, texts, nullptr, nullptr, nullptr, types, nullptr, nullptr, 0};
    const struct {
        int16_t mode;
        char letter;
        uint16_t type;
        int16_t key;
        int result;
    } cases[] = {
        {MODE_LOAN, 'S', 0x210, KEY_TAB, 0},    {MODE_LOAN, '7', 0x210, KEY_TAB, 0},
        {MODE_LOAN, 'E', 0x210, KEY_TAB, 1},    {MODE_LOAN, 's', 0x210, KEY_F2, 1},
        {MODE_LOAN, 'X', 0x210, KEY_ESC, 0},    {MODE_SAVINGS, 'B', 0x210, KEY_TAB, 0},
        {MODE_SAVINGS, 'E', 0x210, KEY_TAB, 0}, {MODE_SAVINGS, 'S', 0x210, KEY_ENTER, 1},
        {MODE_LOAN, 'X', 0x10, KEY_TAB, 0},     {MODE_LOAN, 'X', 0x200, KEY_TAB, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " type " + std::to_string(c.type));
        calc_state.mode = c.mode;
        text[0] = c.letter;
        types[0] = c.type;
        lastkey = c.key;
        EXPECT_EQ(check_type_field(0, &set), c.result);
    }
    calc_state.mode = MODE_LOAN;
    lastkey = 0;
}

}  // namespace
