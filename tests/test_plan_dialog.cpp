// The plan dialog on the entry screen, through the calculator's main loop on
// the headless screen: what it shows, what its fields refuse, what a plan in
// force shows beside the calculator, and how F2, Esc, F10 and Save treat the
// plan. The figures on the screens are the command line's for the same plan
// (AMORTA --loan --amount 100000 --payments 360 --rate 8.25 --extra
// 200@1-32767 --extra 5000@12 --start 2027-02-01 --costs 1500); the payment
// is PMT(8.25%/12, 360, -100000).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "calc/screen/plan_window.h"
#include "calc/shared/plan_file.h"
#include "calc/shared/state.h"
#include "calc/start/reset.h"
#include "loan/dates.h"
#include "support/calc_session.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/video.h"

namespace {

std::string lines(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* row : rows) out += std::string(row) + '\n';
    return out;
}

// 100,000.00 over 360 payments at 8.25 %.
const Step LOAN_100000 = type("100000.00\t\t\t360" "8.25");

// From the dialog's first field: 200.00 every period, 5,000.00 once at
// period 12, the first payment on 2027-02-01 (a full field moves on) and
// 1,500.00 of costs.
const Step PLAN_KEYS = type("200.00\t\t\t5000.00\t12\t" + std::string(18, '\t') + "2027-02-01\t\t1500.00");

const std::string LOAN_DIALOG = lines({
    "                      ╔═════════════════════════════════╗",
    "                      ║   Velmora Loan Calculator 2.1   ║",
    "   ╔═══════════════════════════Plan of the Loan═══════════════════════════╗",
    "   ║ Extra Each Period: ______________  From ___  Thru ___                ║",
    "   ║ One-Time Extras..: ______________  At Period ___                     ║",
    "   ║                    ______________  At Period ___                     ║",
    "   ║                    ______________  At Period ___                     ║",
    "   ║ Rate Changes.....: At ___ Rate _______%   At ___ Rate _______%       ║",
    "   ║                    At ___ Rate _______%   At ___ Rate _______%       ║",
    "   ║                    At ___ Rate _______%                              ║",
    "   ║ After a Rate Change: N (N=New Payment, S=Same Payment)               ║",
    "   ║ Interest-Only Payments: ___                                          ║",
    "   ║ Amortize Over: ___ Payments, or Balloon: ______________              ║",
    "   ║ First Payment: __________   Loan Made: __________  (YYYY-MM-DD)      ║",
    "   ║ Day Count: P (P=Periodic 3=30/360 5=Act/365 6=Act/360 A=Act/Act)     ║",
    "   ║ Costs for the APR: ______________                                    ║",
    "   ║ Save the Plan: N (Y=Yes, N=No)                                       ║",
    "   ║                                                                      ║",
    "   ║                                                                      ║",
    "   ║      Accept: F2             Clear: F10             Cancel: Esc       ║",
    "   ╚══════════════════════════════════════════════════════════════════════╝",
    "                      ║                                 ║",
    "                      ╚═════════════════════════════════╝",
});

const std::string PLAN_IN_FORCE = lines({
    "                      ╔═══════ Plan in Force: F6 ═══════╗",
    "                      ║   Velmora Loan Calculator 2.1   ║",
    "                      ║  [Compute: F2]    [Exit: Esc ]  ║",
    "                      ║─────────────────────────────────║",
    "                      ║  [ Print: F8 ]    [Reset: F10]  ║",
    "                      ║─────────────────────────────────║",
    "                      ║     Loan Amount:     100,000.00 ║ ┌───────Plan────────┐",
    "                      ║  Payment Amount:         751.27 ║ │Pymts Made:     171│",
    "                      ║ (Escrow Amount):            .00 ║ │First:   2027-02-01│",
    "                      ║ Number Payments:            360 ║ │Payoff:  2041-04-01│",
    "                      ║ Annual Int Rate:         8.2500 ║ │Interest Saved:    │",
    "                      ║  # Periods/Year:             12 ║ │         103,095.29│",
    "                      ║ Periods Desired:     1 Thru 360 ║ │Pymts Saved:    189│",
    "                      ║   Type Interest:              S ║ │APR:        8.5240%│",
    "                      ║    (S=Stndard, 7=Rule of 78's)  ║ │Effective:  8.8650%│",
    "                      ║─────────────────────────────────║ └───────────────────┘",
    "                      ║   Int in Period:      67,356.47 ║",
    "                      ║  Prin in Period:     100,000.00 ║",
    "                      ║  Period Balance:            .00 ║",
    "                      ║─────────────────────────────────║",
    "                      ║    Last Payment:         640.57 ║",
    "                      ║  Total Payments:     167,356.47 ║",
    "                      ╚═════════════════════════════════╝",
});

