// The F9 comparison on the entry screen, driven through the calculator's
// real main loop on the headless screen: the mark of the held loan, the
// window for loans and for savings, the refinance line, the window's keys,
// and its figures against the command line's --vs for the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "support/batch_cli.h"
#include "calc/shared/state.h"
#include "support/calc_session.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/video.h"

namespace {

// The rows of a screen.
std::vector<std::string> rows_of(const std::string& screen) {
    // Each row runs up to its newline and leaves the newline out. The text must end with a
    // newline, as the expected screens here do, for the loop stops when the position after a
    // newline is the text's size. An empty text gives no rows. The rows count from 0 here but from
    // 1 on the screen, so screen row 23 is element 22.
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < screen.size(); at = screen.find('\n', at) + 1)
        rows.push_back(screen.substr(at, screen.find('\n', at) - at));
    return rows;
}

// 10,000.00 at 12 % over 12 months (PMT 888.49, 661.86 of interest),
// held; F9 marks the window's bottom edge and nothing else.
const std::string HELD =
    "                      ╔═════════════════════════════════╗\n"
    "                      ║   Velmora Loan Calculator 2.1   ║\n"
    "                      ║  [Compute: F2]    [Exit: Esc ]  ║\n"
    "                      ║─────────────────────────────────║\n"
    "                      ║  [ Print: F8 ]    [Reset: F10]  ║\n"
    "                      ║─────────────────────────────────║\n"
    "                      ║     Loan Amount:      10,000.00 ║\n"
    "                      ║  Payment Amount:         888.49 ║\n"
    "                      ║ (Escrow Amount):            .00 ║\n"
    "                      ║ Number Payments:             12 ║\n"
    "                      ║ Annual Int Rate:        12.0000 ║\n"
    "                      ║  # Periods/Year:             12 ║\n"
    "                      ║ Periods Desired:     1 Thru  12 ║\n"
    "                      ║   Type Interest:              S ║\n"
    "                      ║    (S=Stndard, 7=Rule of 78's)  ║\n"
    "                      ║─────────────────────────────────║\n"
    "                      ║   Int in Period:         661.86 ║\n"
    "                      ║  Prin in Period:      10,000.00 ║\n"
    "                      ║  Period Balance:            .00 ║\n"
    "                      ║─────────────────────────────────║\n"
    "                      ║    Last Payment:         888.47 ║\n"
    "                      ║  Total Payments:      10,661.86 ║\n"
    "                      ╚══════ A held: F9 compares ══════╝\n";

// Against 10,000.00 at 6 % over 6 months: PMT(0.5%, 6, -10000) = 1,695.95,
// the last 1,695.98 (175.73 of interest, by the schedule).
const std::string LOANS =
    "                      ╔═════════════════════════════════╗\n"
    "                      ║   Velmora Loan Calculator 2.1   ║\n"
    "                      ║  [Compute: F2]    [Exit: Esc ]  ║\n"
    "        ╔════════════════════════Compare Loans════════════════════════╗\n"
    "        ║                        Loan A         Loan B          B - A ║\n"
    "        ║ Loan Amount         10,000.00      10,000.00            .00 ║\n"
    "        ║ Payment                888.49       1,695.95         807.46 ║\n"
    "        ║ Number Pymts               12              6             -6 ║\n"
    "        ║ Annual Rate           12.0000         6.0000        -6.0000 ║\n"
    "        ║ APR                   12.0001         6.0001        -6.0000 ║\n"
    "        ║ Total Interest         661.86         175.73        -486.13 ║\n"
    "        ║ Total Payments      10,661.86      10,175.73        -486.13 ║\n"
    "        ║ Payoff Period              12              6             -6 ║\n"
    "        ║─────────────────────────────────────────────────────────────║\n"
    "        ║ Refinance A at period      with costs           .00         ║\n"
    "        ║ Costs added to the loan (A) or paid up front (U): A         ║\n"
    "        ║                                                             ║\n"
    "        ║                                                             ║\n"
    "        ║  Refinance: F2   Chart: F7   Hold B as A: F9   Close: Esc   ║\n"
    "        ╚═════════════════════════════════════════════════════════════╝\n"
    "                      ║    Last Payment:       1,695.98 ║\n"
    "                      ║  Total Payments:      10,175.73 ║\n"
    "                      ╚══════ A held: F9 compares ══════╝\n";

