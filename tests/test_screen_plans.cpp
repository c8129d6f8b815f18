// A plan on the entry screen against the command line given the same plan
// as options: the screen's figures and the plan window's against the JSON
// summary, and the schedule and the summary F8 prints to a file against
// --format text --schedule and --format text, byte for byte. Both run the
// one engine, so any difference is a plan handed over differently.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/screen/plan_window.h"
#include "calc/shared/plan.h"
#include "calc/shared/state.h"
#include "loan/dates.h"
#include "support/batch_run.h"
#include "support/compute_request.h"
#include "support/print_fixture.h"

namespace {

int32_t day(const char* iso) {
    int32_t d = 0;
    EXPECT_TRUE(read_iso_date(iso, &d)) << iso;
    return d;
}

struct PlanCase {
    const char* name;
    Entry entry;
    LoanPlan plan;
    std::vector<std::string> options;  // the same plan on the command line
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

LoanPlan loan_plan() {
    LoanPlan p;
    p.mode = MODE_LOAN;
    return p;
}

LoanPlan savings_plan() {
    LoanPlan p;
    p.mode = MODE_SAVINGS;
    return p;
}

std::vector<PlanCase> cases() {
    std::vector<PlanCase> out;
    {
        LoanPlan p = loan_plan();
        p.every = {20000, 1, PERIODS_MAX};
        p.once[0] = {500000, 12, 12};
        p.dated = true;
        p.first_payment_day = day("2027-02-01");
        p.costs = 150000;
        out.push_back({"ExtrasDatesAndCosts", {'L', "100000.00", "", "360", "8.25", "S"}, p,
                       {"--extra", "200", "--extra", "5000@12", "--start", "2027-02-01", "--costs", "1500"}});
    }
    {
        LoanPlan p = loan_plan();
        p.every = {5000, 13, 60};
        p.once[0] = {100000, 24, 24};
        p.once[1] = {250000, 48, 48};
        out.push_back({"ExtrasOverARange", {'L', "30000.00", "", "72", "7.5", "S"}, p,
                       {"--extra", "50@13-60", "--extra", "1000@24", "--extra", "2500@48"}});
    }
    {
        LoanPlan p = loan_plan();
        p.changes[0] = {7.5, 61};
        p.changes[1] = {8.0, 121};
        out.push_back({"RateChangesWithNewPayments", {'L', "200000.00", "", "360", "6", "S"}, p,
                       {"--rate-change", "7.5@61", "--rate-change", "8@121"}});
    }
    {
        LoanPlan p = loan_plan();
        p.changes[0] = {6.5, 37};
        p.keep_payment = true;
        out.push_back({"RateChangeKeepingThePayment", {'L', "150000.00", "", "240", "5", "S"}, p,
                       {"--rate-change", "6.5@37", "--keep-payment"}});
    }
    {
        LoanPlan p = loan_plan();
        p.interest_only = 24;
        p.has_balloon = true;
        p.balloon = 10000000;
        out.push_back({"InterestOnlyAndBalloon", {'L', "250000.00", "", "120", "7", "S"}, p,
                       {"--interest-only", "24", "--balloon", "100000"}});
    }
    {
        LoanPlan p = loan_plan();
        p.amortize_over = 360;
        out.push_back({"AmortizedOverMorePayments", {'L', "300000.00", "", "84", "6.5", "S"}, p,
                       {"--amortize-over", "360"}});
    }
    {
        LoanPlan p = loan_plan();
        p.dated = true;
        p.first_payment_day = day("2027-03-15");
        p.has_funded = true;
        p.funded_day = day("2027-01-20");
        p.day_count = DayCount::actual_365;
        p.costs = 75000;
        out.push_back({"OddFirstPeriodActual365", {'L', "50000.00", "", "60", "9", "S"}, p,
                       {"--start", "2027-03-15", "--funded", "2027-01-20", "--day-count", "actual/365", "--costs", "750"}});
    }
    {
        LoanPlan p = loan_plan();
        p.dated = true;
        p.first_payment_day = day("2027-01-31");
        p.day_count = DayCount::thirty_360;
        p.changes[0] = {4.25, 13};
        out.push_back({"MonthEndDates30360", {'L', "80000.00", "", "48", "5.5", "S"}, p,
                       {"--start", "2027-01-31", "--day-count", "30/360", "--rate-change", "4.25@13"}});
    }
    {
        LoanPlan p = savings_plan();
        p.has_goal = true;
        p.goal = 1000000;
        p.solves = GoalValue::payment;
        out.push_back({"SavingsGoalSolvesThePayment", {'A', "1000.00", "", "24", "6", "E"}, p, {"--future-value", "10000"}});
    }
    {
        LoanPlan p = savings_plan();
        p.has_goal = true;
        p.goal = 2000000;
        p.solves = GoalValue::count;
        out.push_back({"SavingsGoalSolvesTheCount", {'A', "500.00", "200.00", "", "5", "B"}, p,
                       {"--future-value", "20000"}});
    }
    {
        LoanPlan p = savings_plan();
        p.dated = true;
        p.first_payment_day = day("2027-06-30");
        out.push_back({"DatedSavings", {'A', "1000.00", "100.00", "36", "4", "E"}, p, {"--start", "2027-06-30"}});
    }
    {
        LoanPlan p = savings_plan();
        p.every = {5000, 1, 3};
        p.once[0] = {50000, 12, 12};
        out.push_back({"SavingsExtraDeposits", {'A', "1000.00", "100.00", "12", "6", "E"}, p,
                       {"--extra", "50@1-3", "--extra", "500@12"}});
    }
    {
        LoanPlan p = savings_plan();
        p.every = {2500, 6, 60};
        p.once[0] = {100000, 24, 24};
        p.once[1] = {20000, 2, 2};
        p.has_goal = true;
        p.goal = 2000000;
        p.solves = GoalValue::count;
        out.push_back({"SavingsExtraDepositsAtTheBeginningTowardsAGoal", {'A', "500.00", "200.00", "", "5", "B"}, p,
                       {"--extra", "25@6-60", "--extra", "1000@24", "--extra", "200@2", "--future-value", "20000"}});
    }
    {
        LoanPlan p = savings_plan();
        p.every = {1000, 1, PERIODS_MAX};
        p.has_goal = true;
        p.goal = 500000;
        p.solves = GoalValue::payment;
        p.dated = true;
        p.first_payment_day = day("2027-06-30");
        out.push_back({"DatedSavingsExtraDepositsTowardsAGoalPayment", {'A', "1000.00", "", "36", "4", "E"}, p,
                       {"--extra", "10", "--start", "2027-06-30", "--future-value", "5000"}});
    }
    return out;
}

int64_t json_cents(const nlohmann::json& v) { return std::llround(v.get<double>() * 100); }

std::string iso(int32_t d) {
    char text[11];
    iso_date_text(d, text);
    return text;
}

class ScreenPlans : public PrintTest, public testing::WithParamInterface<PlanCase> {
protected:
    void enter_plan(const PlanCase& c) {
        enter(c.entry);
        calc_state.plan = c.plan;
    }
    std::vector<std::string> args(const PlanCase& c) { return with(args_of(c.entry), c.options); }
};

TEST_P(ScreenPlans, ScreenFiguresEqualTheCommandLinesJson) {
    const PlanCase& c = GetParam();
    enter_plan(c);
    ASSERT_EQ(compute_request(calc_state, false), 0);
    const ProgramRun run = amorta(with(args(c), {"--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    const CalcState& s = calc_state;
    const std::vector<std::pair<std::string, std::string>> screen = screen_figures(s);
    for (const auto& [name, value] : screen) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(json.contains(name));
        EXPECT_EQ(std::llround(json[name].get<double>() * 10000), std::llround(std::stod(value) * 10000));
    }
    // What the plan window shows.
    const PlanEffects f = plan_effects(s.terms, s.results, s.plan.costs);
    const char* made = json.contains("payments_made") ? "payments_made" : "payments";
    EXPECT_EQ(f.payments_made, json[made].get<int>());
    EXPECT_EQ(f.extras, json.contains("interest_saved"));
    if (f.extras) {
        EXPECT_EQ(f.interest_saved, json_cents(json["interest_saved"]));
        EXPECT_EQ(f.payments_saved, json["payments_saved"].get<int>());
    }
    EXPECT_EQ(f.balloon, json.contains("balloon"));
    if (f.balloon) {
        EXPECT_EQ(f.balloon_amount, json_cents(json["balloon"]));
    }
    EXPECT_EQ(f.dated, json.contains("last_date"));
    if (f.dated) {
        EXPECT_EQ(iso(f.first_day), json["first_date"].get<std::string>());
        EXPECT_EQ(iso(f.last_day), json["last_date"].get<std::string>());
    }
    EXPECT_EQ(f.costs, json.contains("apr"));
    if (f.costs) {
        ASSERT_TRUE(f.apr_found);
        EXPECT_EQ(std::llround(f.apr * 10000), std::llround(json["apr"].get<double>() * 10000));
        EXPECT_EQ(std::llround(f.effective_rate * 10000), std::llround(json["effective_rate"].get<double>() * 10000));
    }
    EXPECT_FALSE(plan_window_lines(s).empty());
}

// F8's amortization schedule of the plan to a file is the command line's
// text schedule of it, page breaks and all.
TEST_P(ScreenPlans, PrintedScheduleIsTheCommandLinesText) {
    const PlanCase& c = GetParam();
    enter_plan(c);
    script(dialog("2027", c.entry.mode == 'L' ? "12" : "12", "66", "report.txt"));
    ASSERT_EQ(compute_request(calc_state, true), 0);
    std::string printed = read_file("report.txt");
    for (std::size_t at; (at = printed.find("\r\n")) != std::string::npos;) printed.erase(at, 1);
    ASSERT_FALSE(printed.empty());
    std::vector<std::string> more = {"--schedule", "--page-lines", "66"};
    if (!c.plan.dated) more.insert(more.end(), {"--year", "2027", "--first-year-periods", "12"});
    const ProgramRun run = amorta(with(args(c), more));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, printed);
    // The plan's lines are there: a rate change's line, a row's date.
    if (!c.plan.changes[0].from) return;
    EXPECT_NE(printed.find("Rate now "), std::string::npos);
}

// F8's Summary Only of the plan to a file is the command line's text
// summary of it: the summary, then the plan's dates, goal, costs and APR.
TEST_P(ScreenPlans, PrintedSummaryIsTheCommandLinesText) {
    const PlanCase& c = GetParam();
    enter_plan(c);
    script(dialog("2027", "12", "66", "report.txt"));
    ASSERT_EQ(compute_request(calc_state, false), 0);
    print_request_summary(calc_state);
    std::string printed = read_file("report.txt");
    for (std::size_t at; (at = printed.find("\r\n")) != std::string::npos;) printed.erase(at, 1);
    ASSERT_FALSE(printed.empty());
    const ProgramRun run = amorta(with(args(c), {"--format", "text"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, printed);
    // The lines the plan's options ask for are there, in this order.
    std::vector<const char*> asked;
    if (c.plan.dated) asked.insert(asked.end(), {"     First Payment: ", "     Last Payment: "});
    if (c.plan.has_goal) asked.push_back("     Goal: ");
    if (c.plan.costs > 0) asked.insert(asked.end(), {"     Costs: ", "     APR: ", "     Effective Rate: "});
    std::size_t from = printed.rfind("=====");
    ASSERT_NE(from, std::string::npos);
    for (const char* line : asked) {
        const std::size_t at = printed.find(std::string("\n") + line, from);
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos) from = at + 1;
    }
    if (asked.empty()) {
        EXPECT_EQ(printed.find(": ", printed.rfind("=====")), std::string::npos) << printed;
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, ScreenPlans, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

struct RefusedPlan {
    PlanCase plan;
    const char* per_year;  // "" for 12
    const char* message;   // on the entry screen's error row
};

std::vector<RefusedPlan> refused_plans() {
    std::vector<RefusedPlan> out;
    LoanPlan extra = loan_plan();
    extra.every = {5000, 1, PERIODS_MAX};
    out.push_back({{"RuleOf78sWithExtras", {'L', "10000.00", "", "12", "12", "7"}, extra, {"--extra", "50"}},
                   "",
                   "PLAN NEEDS STANDARD INTEREST"});
    LoanPlan change = loan_plan();
    change.changes[0] = {9, 100};
    out.push_back({{"RateChangeWithTheRateLeftOut", {'L', "10000.00", "200.00", "60", "", "S"}, change,
                    {"--rate-change", "9@100"}},
                   "",
                   "RATE CHANGES NEED THE RATE"});
    out.push_back({{"RateChangeAfterTheSolvedEnd", {'L', "10000.00", "200.00", "", "8", "S"}, change,
                    {"--rate-change", "9@100"}},
                   "",
                   "RATE CHANGE PAST LOAN'S END"});
    LoanPlan kept = loan_plan();
    kept.changes[0] = {20, 2};
    kept.keep_payment = true;
    out.push_back({{"KeptPaymentBelowTheNewInterest", {'L', "10000.00", "", "360", "8", "S"}, kept,
                    {"--rate-change", "20@2", "--keep-payment"}},
                   "",
                   "KEPT PAYMENT NEVER REPAYS"});
    LoanPlan balloon = loan_plan();
    balloon.has_balloon = true;
    balloon.balloon = 100000;
    out.push_back({{"BalloonWithTheCountLeftOut", {'L', "10000.00", "200.00", "", "8", "S"}, balloon,
                    {"--balloon", "1000"}},
                   "",
                   "BALLOON NEEDS NUMBER PAYMENTS"});
    LoanPlan interest_only = loan_plan();
    interest_only.interest_only = 60;
    out.push_back({{"InterestOnlyTheWholeTerm", {'L', "10000.00", "", "60", "8", "S"}, interest_only,
                    {"--interest-only", "60"}},
                   "",
                   "INTEREST-ONLY NOT BELOW TERM"});
    LoanPlan costs = loan_plan();
    costs.costs = 2000000;
    out.push_back({{"CostsAboveTheSolvedAmount", {'L', "", "200.00", "60", "8", "S"}, costs, {"--costs", "20000"}},
                   "",
                   "COSTS NOT BELOW LOAN AMOUNT"});
    LoanPlan dated = loan_plan();
    dated.dated = true;
    dated.first_payment_day = day("2027-01-15");
    out.push_back({{"DatesAtTwentyFourAYear", {'L', "10000.00", "", "60", "8", "S"}, dated,
                    {"--start", "2027-01-15", "--per-year", "24"}},
                   " 24",
                   "NO DATES AT THESE PERIODS/YEAR"});
    return out;
}

// What the command line refuses of a plan, the screen refuses too, saying
// what on its error row; without the plan the same entries compute.
TEST_F(ScreenPlans, TheScreenRefusesWhatTheCommandLineRefuses) {
    for (const RefusedPlan& c : refused_plans()) {
        SCOPED_TRACE(c.plan.name);
        enter(c.plan.entry);
        if (*c.per_year) std::memcpy(calc_state.periods_per_year_text, c.per_year, COUNT_WIDTH);
        calc_state.plan = c.plan.plan;
        EXPECT_EQ(compute_request(calc_state, false), 1);
        EXPECT_STREQ(compute_refusal(), c.message);
        const ProgramRun run = amorta(with(args_of(c.plan.entry), c.plan.options));
        EXPECT_NE(run.status, 0) << run.out;  // 2 for options that exclude each other, 1 for values without an answer
        EXPECT_NE(run.err, "");
        calc_state.plan = LoanPlan{};
        if (*c.plan.entry.rate) {
            EXPECT_EQ(compute_request(calc_state, false), 0);
        }
    }
}

}  // namespace
