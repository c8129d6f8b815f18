// The command line of the non-interactive mode (--loan, --savings): every
// argument a long option or an option's value, read into one request.
#pragma once

#include <cstdint>
#include <string>

#include "calc/batch/journal_names.h"
#include "calc/shared/state.h"
#include "loan/day_count.h"

enum class BatchFormat : uint8_t { text, csv, json, ledger, beancount, xlsx };

// A journal of the schedule's dated transactions, for an accounting program.
inline bool is_journal(BatchFormat f) { return f == BatchFormat::ledger || f == BatchFormat::beancount; }

// Limits of the values the mode takes.
inline constexpr int64_t BATCH_AMOUNT_MAX = EXACT_REACH.amount_max;  // cents a double holds exactly
inline constexpr int32_t BATCH_PER_YEAR_MAX = 999;
inline constexpr int32_t BATCH_YEAR_MAX = 9999;
inline constexpr int32_t BATCH_PAGE_LINES_MIN = 10;  // a heading, a period and its totals
inline constexpr int32_t BATCH_PAGE_LINES_MAX = 999;

struct BatchRequest {
    int16_t mode = 0;  // MODE_LOAN or MODE_SAVINGS; 0 until given
    // Amounts in cents; a value not given is 0 with its flag false.
    int64_t amount = 0, payment = 0, escrow = 0;
    int32_t payments = 0;
    double rate = 0;  // percent a year
    bool has_amount = false, has_payment = false, has_payments = false, has_rate = false;
    int32_t per_year = 12;
    int32_t from = 1, thru = PERIODS_MAX;  // clamped to the loan as on the screen
    char type = 0;                         // 'S', '7', 'B' or 'E'; 0 until known
    ExtraPayments extras;
    bool schedule = false;
    BatchFormat format = BatchFormat::text;
    std::string output;              // -o FILE, --output FILE; empty: standard output
    int32_t year = 0;                // 0: the current year
    int32_t first_year_periods = 0;  // 0: per_year
    int32_t page_lines = 0;          // 0: no page breaks
    bool help = false, version = false;  // --help or --version met first
    // Loan mode: rate changes, interest-only periods, a balloon.
    LoanShape shape;
    // Dated rows: the first payment's and the loan's day numbers
    // (loan/dates.h), and the day count of the interest.
    bool has_start = false, has_funded = false, has_day_count = false;
    int32_t start_day = 0, funded_day = 0;
    DayCount day_count = DayCount::periodic;
    // A loan's finance charges paid at the start, for its APR.
    bool has_costs = false;
    int64_t costs = 0;
    // A savings plan's goal: its future value at least this.
    bool has_goal = false;
    int64_t goal = 0;
    // Journals: the accounts named (empty: the mode's default, see
    // batch_output.h) and the commodity of every amount.
    std::string account_loan, account_savings, account_interest, account_escrow, account_fees, account_from;
    std::string currency = JOURNAL_CURRENCY;
};

// Reads argv[1..argc-1]. Returns 0 with the request filled in (or with help
// or version set, the rest unread), else 1 with error naming the option and
// what is wrong.
int read_batch_options(int argc, const char* const* argv, BatchRequest& request, std::string& error);

// Whether name (without a value) is an option of the mode.
bool is_batch_option(const std::string& name);
// Whether the option of that name takes a value.
bool batch_option_takes_value(const std::string& name);

// Reads an amount as people write it: 10000, 10000.5, 10,000.00; at most
// two decimals and BATCH_AMOUNT_MAX. Returns 0 with *cents, else 1 with why.
int read_batch_amount(const std::string& text, int64_t* cents, std::string& why);