// Loan A refinanced by B after payment 6: the screen with B's APR row, the
// refinance line's costs row and its outcome row, which are all the costs change.
std::string refinanced(const char* apr_row, const char* costs_row, const char* outcome_row) {
    // Only the three rows passed in differ between 50.00 and 200.00 of costs; the new loan itself,
    // 5,149.20 at 6 %, stays the same. Each argument must be a whole row with its indent, its
    // frame and its newline, as it is joined in unaltered.
    std::string screen =
        "                      ╔═════════════════════════════════╗\n"
        "                      ║   Velmora Loan Calculator 2.1   ║\n"
        "                      ║  [Compute: F2]    [Exit: Esc ]  ║\n"
        "        ╔════════════════════════Compare Loans════════════════════════╗\n"
        "        ║                        Loan A         Loan B          B - A ║\n"
        "        ║ Loan Amount         10,000.00       5,149.20      -4,850.80 ║\n"
        "        ║ Payment                888.49         873.28         -15.21 ║\n"
        "        ║ Number Pymts               12              6             -6 ║\n"
        "        ║ Annual Rate           12.0000         6.0000        -6.0000 ║\n";
    // Costs paid up front raise B's APR but not its rate: the row above stays at 6.0000 while this
    // one gives 9.3852 with 50.00 and 19.8523 with 200.00.
    screen += apr_row;
    // These totals leave the costs out: 5,149.20 and 90.49 of interest make 5,239.69 whatever the
    // costs are.
    screen +=
        "        ║ Total Interest         661.86          90.49        -571.37 ║\n"
        "        ║ Total Payments      10,661.86       5,239.69      -5,422.17 ║\n"
        "        ║ Payoff Period              12              6             -6 ║\n"
        "        ║─────────────────────────────────────────────────────────────║\n";
    screen += costs_row;
    // U is fixed in this row, so the function fits only costs paid up front. Rolled in, the costs
    // would change B's amount and payment too, to 5,199.20 and 881.76 for 50.00.
    screen +=
        "        ║ Costs added to the loan (A) or paid up front (U): U         ║\n";
    // The saving is what A would still have paid, less B's payments and the costs. After period 6
    // A has 5,330.92 to pay (10,661.86 less 6 x 888.49) and B costs 5,239.69, a difference of
    // 91.23. That leaves 41.23 after costs of 50.00 and -108.77 after 200.00.
    screen += outcome_row;
    // The form behind the window still shows B as it was entered, with 1,695.98 and 10,175.73: the
    // refinance changes the window's column, not the rows below it.
    screen +=
        "        ║                                                             ║\n"
        "        ║  Refinance: F2   Chart: F7   Hold B as A: F9   Close: Esc   ║\n"
        "        ╚═════════════════════════════════════════════════════════════╝\n"
        "                      ║    Last Payment:       1,695.98 ║\n"
        "                      ║  Total Payments:      10,175.73 ║\n"
        "                      ╚══════ A held: F9 compares ══════╝\n";
    return screen;
}

// Refinanced after payment 6 with 50.00 up front: the hand-worked example
// of the engine's tests (5,149.20 at 6 % over 6 months, PMT 873.28, breaks
// even at 3, 41.23 over the rest of A).
const std::string REFINANCED =
    refinanced("        ║ APR                   12.0001         9.3852        -2.6149 ║\n",
               "        ║ Refinance A at period   6  with costs         50.00         ║\n",
               "        ║    Break-even period 3; saving over the rest of A 41.23     ║\n");

// With 200.00 up front the interest saved never repays the costs.
const std::string NEVER =
    refinanced("        ║ APR                   12.0001        19.8523         7.8522 ║\n",
               "        ║ Refinance A at period   6  with costs        200.00         ║\n",
               "        ║    Never breaks even; saving over the rest of A -108.77     ║\n");

