// The saved plan's file: every value written and read back, wrong lines
// named and skipped, and a file that cannot be read or written said so.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "calc/shared/plan_file.h"
#include "calc/shared/state.h"
#include "loan/dates.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace {

int32_t day(const char* iso) {
    int32_t d = 0;
    EXPECT_TRUE(read_iso_date(iso, &d)) << iso;
    return d;
}

// A loan plan with every value set, and its file as written by hand.
LoanPlan full_loan_plan() {
    LoanPlan p;
    p.mode = MODE_LOAN;
    p.every = {12345, 13, 120};
    p.once[0] = {500000, 12, 12};
    p.once[1] = {1, 24, 24};
    p.once[2] = {99999999, 999, 999};
    p.changes[0] = {6.5, 61};
    p.changes[1] = {0.125, 73};
    p.changes[2] = {99.9999, 85};
    p.changes[3] = {7, 97};
    p.changes[4] = {8.25, 109};
    p.keep_payment = true;
    p.interest_only = 6;
    p.amortize_over = 0;
    p.has_balloon = true;
    p.balloon = 2000000;
    p.dated = true;
    p.first_payment_day = day("2028-02-29");
    p.has_funded = true;
    p.funded_day = day("2028-01-15");
    p.day_count = DayCount::actual_actual;
    p.costs = 150050;
    return p;
}

const char* const FULL_LOAN_FILE =
    "# The calculator's saved plan, read at start.\n"
    "mode=loan\n"
    "extra=123.45@13-120\n"
    "extra_once=5000.00@12\n"
    "extra_once=0.01@24\n"
    "extra_once=999999.99@999\n"
    "rate_change=6.5000@61\n"
    "rate_change=0.1250@73\n"
    "rate_change=99.9999@85\n"
    "rate_change=7.0000@97\n"
    "rate_change=8.2500@109\n"
    "keep_payment=yes\n"
    "interest_only=6\n"
    "balloon=20000.00\n"
    "start=2028-02-29\n"
    "funded=2028-01-15\n"
    "day_count=actual/actual\n"
    "costs=1500.50\n";

class PlanFile : public testing::Test {
protected:
    TempDir config;
    ScopedVariable config_home{"XDG_CONFIG_HOME", config.path};
    void SetUp() override { saved_plan = LoanPlan{}; }
};