const std::string SAVINGS_DIALOG = lines({
    "                      ╔═════════════════════════════════╗",
    "                      ║  Velmora Savings Calculator 2.1 ║",
    "                      ║  [Compute: F2]    [Exit: Esc ]  ║",
    "                      ║─────────────────────────────────║",
    "                      ║        Enter Savings Data       ║",
    "   ╔═════════════════════════Plan of the Savings══════════════════════════╗",
    "   ║ Extra Each Period: ______________  From ___  Thru ___                ║",
    "   ║ One-Time Extras..: ______________  At Period ___                     ║",
    "   ║                    ______________  At Period ___                     ║",
    "   ║                    ______________  At Period ___                     ║",
    "   ║ First Deposit: __________  (YYYY-MM-DD)                              ║",
    "   ║ Goal (Future Value): ______________                                  ║",
    "   ║ The Goal Solves For: P (S=Starting Amt, P=Payment, N=Number, R=Rate) ║",
    "   ║ Save the Plan: N (Y=Yes, N=No)                                       ║",
    "   ║                                                                      ║",
    "   ║                                                                      ║",
    "   ║      Accept: F2             Clear: F10             Cancel: Esc       ║",
    "   ╚══════════════════════════════════════════════════════════════════════╝",
    "                      ║        Press F1 for help        ║",
    "                      ║─────────────────────────────────║",
    "                      ║                                 ║",
    "                      ║                                 ║",
    "                      ╚═════════════════════════════════╝",
});

std::string row_of(const std::string& screen, int row) {
    std::size_t at = 0;
    for (int r = 1; r < row; ++r) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
}

// The cells that the first bytes of a row of UTF-8 take.
int cells_before(const std::string& row, std::size_t bytes) {
    int cells = 0;
    for (std::size_t k = 0; k < bytes; ++k)
        if ((static_cast<unsigned char>(row[k]) & 0xC0) != 0x80) ++cells;
    return cells;
}

// The dialog's inner cells on the screen: its frame's corner is at column
// 4, row 3 (the loan's dialog; the savings one at row 6).
int dialog_col(int inner) { return 4 + inner; }
int dialog_row(int inner) { return 3 + inner; }
constexpr int MESSAGE_ROW = 19;

class PlanDialog : public CalcScreenTest {
protected:
    TempDir config;
    ScopedVariable config_home{"XDG_CONFIG_HOME", config.path};
};

TEST_F(PlanDialog, F6OpensTheDialogOfEachMode) {
    const std::vector<Seen> loan = run('L', {LOAN_100000, press(KEY_F6)});
    ASSERT_GE(loan.size(), 3u);
    EXPECT_EQ(loan[2].screen, LOAN_DIALOG);
    // The cursor on the first field.
    EXPECT_EQ(loan[2].col, dialog_col(21));
    EXPECT_EQ(loan[2].row, dialog_row(1));
    const std::vector<Seen> savings = run('A', {press(KEY_F6)});
    ASSERT_GE(savings.size(), 2u);
    EXPECT_EQ(savings[1].screen, SAVINGS_DIALOG);
    // Esc closed it: the calculator is back as it was, without a marker.
    EXPECT_EQ(row_of(savings.back().screen, 1).find("Plan in Force"), std::string::npos);
}

