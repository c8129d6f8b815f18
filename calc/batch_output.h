// The output formats of the non-interactive mode, each written through the
// stream destination (destinations.h) to the descriptor given. terms are the
// prepared case, on which a schedule is walked; results are the finished
// results of the check walk. A failed write leaves print_job.status at
// PRINT_WRITE_ERROR.
#pragma once

#include "calc/batch_options.h"
#include "loan/schedule.h"
#include "loan/terms.h"

// The file destination's report, lines ended by LF: the summary, or the
// schedule with page breaks only when page lines were given.
void write_batch_text(int fd, const BatchRequest& request, const LoanTerms& terms, const LoanResults& results);

// RFC 4180: a header row, then the summary's row or one row a period.
void write_batch_csv(int fd, const BatchRequest& request, const LoanTerms& terms, const LoanResults& results);

// One object: the summary's values, and with a schedule its rows in an array.
void write_batch_json(int fd, const BatchRequest& request, const LoanTerms& terms, const LoanResults& results);