// 1,000.00 and 100.00 a month for 12 months at 6 % (future value 2,295.23,
// as the entry screen shows it) against 7 %: 1,000 x 1.0058333^12 + 100 x
// ((1.0058333^12 - 1) / 0.0058333) = 2,311.55 before each period's interest
// is rounded, 2,311.54 after.
const std::string SAVINGS =
    "                      ╔═════════════════════════════════╗\n"
    "                      ║  Velmora Savings Calculator 2.1 ║\n"
    "                      ║  [Compute: F2]    [Exit: Esc ]  ║\n"
    "                      ║─────────────────────────────────║\n"
    "                      ║  [ Print: F8 ]    [Reset: F10]  ║\n"
    "        ╔═══════════════════════Compare Savings═══════════════════════╗\n"
    "        ║                     Savings A      Savings B          B - A ║\n"
    "        ║ Starting Amt         1,000.00       1,000.00            .00 ║\n"
    "        ║ Payment                100.00         100.00            .00 ║\n"
    "        ║ Number Pymts               12             12              0 ║\n"
    "        ║ Annual Rate            6.0000         7.0000         1.0000 ║\n"
    "        ║ Int Earned              95.23         111.54          16.31 ║\n"
    "        ║ Total Deposits       1,200.00       1,200.00            .00 ║\n"
    "        ║ Future Value         2,295.23       2,311.54          16.31 ║\n"
    "        ║ Last Period                12             12              0 ║\n"
    "        ║                                                             ║\n"
    "        ║    Chart: F7         Hold B as A: F9         Close: Esc     ║\n"
    "        ╚═════════════════════════════════════════════════════════════╝\n"
    "                      ║  Period Balance:       2,311.54 ║\n"
    "                      ║─────────────────────────────────║\n"
    "                      ║   Present Value:       2,155.71 ║\n"
    "                      ║    Future Value:       2,311.54 ║\n"
    "                      ╚══════ A held: F9 compares ══════╝\n";

// The values are the amount, the payment, the number of payments and the yearly rate. The empty
// one is what F2 works out, here the payment of 888.49.
const EntryValues LOAN_A = {"10000.00", "", "12", "12.00"};
// The payment is left empty here as well and comes to 1,695.95. B's payment is higher than A's and
// its interest lower, so the difference column has figures of both signs.
const EntryValues LOAN_B = {"10000.00", "", "6", "6.00"};

// The window's frame at column 9, row 4: its inner cell (col, row).
int window_col(int inner) { return 9 + inner; }
// The result counts from 1, so an element of rows_of needs one less: inner row 13, the refinance's
// outcome, is screen row 17 and element 16. This fits the loan window only, as the savings window
// has its frame on row 6.
int window_row(int inner) { return 4 + inner; }

// A test that runs the calculator more than once calls TearDown and SetUp itself between the runs.
// The framework's own SetUp comes before the first run and its TearDown after the last, so the
// calls stay paired.
class CompareWindow : public CalcScreenTest {};

TEST_F(CompareWindow, HeldMarkMovesNoField) {
    // The opening screen comes first and then one for each step, so seen[k] is the screen after
    // step k: seen[2] follows F2 and seen[3] follows F9. The other tests count their screens in
    // the same way.
    const std::vector<Seen> seen = run('L', {fill_entries(LOAN_A), press(KEY_F2), press(KEY_F9)});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].screen, HELD);
    const std::vector<std::string> before = rows_of(seen[2].screen), after = rows_of(seen[3].screen);
    // The loop below uses one index for both lists, so they must be equally long.
    ASSERT_EQ(before.size(), after.size());
    // Element 22 is the bottom edge, which carries the mark. It is left out because it has to
    // differ, and the comparison with HELD has already checked it.
    for (std::size_t r = 0; r < before.size(); ++r)
        if (r != 22) {
            EXPECT_EQ(after[r], before[r]) << "row " << r + 1;
        }
    // The cursor stays in the field it was in.
    EXPECT_EQ(seen[3].col, seen[2].col);
    EXPECT_EQ(seen[3].row, seen[2].row);
}

TEST_F(CompareWindow, LoansAndSavingsSideBySide) {
    // F9 does two things here: with nothing held it holds A, and once B is computed beside a held
    // A it opens the window. The window is therefore up after step 6.
    const std::vector<Seen> loans = run('L', {fill_entries(LOAN_A), press(KEY_F2), press(KEY_F9), fill_entries(LOAN_B),
                                              press(KEY_F2), press(KEY_F9)});
    ASSERT_GE(loans.size(), 7u);  // and what the Esc keys that end the run showed
    EXPECT_EQ(loans[6].screen, LOANS);
    TearDown();
    SetUp();
    // The two plans differ in the rate alone, so the difference column is zero except for the rate
    // and what follows from it: 16.31 more interest, and the same 16.31 more in the future value.
    const std::vector<Seen> savings = run('A', {fill_entries({"1000.00", "100.00", "12", "6.00"}), press(KEY_F2),
                                                press(KEY_F9), fill_entries({"1000.00", "100.00", "12", "7.00"}),
                                                press(KEY_F2), press(KEY_F9)});
    ASSERT_GE(savings.size(), 7u);
    EXPECT_EQ(savings[6].screen, SAVINGS);
}