TEST_F(PlanDialog, F2TakesThePlanAndTheScreenShowsThePlannedLoan) {
    const std::vector<Seen> seen = run('L', {LOAN_100000, press(KEY_F6), PLAN_KEYS, press(KEY_F2)});
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen[4].screen, PLAN_IN_FORCE);
    EXPECT_EQ(plan_window_lines(calc_state).size(), 8u);
    EXPECT_EQ(calc_state.plan.every.amount, 20000);
    EXPECT_EQ(calc_state.plan.once[0].from, 12);
    // The computed terms carry the plan, for whatever reads them next.
    EXPECT_EQ(calc_state.terms.extras.size(), 2u);
    EXPECT_TRUE(calc_state.terms.dated);
    EXPECT_EQ(calc_state.results.payments_made, 171);
}

struct Refusal {
    const char* name;
    std::string keys;    // from the dialog's first field
    const char* message;
    int col, row;        // the refused field's first cell, inner
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class PlanRefusals : public PlanDialog, public testing::WithParamInterface<Refusal> {};

// Each refused field keeps the cursor, with its message on the dialog's row;
// the keys after the refusal (Tab) do not get past it.
TEST_P(PlanRefusals, TheFieldIsRefusedWithItsMessage) {
    const Refusal& c = GetParam();
    uint8_t message_attr = 0;
    const std::vector<Seen> seen = run('L', {LOAN_100000, press(KEY_F6), type(c.keys), press(KEY_TAB), [&] {
                                                 const std::string row = row_of(screen_dump(), MESSAGE_ROW);
                                                 const std::size_t at = row.find(c.message);
                                                 if (at != std::string::npos)
                                                     message_attr = attr(cells_before(row, at) + 1, MESSAGE_ROW);
                                                 headless_push_key(KEY_TAB);
                                             }});
    ASSERT_GE(seen.size(), 6u);
    for (const std::size_t k : {4u, 5u}) {
        SCOPED_TRACE(k);
        const std::string row = row_of(seen[k].screen, MESSAGE_ROW);
        EXPECT_NE(row.find(c.message), std::string::npos) << seen[k].screen;
        EXPECT_EQ(seen[k].row, dialog_row(c.row));
        EXPECT_EQ(seen[k].col, dialog_col(c.col));
    }
    EXPECT_EQ(message_attr, clrtab[CLR_ERROR]);
    // Esc left the dialog as it stood: no plan.
    EXPECT_FALSE(plan_in_force(calc_state.plan, MODE_LOAN));
}

const std::string TABS_TO_RATE = std::string(9, '\t'), TABS_TO_START = std::string(23, '\t');

// A first payment's date at 8 periods a year, which no calendar steps by:
// the message names what does, whole within the dialog's row.
TEST_F(PlanDialog, DatesRefusedAtPeriodsWithoutThemInOneWholeMessage) {
    std::string row;
    run('L', {type("100000.00\t\t\t360" "8.25\t\x19" "8"), press(KEY_F6), type(TABS_TO_START + "2027-02-01"),
              press(KEY_TAB), [&] {
                  row = row_of(screen_dump(), MESSAGE_ROW);
                  headless_push_key(KEY_TAB);
              }});
    EXPECT_NE(row.find("Dates need 1, 2, 3, 4, 6, 12, 26, 52 or 365 periods a year, not 8"), std::string::npos)
        << row;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PlanRefusals,
    testing::Values(
        Refusal{"PeriodBeyondTheLoan", "100.00\t400", "Period 400 is beyond the loan's 360 payments", 42, 1},
        Refusal{"ThruBeforeFrom", "100.00\t50\t10", "Thru 10 is before From 50", 52, 1},
        Refusal{"OneTimeExtraWithoutItsPeriod", "\t\t\t5000.00\t", "Give the period of the extra payment", 47, 2},
        Refusal{"PeriodWithoutItsAmount", "\t\t\t\t7", "An extra payment needs its amount", 47, 2},
        Refusal{"RateOf100OrMore", TABS_TO_RATE + "12\t100.00", "A rate must be below 100 %", 33, 5},
        Refusal{"TwoChangesAtOnePeriod", TABS_TO_RATE + "12\t7.5\t12", "Period 12 has a rate change already", 47, 5},
        Refusal{"InterestOnlyTheWholeTerm", std::string(20, '\t') + "360", "fewer than the loan's 360", 26, 9},
        Refusal{"AmortizeOverTheTerm", std::string(21, '\t') + "300", "Amortize over more payments than the loan's 360",
                17, 10},
        Refusal{"AmortizeAndBalloonBoth", std::string(21, '\t') + "400" "20000.00",
                "Amortize over more payments, or a balloon: not both", 43, 10},
        Refusal{"DateThatDoesNotExist", TABS_TO_START + "2027-02-29", "Not a date: give YYYY-MM-DD", 17, 11},
        Refusal{"LoanMadeAfterTheFirstPayment", TABS_TO_START + "2027-02-01" "2027-03-01",
                "The loan is made before its first payment", 41, 11},
        Refusal{"DayCountWithoutDates", std::string(25, '\t') + "3", "A day count needs the first payment's date", 13, 12},
        Refusal{"UnknownDayCount", std::string(25, '\t') + "X", "P, 3, 5, 6 or A", 13, 12},
        Refusal{"CostsAsLargeAsTheLoan", std::string(26, '\t') + "100000.00", "The costs must be below the loan amount",
                21, 13},
        Refusal{"NegativeAmount", "-5.00", "An amount cannot be below 0", 21, 1}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// F2 checks every field again against the entry screen as it is then: an
// extra payment taken for a 360-payment loan is refused at F2 once the loan
// has ten payments.
TEST_F(PlanDialog, F2ChecksEveryFieldAgainstTheEntriesOfThen) {
    const std::vector<Seen> seen =
        run('L', {LOAN_100000, press(KEY_F6), type("\t\t\t5000.00\t12"), press(KEY_F2), type("\t\t\t\x19" "10"),
                  press(KEY_F6), press(KEY_F2)});
    ASSERT_GE(seen.size(), 8u);
    EXPECT_NE(row_of(seen[7].screen, MESSAGE_ROW).find("Period 12 is beyond the loan's 10 payments"),
              std::string::npos)
        << seen[7].screen;
    EXPECT_EQ(seen[7].row, dialog_row(2));
    EXPECT_EQ(seen[7].col, dialog_col(47));
}

// Esc leaves the plan in force as it was, whatever the fields were given.
TEST_F(PlanDialog, EscKeepsTheOldPlan) {
    const std::vector<Seen> seen = run('L', {LOAN_100000, press(KEY_F6), PLAN_KEYS, press(KEY_F2), press(KEY_F6),
                                             type("\x19" "999.00\t\t\t\x19"), press(KEY_ESC), press(KEY_F6)});
    ASSERT_GE(seen.size(), 9u);
    // Back on the entry screen as the plan left it, the plan window and all.
    EXPECT_EQ(seen[7].screen, PLAN_IN_FORCE);
    EXPECT_EQ(calc_state.plan.every.amount, 20000);
    EXPECT_EQ(calc_state.plan.once[0].amount, 500000);
    // Opened again, the dialog holds the plan in force.
    EXPECT_NE(row_of(seen[8].screen, dialog_row(1)).find("Extra Each Period:         200.00  From   1  Thru ___"),
              std::string::npos)
        << seen[8].screen;
}

// F10 clears the plan with the entries: no marker, no plan window, and
// the next compute is the loan alone.
TEST_F(PlanDialog, F10ClearsThePlanWithTheFields) {
    const std::vector<Seen> seen =
        run('L', {LOAN_100000, press(KEY_F6), PLAN_KEYS, press(KEY_F2), press(KEY_F10), LOAN_100000, press(KEY_F2)});
    ASSERT_GE(seen.size(), 8u);
    EXPECT_FALSE(plan_in_force(calc_state.plan, MODE_LOAN));
    EXPECT_EQ(row_of(seen[5].screen, 1), "                      ╔═════════════════════════════════╗");
    EXPECT_EQ(row_of(seen[5].screen, 7).find("Plan"), std::string::npos);
    // 360 payments, 170,451.76 of interest: the loan without the plan.
    EXPECT_EQ(row_of(seen[7].screen, 17), "                      ║   Int in Period:     170,451.76 ║");
    EXPECT_EQ(row_of(seen[7].screen, 7), "                      ║     Loan Amount:     100,000.00 ║");
    EXPECT_TRUE(calc_state.terms.extras.empty());
}

// The plan's marker on the top edge and F9's mark of a held loan on the
// bottom edge stand together; F10 takes both away.
TEST_F(PlanDialog, PlanMarkerStandsBesideTheHeldLoan) {
    const std::vector<Seen> seen =
        run('L', {LOAN_100000, press(KEY_F6), PLAN_KEYS, press(KEY_F2), press(KEY_F9), press(KEY_F10)});
    ASSERT_GE(seen.size(), 7u);
    EXPECT_EQ(row_of(seen[5].screen, 1), "                      ╔═══════ Plan in Force: F6 ═══════╗");
    EXPECT_EQ(row_of(seen[5].screen, 23), "                      ╚══════ A held: F9 compares ══════╝");
    // The held loan is the planned one.
    EXPECT_EQ(row_of(seen[5].screen, 8), row_of(PLAN_IN_FORCE, 8));
    EXPECT_EQ(row_of(seen[6].screen, 1), "                      ╔═════════════════════════════════╗");
    EXPECT_EQ(row_of(seen[6].screen, 23), "                      ╚═════════════════════════════════╝");
}

// "Save the Plan: Y" writes the plan file; the next start reads it and the
// plan is in force and shown as saved.
TEST_F(PlanDialog, SavedPlanIsInForceAtTheNextStart) {
    run('L', {LOAN_100000, press(KEY_F6), PLAN_KEYS, type("\tY"), press(KEY_F2)});
    EXPECT_EQ(read_file(config.file("amorta/plan")),
              "# The calculator's saved plan, read at start.\n"
              "mode=loan\n"
              "extra=200.00@1-32767\n"
              "extra_once=5000.00@12\n"
              "start=2027-02-01\n"
              "costs=1500.00\n");

    // The next start, as the program's own does it.
    calc_reset();
    ASSERT_FALSE(plan_in_force(calc_state.plan, MODE_LOAN));
    std::vector<std::string> warnings;
    ASSERT_EQ(load_plan(calc_state.plan, warnings), 0);
    EXPECT_TRUE(warnings.empty());
    const std::vector<Seen> seen = run('L', {press(KEY_F6), press(KEY_ESC), LOAN_100000, press(KEY_F2)});
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(row_of(seen[0].screen, 1), "                      ╔═══════ Plan in Force: F6 ═══════╗");
    EXPECT_NE(row_of(seen[1].screen, dialog_row(14)).find("Save the Plan: Y (Y=Yes, N=No)   The plan in force is saved"),
              std::string::npos)
        << seen[1].screen;
    EXPECT_NE(row_of(seen[1].screen, dialog_row(11)).find("First Payment: 2027-02-01"), std::string::npos);
    EXPECT_EQ(seen[4].screen, PLAN_IN_FORCE);
}

// A savings plan's extra deposits, from the dialog's first field: 50.00 in
// periods 1 to 3 and 500.00 at period 12 on 1,000.00 with 100.00 a month
// at 6 % for 12 months. By hand at 0.5 % a month (each interest to the
// cent): 1,000.00 earns 5.00, + 150.00 = 1,155.00; 5.78, 1,310.78; 6.55,
// 1,467.33; then 100.00 a month to 2,452.91 after the twelfth, and the
// 500.00 with it: 2,952.91. The present value is the plan's without them,
// 2,161.89, and the extras discounted, 50 x (1.005^-1 + 1.005^-2 + 1.005^-3)
// + 500 x 1.005^-12 = 148.51 + 470.95 = 619.47 (summed, then rounded).
TEST_F(PlanDialog, F2TakesTheSavingsExtraDeposits) {
    const std::vector<Seen> seen = run('A', {type("1000.00\t100.00\t\t12\t6.00"), press(KEY_F6),
                                             type("50.00\t1\t3\t500.00\t12"), press(KEY_F2)});
    ASSERT_GE(seen.size(), 5u);
    const std::string& screen = seen[4].screen;
    EXPECT_EQ(row_of(screen, 1), "                      ╔═══════ Plan in Force: F6 ═══════╗");
    EXPECT_NE(screen.find("2,781.36 ║"), std::string::npos) << screen;
    EXPECT_NE(screen.find("2,952.91 ║"), std::string::npos) << screen;
    EXPECT_NE(screen.find("│Extra Deposits:    │"), std::string::npos) << screen;
    EXPECT_NE(screen.find("│             650.00│"), std::string::npos) << screen;
    EXPECT_EQ(calc_state.plan.every.amount, 5000);
    EXPECT_EQ(calc_state.plan.every.from, 1);
    EXPECT_EQ(calc_state.plan.every.thru, 3);
    EXPECT_EQ(calc_state.plan.once[0].from, 12);
    EXPECT_EQ(calc_state.terms.extras.size(), 2u);
    EXPECT_EQ(calc_state.results.future_value, 295291);
    EXPECT_EQ(calc_state.results.present_value, 278136);
}

// The savings dialog checks its extras as the loan's does, against the
// plan's deposits; the refused field keeps the cursor (the savings
// dialog's frame corner is at column 4, row 6).
TEST_F(PlanDialog, SavingsExtrasAreCheckedAsTheLoansAre) {
    const struct {
        const char* name;
        std::string keys;
        const char* message;
        int col, row;
    } cases[] = {
        {"period beyond the plan", "50.00\t13", "Period 13 is beyond the plan's 12 deposits", 42, 1},
        {"thru before from", "50.00\t5\t2", "Thru 2 is before From 5", 52, 1},
        {"one-time extra without its period", "\t\t\t500.00\t", "Give the period of the extra deposit", 47, 2},
        {"period without its amount", "\t\t\t\t7", "An extra deposit needs its amount", 47, 2},
        {"negative amount", "-5.00", "An amount cannot be below 0", 21, 1},
    };
    constexpr int SAVINGS_MESSAGE_ROW = 6 + 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calc_reset();
        const std::vector<Seen> seen =
            run('A', {type("1000.00\t100.00\t\t12\t6.00"), press(KEY_F6), type(c.keys), press(KEY_TAB)});
        ASSERT_GE(seen.size(), 5u);
        EXPECT_NE(row_of(seen[4].screen, SAVINGS_MESSAGE_ROW).find(c.message), std::string::npos) << seen[4].screen;
        EXPECT_EQ(seen[4].col, 4 + c.col);
        EXPECT_EQ(seen[4].row, 6 + c.row);
        EXPECT_FALSE(plan_in_force(calc_state.plan, MODE_SAVINGS));
    }
}

// A savings goal: the payment that reaches it is worked out and written
// back, as --future-value works it out (the command line gives 348.89 for
// 1,000.00 at 6 % over 24 months to reach 10,000.00).
TEST_F(PlanDialog, SavingsGoalWorksOutThePayment) {
    const std::vector<Seen> seen =
        run('A', {type("1000.00\t\t\t24\t6.00"), press(KEY_F6), type(std::string(9, '\t') + "2027-01-31" "10000.00"),
                  press(KEY_F2)});
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(row_of(seen[4].screen, 8), "                      ║  Payment Amount:         348.89 ║ │Goal:              │");
    EXPECT_EQ(row_of(seen[4].screen, 9), "                      ║    (Maint Fees):            .00 ║ │          10,000.00│");
    EXPECT_EQ(row_of(seen[4].screen, 10), "                      ║ Number Payments:             24 ║ │Solved:     Payment│");
    EXPECT_EQ(row_of(seen[4].screen, 12), "                      ║  # Periods/Year:             12 ║ │Last:    2028-12-31│");
}

}  // namespace