TEST_F(PlanFile, EveryValueIsWrittenAndReadBack) {
    const LoanPlan loan = full_loan_plan();
    std::string why;
    ASSERT_EQ(save_plan(loan, why), 0) << why;
    EXPECT_EQ(read_file(config.file("amorta/plan")), FULL_LOAN_FILE);
    struct stat st{};
    ASSERT_EQ(stat(config.file("amorta").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    LoanPlan read;
    std::vector<std::string> warnings;
    ASSERT_EQ(load_plan(read, warnings), 0);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(same_plan(read, loan));
    EXPECT_EQ(read.once[2].amount, 99999999);
    EXPECT_EQ(read.changes[2].annual_rate, 99.9999);
    EXPECT_EQ(read.funded_day, day("2028-01-15"));
    EXPECT_TRUE(same_plan(saved_plan, loan));

    LoanPlan savings;
    savings.mode = MODE_SAVINGS;
    savings.dated = true;
    savings.first_payment_day = day("0001-01-01");
    savings.has_goal = true;
    savings.goal = 2147483647;
    savings.solves = GoalValue::rate;
    ASSERT_EQ(save_plan(savings, why), 0) << why;
    EXPECT_EQ(read_file(config.file("amorta/plan")),
              "# The calculator's saved plan, read at start.\n"
              "mode=savings\n"
              "start=0001-01-01\n"
              "goal=21474836.47\n"
              "goal_solves=rate\n");
    ASSERT_EQ(load_plan(read, warnings), 0);
    EXPECT_TRUE(same_plan(read, savings));
    EXPECT_EQ(read.solves, GoalValue::rate);

    // Extra deposits alone are a savings plan in force.
    LoanPlan deposits;
    deposits.mode = MODE_SAVINGS;
    deposits.every = {2500, 2, 40};
    deposits.once[0] = {100000, 12, 12};
    ASSERT_EQ(save_plan(deposits, why), 0) << why;
    EXPECT_EQ(read_file(config.file("amorta/plan")),
              "# The calculator's saved plan, read at start.\n"
              "mode=savings\n"
              "extra=25.00@2-40\n"
              "extra_once=1000.00@12\n");
    ASSERT_EQ(load_plan(read, warnings), 0);
    EXPECT_TRUE(same_plan(read, deposits));
    EXPECT_TRUE(plan_in_force(read, MODE_SAVINGS));
    EXPECT_FALSE(plan_in_force(read, MODE_LOAN));
}

// Each wrong line is named with its number and skipped; the lines around
// it are still read.
TEST_F(PlanFile, WrongLinesAreNamedAndSkipped) {
    const struct {
        const char* line;
        const char* warning;
    } cases[] = {
        {"extra=12.345@1-10", "extra: '12.345@1-10' is not AMOUNT@FROM-THRU"},
        {"extra=100@10-5", "extra: '100@10-5' is not AMOUNT@FROM-THRU"},
        {"extra=100@5", "extra: '100@5' is not AMOUNT@FROM-THRU"},
        {"extra_once=100@0", "extra_once: '100@0' is not AMOUNT@PERIOD"},
        {"extra_once=21474836.48@3", "extra_once: '21474836.48@3' is not AMOUNT@PERIOD"},
        {"rate_change=100@12", "rate_change: '100@12' is not RATE@PERIOD"},
        {"rate_change=5.12345@12", "rate_change: '5.12345@12' is not RATE@PERIOD"},
        {"rate_change=-1@12", "rate_change: '-1@12' is not RATE@PERIOD"},
        {"start=2027-02-30", "start: '2027-02-30' is not a date YYYY-MM-DD"},
        {"funded=27-01-01", "funded: '27-01-01' is not a date YYYY-MM-DD"},
        {"day_count=act/365", "day_count: 'act/365' is not periodic, 30/360"},
        {"keep_payment=maybe", "keep_payment: 'maybe' is not yes or no"},
        {"interest_only=1.5", "interest_only: '1.5' is not a count"},
        {"goal_solves=everything", "goal_solves: 'everything' is not deposit, payment, count or rate"},
        {"colour=red", "unknown name 'colour'"},
        {"no equals sign", "not name=value"},
        {"costs=\x1b[2J", "costs: '\\x1B[2J' is not an amount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = std::string("mode=loan\nextra=50@1-12\n") + c.line + "\ncosts=10.00\n";
        LoanPlan plan;
        const std::vector<std::string> warnings = read_plan_text(text, "PATH", plan);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind(std::string("PATH:3: ") + c.warning, 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find("; the line is skipped"), std::string::npos);
        EXPECT_EQ(plan.every.amount, 5000);
        EXPECT_EQ(plan.costs, 1000);
    }
    // A sixth rate change and a fourth single extra have no place.
    LoanPlan plan;
    std::string many = "mode=loan\n";
    for (int k = 1; k <= 6; ++k) many += "rate_change=5@" + std::to_string(k * 10) + "\n";
    for (int k = 1; k <= 4; ++k) many += "extra_once=1@" + std::to_string(k) + "\n";
    const std::vector<std::string> warnings = read_plan_text(many, "PATH", plan);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "PATH:7: more than 5 rate changes; the line is skipped");
    EXPECT_EQ(warnings[1], "PATH:11: more than 3 single extra payments; the line is skipped");
    EXPECT_EQ(plan.changes[4].from, 50);
    // Without its mode nothing of the file is used.
    const std::vector<std::string> no_mode = read_plan_text("costs=10\n", "PATH", plan);
    ASSERT_EQ(no_mode.size(), 1u);
    EXPECT_EQ(no_mode[0], "PATH: no mode=loan or mode=savings line; the plan is not used");
    EXPECT_EQ(plan.mode, 0);
    EXPECT_EQ(plan.costs, 0);
}

TEST_F(PlanFile, MissingUnreadableAndUnwritableFiles) {
    LoanPlan plan = full_loan_plan();
    std::vector<std::string> warnings;
    // No file: no plan, nothing to say, the plan given left alone.
    EXPECT_EQ(load_plan(plan, warnings), 1);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(same_plan(plan, full_loan_plan()));
    // A directory where the file should be: said, and not used.
    ASSERT_EQ(mkdir(config.file("amorta").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(config.file("amorta/plan").c_str(), 0700), 0);
    EXPECT_EQ(load_plan(plan, warnings), 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(config.file("amorta/plan") + ": "), std::string::npos);
    EXPECT_NE(warnings[0].find("; the plan in it is not used"), std::string::npos);
    // And a save then fails, saying where, leaving the directory as it was.
    std::string why;
    EXPECT_EQ(save_plan(plan, why), 1);
    EXPECT_EQ(why.rfind(config.file("amorta/plan") + ": ", 0), 0u) << why;
    struct stat st{};
    ASSERT_EQ(stat(config.file("amorta/plan").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

}  // namespace
