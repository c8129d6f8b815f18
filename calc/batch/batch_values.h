// The values the command-line formats write: the summary's by name, and
// the schedule's columns and rows.
#pragma once

#include <string>
#include <vector>

#include "calc/batch/batch_options.h"
#include "calc/print/plain_numbers.h"
#include "loan/schedule.h"
#include "loan/terms.h"

// The summary's values by name, as CSV columns and JSON keys give them:
// amounts and rates as plain numbers, mode and type as words (quoted true).
struct SummaryValue {
    const char* name;
    std::string value;
    bool quoted;
};
// With a request, the values its options add: first_date and last_date
// (--start), goal (--future-value), costs, apr and effective_rate (--costs).
std::vector<SummaryValue> batch_summary(const LoanTerms& terms, const LoanResults& results,
                                        const BatchRequest* request = nullptr);

// The schedule's columns, and one row's values in their order (each at
// most PLAIN_AMOUNT_SIZE bytes). Returns the number of columns.
int row_columns(const LoanTerms& terms, const char* names[]);
int row_values(const LoanTerms& terms, const ScheduleRow& row, char values[][PLAIN_AMOUNT_SIZE]);
inline constexpr int ROW_COLUMNS_MAX = 10;
