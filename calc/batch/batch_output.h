// The output formats of the non-interactive mode, each written through the
// stream destination (destinations.h) to the descriptor given. terms are the
// prepared case, on which a schedule is walked; results are the finished
// results of the check walk. Each returns 0, or the errno of the write that
// failed (the output stops there).
#pragma once

#include "calc/batch/batch_options.h"
#include "calc/print/report.h"
#include <memory>
#include <string>
#include "loan/schedule.h"
#include "loan/terms.h"

// The file destination's report, lines ended by LF: the summary, or the
// schedule with page breaks only when page lines were given.
int write_batch_text(int fd, const BatchRequest& request, const LoanTerms& terms, const LoanResults& results);

// RFC 4180: a header row, then the summary's row or one row a period.
int write_batch_csv(int fd, const BatchRequest& request, const LoanTerms& terms, const LoanResults& results);

// One object: the summary's values, and with a schedule its rows in an array.
int write_batch_json(int fd, const BatchRequest& request, const LoanTerms& terms, const LoanResults& results);

// A journal of the schedule's dated transactions (--format ledger, read by
// ledger and hledger, or --format beancount): the loan funded on its funding
// day (only when the range starts with period 1) and each payment of the
// range split into principal, extra principal, the balloon, interest and
// escrow; a savings plan opened with its starting amount, then each
// deposit, less its fee, and each period's interest. The accounts are the
// request's, else these; the commodity the request's.
int write_batch_journal(int fd, const BatchRequest& request, const LoanTerms& terms, const LoanResults& results);
inline constexpr const char* JOURNAL_LOAN_ACCOUNT = "Liabilities:Loan";
inline constexpr const char* JOURNAL_LOAN_INTEREST = "Expenses:Interest";
inline constexpr const char* JOURNAL_ESCROW_ACCOUNT = "Expenses:Escrow";
inline constexpr const char* JOURNAL_SAVINGS_ACCOUNT = "Assets:Savings";
inline constexpr const char* JOURNAL_SAVINGS_INTEREST = "Income:Interest";
inline constexpr const char* JOURNAL_FEES_ACCOUNT = "Expenses:Fees";
inline constexpr const char* JOURNAL_FROM_ACCOUNT = "Assets:Checking";

// The workbook (Summary and Schedule sheets, the schedule's figures as
// formulas with the engine's values cached) written to the file path names.
// Returns 0, else 1 with error saying why.
int write_batch_xlsx(const char* path, const BatchRequest& request, const LoanTerms& terms,
                     const LoanResults& results, std::string& error);

// Whether the workbook's library can be loaded; false with why.
bool workbook_writer_ready(std::string& why);

// The stream destination on fd, and a report begun on it: the writers'
// common start and end.
struct BatchStream {
    BatchStream(int fd, bool page_breaks);
    // Ends the report; the errno of a failed write, else 0.
    int end_report();
    int error = 0;
    std::unique_ptr<ReportDestination> out;
    Report report;
};
