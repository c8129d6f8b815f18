// The lines a plan adds below the summary, the same on the screen's print
// path and in the command line's text: the first and last payment dates of
// dated terms, a savings goal, and a loan's costs with the APR and the
// effective rate they make. The command line's CSV columns and JSON keys
// are their names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/print/report.h"
#include "loan/schedule.h"
#include "loan/terms.h"

struct SummaryLine {
    const char* name;   // first_date, last_date, goal, costs, apr, effective_rate
    const char* title;  // as the report writes it: "First Payment" ...
    std::string value;  // a date YYYY-MM-DD, a plain amount or rate, "null" for an APR not found
    const char* unit;   // after the value in the report: "%" for the rates
    bool date;          // a word rather than a number
};

// The lines of solved terms and their walk's results, in the order the
// report writes them: the dates when the terms are dated, the goal when
// given, the costs (of a loan only) when given, each line only when there.
std::vector<SummaryLine> summary_lines(const LoanTerms& terms, const LoanResults& results,
                                       std::optional<int64_t> goal, std::optional<int64_t> costs);

// The lines to the report already begun, one a report line:
// "     First Payment: 2027-02-01".
void summary_lines_report(Report& report, const std::vector<SummaryLine>& lines);