// The refinance's fields: the period, the costs and A or U; F2 works it out.
TEST_F(CompareWindow, RefinanceLine) {
    // A tab moves on to the next field, so the first case gives period 6, costs of 50.00 and U.
    // The last case is refused because A has 12 payments and the refinance must leave at least one
    // of them, which makes 11 the highest period.
    const struct {
        const char* fields;
        // A part of the outcome row, without the blanks that centre it.
        const char* line;
        // Null where the outcome row alone is checked, as with rolled-in costs, whose screen
        // refinanced() cannot build.
        const std::string* screen;
    } cases[] = {
        {"6\t50.00\tU", "Break-even period 3; saving over the rest of A 41.23", &REFINANCED},
        // Rolled in: 5,199.20 at 6 %, PMT 881.76, the engine's hand-worked figures.
        {"6\t50.00\tA", "Break-even period 3; saving over the rest of A 40.34", nullptr},
        {"6\t200.00\tU", "Never breaks even; saving over the rest of A -108.77", &NEVER},
        {"12\t50.00\tU", "Period must be 1 to 11", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // The framework has already set the fixture up, so each case takes it down first and
        // leaves its own to be taken down by the next case or, at the end, by the framework.
        TearDown();
        SetUp();
        // Six steps open the window, the seventh types the fields and the eighth works the
        // refinance out, so the result is in seen[8]. F2 in the window acts on the refinance, not
        // on the form behind it.
        const std::vector<Seen> seen = run('L', {fill_entries(LOAN_A), press(KEY_F2), press(KEY_F9), fill_entries(LOAN_B),
                                                 press(KEY_F2), press(KEY_F9), type(c.fields), press(KEY_F2)});
        ASSERT_GE(seen.size(), 9u);
        // The same row shows either the outcome or the message that refuses the period, so one
        // search serves all the cases.
        EXPECT_NE(rows_of(seen[8].screen)[window_row(13) - 1].find(c.line), std::string::npos) << seen[8].screen;
        if (c.screen) {
            EXPECT_EQ(seen[8].screen, *c.screen);
        }
    }
}

TEST_F(CompareWindow, NegativeDifferencesInTheAttentionColour) {
    // They are static so that the last step can set them: its lambda captures nothing, and static
    // variables need no capture.
    static uint8_t negative = 0, positive = 0, zero = 0;
    // The colours are read by a step of the run, while the window is still open. After run has
    // returned, the Esc keys that end it have been handled and the window is no longer there to
    // read.
    run('L', {fill_entries(LOAN_A), press(KEY_F2), press(KEY_F9), fill_entries(LOAN_B), press(KEY_F2), press(KEY_F9), [] {
                  // Inner column 58 holds the decimal point of the B - A figures, which have two
                  // decimals and end at column 60. Even the shortest, .00, has a character there,
                  // so the colour read is a figure's and not that of the blanks before it.
                  negative = attr(window_col(58), window_row(7));  // total interest, -486.13
                  positive = attr(window_col(58), window_row(3));  // payment, 807.46
                  zero = attr(window_col(58), window_row(2));      // amount, .00
              }});
    EXPECT_EQ(negative, clrtab[CLR_ATTENTION]);
    EXPECT_EQ(positive, clrtab[CLR_DLG_TEXT]);
    // Zero does not count as negative and keeps the plain text colour.
    EXPECT_EQ(zero, clrtab[CLR_DLG_TEXT]);
    // If the two entries of the colour table were equal, the three checks above would pass without
    // telling the colours apart.
    EXPECT_NE(clrtab[CLR_ATTENTION], clrtab[CLR_DLG_TEXT]);
}

// F9 in the window holds B as A; Esc (or a click on Close) keeps A; F10
// lets A go and takes the mark away.
TEST_F(CompareWindow, KeysOfTheWindow) {
    // A third loan, so that once B is held as A the window has a different one to show beside it.
    const EntryValues c = {"10000.00", "", "24", "9.00"};
    // The numbers beside the steps are indexes into seen. F9 meets three situations: with nothing
    // held it holds the loan (3 and 19), with a loan held it opens the window (6, 10 and 14), and
    // inside the window it holds B (7).
    const std::vector<Seen> seen = run(
        'L', {fill_entries(LOAN_A), press(KEY_F2), press(KEY_F9), fill_entries(LOAN_B), press(KEY_F2), press(KEY_F9),
              press(KEY_F9),                            // 7: B held as A, the window closed
              fill_entries(c), press(KEY_F2), press(KEY_F9),   // 10: the window, A now 6 months
              press(KEY_ESC), fill_entries(LOAN_A), press(KEY_F2), press(KEY_F9),  // 14: A still the 6 months
              press_at(window_col(50), window_row(15)),  // 15: Close clicked
              press(KEY_F10),                             // 16: A let go
              fill_entries(LOAN_A), press(KEY_F2), press(KEY_F9)});  // 19: held again, no window
    ASSERT_GE(seen.size(), 20u);
    // Here k is the step and r the screen row counted from 1, hence the one less.
    const auto row = [&seen](std::size_t k, int r) { return rows_of(seen[k].screen)[r - 1]; };
    EXPECT_EQ(seen[7].screen.find("Compare Loans"), std::string::npos);
    // The mark outlives the window, because a loan is still held: B in the place of A.
    EXPECT_NE(row(7, 23).find("A held: F9 compares"), std::string::npos);
    // PMT(0.75%, 24, -10000) = 456.85 against the 6 months' 1,695.95.
    EXPECT_EQ(row(10, window_row(3)), "        ║ Payment              1,695.95         456.85      -1,239.10 ║");
    // Esc at step 11 closed the window without holding the third loan, so A is still at 1,695.95
    // and not at 456.85. LOAN_A has been entered since and stands on B's side: 888.49 less
    // 1,695.95 is -807.46.
    EXPECT_EQ(row(14, window_row(3)), "        ║ Payment              1,695.95         888.49        -807.46 ║");
    EXPECT_EQ(seen[15].screen.find("Compare Loans"), std::string::npos);
    EXPECT_EQ(row(16, 23).find("A held"), std::string::npos);
    // With A let go, F9 holds the loan again instead of opening the window, so the screen is the
    // one the first F9 gave.
    EXPECT_EQ(seen[19].screen, HELD);
}

// The window's figures are the command line's for the same two plans.
TEST_F(CompareWindow, FiguresAreTheCommandLines) {
    // Each pair of plans is given twice, as fields typed into the form and as arguments. After
    // --vs the arguments name only what changes from the first plan, while the form is filled in
    // again for B.
    const struct {
        const char* name;
        int mode;
        EntryValues a, b;
        // The refinanced case gives no number of payments for B: A has 6 of its 12 left after
        // period 6, which is the number LOAN_B types into the form.
        std::vector<std::string> args;
        const char* refinance;  // the window's fields, or null
    } cases[] = {
        {"short and cheap", 'L', LOAN_A, LOAN_B,
         {"--loan", "--amount", "10000", "--payments", "12", "--rate", "12", "--vs", "--payments", "6", "--rate", "6"}, nullptr},
        {"mortgage", 'L', {"250000.00", "", "360", "6.50"}, {"250000.00", "", "180", "5.90"},
         {"--loan", "--amount", "250000", "--payments", "360", "--rate", "6.5", "--vs", "--payments", "180", "--rate", "5.9"},
         nullptr},
        {"payment given", 'L', {"20000.00", "500.00", "", "7.25"}, {"20000.00", "650.00", "", "7.25"},
         {"--loan", "--amount", "20000", "--payment", "500", "--rate", "7.25", "--vs", "--payment", "650"}, nullptr},
        {"savings", 'A', {"1000.00", "100.00", "12", "6.00"}, {"1000.00", "100.00", "12", "7.00"},
         {"--savings", "--amount", "1000", "--payment", "100", "--payments", "12", "--rate", "6", "--vs", "--rate", "7"},
         nullptr},
        {"refinanced", 'L', LOAN_A, LOAN_B,
         {"--loan", "--amount", "10000", "--payments", "12", "--rate", "12", "--vs", "--refinance-at", "6", "--rate", "6",
          "--costs", "75", "--roll-costs"},
         "6\t75.00\tA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<Step> steps = {fill_entries(c.a), press(KEY_F2), press(KEY_F9), fill_entries(c.b), press(KEY_F2), press(KEY_F9)};
        // The refinance adds two steps and so moves the wanted screen from seen[6] to seen[8],
        // which is why the index below is taken from the number of steps.
        if (c.refinance) steps.insert(steps.end(), {type(c.refinance), press(KEY_F2)});
        const std::vector<Seen> seen = run(c.mode, steps);
        ASSERT_GE(seen.size(), steps.size() + 1);
        const Seen& window = seen[steps.size()];
        const std::vector<std::string> rows = rows_of(window.screen);
        const ProgramRun cli = amorta(with(c.args, {"--format", "json"}));
        ASSERT_EQ(cli.status, 0) << cli.err;
        const nlohmann::json j = nlohmann::json::parse(cli.out);
        const bool loan = c.mode == 'L';
        // The window's row titles are paired with the command's JSON keys. An empty title marks a
        // figure that has no row in this mode, such as the APR of savings, and is passed over
        // below.
        const std::vector<std::pair<std::string, std::string>> figures = {
            {loan ? "Loan Amount" : "Starting Amt", "amount"},
            {"Payment ", "payment"},
            {"Number Pymts", "payments"},
            {"Annual Rate", "rate"},
            {loan ? "APR" : "", "apr"},
            {loan ? "Total Interest" : "Int Earned", "total_interest"},
            {loan ? "Total Payments" : "Total Deposits", loan ? "total_payments" : "total_deposits"},
            {loan ? "" : "Future Value", "future_value"},
            {loan ? "Payoff Period" : "Last Period", loan ? "payoff_period" : "last_period"},
        };
        for (const auto& [title, key] : figures) {
            if (title.empty()) continue;
            SCOPED_TRACE(key);
            std::string line;
            // The form still shows around the window and has similar titles. The match needs the
            // frame, a single blank and the title, so the window's "║ Loan Amount" fits and the
            // form's "║     Loan Amount:" does not.
            for (const std::string& r : rows)
                if (r.size() > 12 && r.find("║ " + title) != std::string::npos) line = r;
            ASSERT_FALSE(line.empty()) << window.screen;
            // The three columns end at inner columns 30, 45 and 60.
            const std::size_t start = line.find("║") + 3;  // the frame's 3 bytes
            const char* const plans[] = {"a", "b", "difference"};
            for (int k = 0; k < 3; ++k) {
                // Column k covers inner columns 16 + 15k to 30 + 15k, so the difference is cut
                // from 46 to 60. Cutting by bytes works because the text inside the frame has one
                // byte a character. Blanks and thousands commas go, which turns "-4,850.80" into
                // "-4850.80".
                std::string shown = std::regex_replace(line.substr(start + 15 + 15 * k, 15), std::regex("[ ,]"), "");
                // The window leaves out the zero before the decimal point. It is put back behind a
                // minus sign if there is one: .00 becomes 0.00, and -.50 becomes -0.50.
                if (shown[0] == '.' || shown.rfind("-.", 0) == 0) shown.insert(shown[0] == '-' ? 1 : 0, "0");
                // Both keys must be present in the command's output, as [] on a constant JSON
                // object cannot add a missing one.
                const double expected = j[plans[k]][key].get<double>();
                // Both sides are compared as whole ten-thousandths, because the window shows rates
                // with four decimals. An amount of -486.13 becomes -4861300 on each side, so the
                // inexact binary fractions cannot make equal figures differ.
                EXPECT_EQ(std::llround(std::stod(shown) * 10000), std::llround(expected * 10000)) << plans[k] << ": " << line;
            }
        }
        if (c.refinance) {
            char line[80];
            // The expected sentence is built from the command's own figures. get<int> needs a
            // number, so a case with a refinance must break even to be checked here; one that
            // never does has another wording in the window.
            std::snprintf(line, sizeof line, "Break-even period %d; saving over the rest of A %.2f",
                          j["break_even_period"].get<int>(), j["lifetime_saving"].get<double>());
            EXPECT_NE(rows[window_row(13) - 1].find(line), std::string::npos) << window.screen;
        }
    }
}

}  // namespace
