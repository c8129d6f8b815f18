// The plan kept between runs: a file of its own beside the user's settings
// file, "name=value" lines in the order below, written whole or not at all
// and read at start, a wrong line named in a warning and skipped.
//
//   mode=loan | savings
//   extra=AMOUNT@FROM-THRU        one each period (THRU 32767: to the end)
//   extra_once=AMOUNT@PERIOD      up to three
//   rate_change=RATE@PERIOD       up to five
//   keep_payment=yes | no
//   interest_only=COUNT
//   amortize_over=COUNT
//   balloon=AMOUNT
//   start=YYYY-MM-DD              the first payment
//   funded=YYYY-MM-DD             the day the loan is made
//   day_count=periodic | 30/360 | actual/365 | actual/360 | actual/actual
//   costs=AMOUNT
//   goal=AMOUNT
//   goal_solves=deposit | payment | count | rate
//
// Amounts as plain numbers (1500.00), rates with up to four decimals.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/shared/plan.h"

// The file under the user's settings directory (config_home).
inline constexpr const char* USER_PLAN_FILE = "amorta/plan";

// The path of the user's plan file: 0, or ENOENT without a settings directory.
int user_plan_path(std::string& path);

// The plan as the file holds it.
std::string plan_text(const LoanPlan& plan);

// The lines of text, the contents of the file at path, into plan (from an
// empty one): each wrong line skipped with a warning "PATH:LINE: problem".
std::vector<std::string> read_plan_text(std::string_view text, const std::string& path, LoanPlan& plan);

// Writes the plan to the user's plan file, making its directory; 0, or 1
// with why (the path and what went wrong).
int save_plan(const LoanPlan& plan, std::string& why);

// The user's plan file into plan: 0 with the plan read (warnings for its
// wrong lines), else 1 when there is none to read (or it cannot be read:
// then a warning says why) and plan is untouched.
int load_plan(LoanPlan& plan, std::vector<std::string>& warnings);

// Whether two plans are the same plan.
bool same_plan(const LoanPlan& a, const LoanPlan& b);

// The plan saved or read last in this run, that the dialog shows as saved.
extern LoanPlan saved_plan;
