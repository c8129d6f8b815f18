// One case of the non-interactive mode, worked out by the engine the entry
// screen uses: the request's values as the engine's terms, the missing one
// solved and the range clamped, then the schedule walked.
#pragma once

#include <string>

#include "calc/batch/batch_options.h"
#include "loan/schedule.h"
#include "loan/terms.h"

// The request's values as terms, under the exact reach, with the year
// numbering of the rows (the current year unless one was given).
LoanTerms batch_terms(const BatchRequest& request);

// Returns 0 with terms solved and ready for the schedule, else 1 with error
// naming the option whose value admits no answer.
int prepare_batch_case(const BatchRequest& request, LoanTerms& terms, std::string& error);

// Walks the case once without output (the rows looked at only when a
// schedule is asked for), so that nothing is written when a value is beyond
// the exact-money limit or a year beyond 9999. Returns 0 with results
// holding the finished results, else 1 with error.
int check_batch_case(const BatchRequest& request, const LoanTerms& terms, LoanResults& results, std::string& error);
