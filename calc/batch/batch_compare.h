// Two loans (or two savings plans) side by side on the command line:
//   --loan OPTIONS... --vs OPTIONS...
// The options after --vs are the second plan's; it takes every option of
// the first that it does not give again. With --refinance-at K the second
// loan refinances the first after its payment K: its amount is the first's
// balance then (plus --costs with --roll-costs), its payments those the
// first has left unless it gives --payments or --payment, its rate the
// first's unless it gives --rate (or solves it); it takes none of the
// first's amount, payment, count, costs, dates, extra payments or shape,
// since those belong to the first loan's own schedule.
#pragma once

#include <string>
#include <vector>

#include "calc/batch/batch_options.h"
#include "loan/compare.h"

// The options that only the second plan takes.
inline constexpr const char* VS_OPTION = "--vs";
inline constexpr const char* REFINANCE_AT_OPTION = "--refinance-at";
inline constexpr const char* ROLL_COSTS_OPTION = "--roll-costs";

struct BatchComparison {
    BatchRequest a, b;  // b is read only once a is solved when refinancing
    bool refinance = false;
    Refinance plan;
    // The second plan's arguments as they are before the refinance's own
    // values are added, program name first.
    std::vector<std::string> b_args;
};

// Whether the command line compares two plans.
bool is_comparison(int argc, const char* const* argv);

// Reads both plans' options. Returns 0 with the comparison (or a's help or
// version set), else 1 with error naming the option.
int read_batch_comparison(int argc, const char* const* argv, BatchComparison& comparison, std::string& error);

// Both plans worked out. Returns 0, 1 with error when the values admit no
// answer, or 2 with error for a second plan's option the reader refuses.
struct ComparedPlans {
    LoanTerms a_terms, b_terms;
    LoanResults a_results, b_results;
    PlanComparison figures;
    bool refinance = false;
    Refinance plan;
    RefinanceResult refinanced;
    BatchFormat format = BatchFormat::text;
};
int work_out_comparison(BatchComparison& comparison, ComparedPlans& out, std::string& error);

// The three formats: text side by side (A, B, difference columns); CSV a
// row for each plan and one for the difference, the first column "loan";
// JSON an object with "a", "b" and "difference". Refinancing adds the
// break-even period and the lifetime saving. Each returns 0, or the errno
// of the write that failed.
int write_comparison_text(int fd, const ComparedPlans& plans);
int write_comparison_csv(int fd, const ComparedPlans& plans);
int write_comparison_json(int fd, const ComparedPlans& plans);
