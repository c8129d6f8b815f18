#include "calc/start/long_options.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "calc/batch/batch_case.h"
#include "calc/batch/batch_options.h"
#include "calc/batch/batch_output.h"
#include "calc/start/options.h"
#include "platform/command_line.h"

namespace {

const char HELP[] =
    "Usage: AMORTA [LETTERS]... [--colours normal|high]\n"
    "                                     the calculator on the screen, in the\n"
    "                                     PC's colours or high contrast\n"
    "       AMORTA --loan [OPTION]...     a loan, worked out on standard output\n"
    "       AMORTA --savings [OPTION]...  a savings plan, likewise\n"
    "       AMORTA --help | --version\n"
    "\n"
    "Letters, anywhere in any argument, in either case (AMORTA s, AMORTA /SN):\n"
    "  S, A  savings calculator        L  loan calculator (the default)\n"
    "  V     video reset with snow checking\n"
    "  N     no backdrop at start, the screen left as it was at exit\n"
    "  ?, H  the short usage text (exit status 1)\n"
    "\n"
    "Without the screen, when the first argument is a long option (then every\n"
    "argument is a long option or its value, also --option=value):\n"
    "  --loan            give all but one of --amount, --payment, --payments and\n"
    "                    --rate; the missing one is worked out as on the screen\n"
    "  --savings         give all four (with --future-value, all but one)\n"
    "  --amount A        loan amount or starting amount (10000, 10,000.00)\n"
    "  --payment P       payment a period, escrow or fees included\n"
    "  --payments N      number of payments, 1 to 32767 (savings: 0 to 32767)\n"
    "  --rate R          annual rate in percent, up to four decimals (8.25 or 8.25%;\n"
    "                    0: no interest)\n"
    "  --escrow E        escrow paid with each payment (loan)\n"
    "  --fees E          maintenance fee taken from each payment (savings)\n"
    "  --per-year K      payments a year (12)\n"
    "  --from F          first period of the range reported (1)\n"
    "  --thru T          last period of the range reported (the last payment)\n"
    "  --rule78          Rule of 78's interest (loan)\n"
    "  --begin           deposits at the beginning of each period (savings)\n"
    "  --extra X[@K[-L]] pay X more each period, at period K, or from K to L\n"
    "                    (loan, standard interest; may be repeated)\n"
    "  --schedule        the amortization schedule instead of the summary\n"
    "  --format F        text (the printed report), csv, json, or a journal of\n"
    "                    the schedule: ledger (ledger, hledger) or beancount\n"
    "  --year Y          year of the first period (this year)\n"
    "  --first-year-periods M  periods in the first year (--per-year)\n"
    "  --page-lines L    text: page breaks as on a printer of L lines\n"
    "  --start DATE      date of the first payment, YYYY-MM-DD: every row dated\n"
    "                    (--per-year 1, 2, 3, 4, 6, 12, 26, 52 or 365)\n"
    "  --funded DATE     date the loan is made (one period before --start; loan)\n"
    "  --day-count C     periodic, 30/360, actual/365, actual/360 or actual/actual:\n"
    "                    how a period's interest counts its days (loan, --start)\n"
    "  --costs C         points and fees paid at the start: the APR (loan)\n"
    "  --future-value F  the goal: the value left out reaches F (savings)\n"
    "Journals (--format ledger or beancount, which need --start):\n"
    "  --account-loan A  the loan's liability (Liabilities:Loan)\n"
    "  --account-savings A  the savings account (Assets:Savings)\n"
    "  --account-interest A  interest (Expenses:Interest; savings: Income:Interest)\n"
    "  --account-escrow A  escrow (Expenses:Escrow; loan)\n"
    "  --account-fees A  fees (Expenses:Fees; savings)\n"
    "  --account-from A  where payments come from, a loan goes (Assets:Checking)\n"
    "  --currency CODE   the amounts' commodity, as EUR or USD (XXX: none)\n"
    "Loans that change shape (standard interest, not with --rule78):\n"
    "  --rate-change R@K the annual rate R from period K on; the payment is\n"
    "                    worked out again for the payments left (may be repeated)\n"
    "  --keep-payment    the payment stays at a rate change; the loan ends sooner\n"
    "                    or later than --payments\n"
    "  --interest-only K payments 1 to K pay the interest only\n"
    "  --amortize-over M the payment repays the loan over M payments; the balance\n"
    "                    after --payments is due as a balloon with the last one\n"
    "  --balloon B       the balance left after --payments is B, paid with the last\n"
    "\n"
    "Exit status: 0 done; 1 values that admit no answer, or the usage text;\n"
    "2 a command line the program cannot take.\n";

// The text --help prints, for the name the program was run by.
std::string long_help_text() {
    std::string text = HELP;
    const std::string name = program_name();
    for (std::size_t at = text.find("AMORTA"); at != std::string::npos; at = text.find("AMORTA", at + name.size()))
        text.replace(at, 6, name);
    return text;
}

int print_help() {
    const std::string text = long_help_text();
    return print_text(text.data(), text.size());
}

int output_status(int write_error) {
    if (write_error == 0) return 0;
    error_line(std::string("standard output: ") + std::strerror(write_error));
    return 1;
}

int run_batch(const BatchRequest& r) {
    LoanTerms terms;
    LoanResults results;
    std::string error;
    if (prepare_batch_case(r, terms, error) != 0 || check_batch_case(r, terms, results, error) != 0) {
        error_line(error);
        return 1;
    }
    int write_error = 0;
    switch (r.format) {
    case BatchFormat::text: write_error = write_batch_text(STDOUT_FILENO, r, terms, results); break;
    case BatchFormat::csv: write_error = write_batch_csv(STDOUT_FILENO, r, terms, results); break;
    case BatchFormat::json: write_error = write_batch_json(STDOUT_FILENO, r, terms, results); break;
    case BatchFormat::ledger:
    case BatchFormat::beancount: write_error = write_batch_journal(STDOUT_FILENO, r, terms, results); break;
    }
    return output_status(write_error);
}

// A long option after option letters.
int run_later_long_option(const char* arg) {
    if (std::strcmp(arg, "--help") == 0) return print_help();
    if (std::strcmp(arg, "--version") == 0) return print_version();
    const std::string name = std::string(arg).substr(0, std::string(arg).find('='));
    if (is_batch_option(name))
        return usage_error(name + ": only with long options: the first argument must be one");
    return unknown_option(name.c_str());
}

}  // namespace

bool has_long_option(int argc, const char* const* argv) {
    for (int k = 1; k < argc; ++k)
        if (is_long_option(argv[k])) return true;
    return false;
}

int run_long_options(int argc, const char* const* argv) {
    if (argc > 1 && is_long_option(argv[1])) {
        BatchRequest r;
        std::string error;
        if (read_batch_options(argc, argv, r, error) != 0) return usage_error(error);
        if (r.help) return print_help();
        if (r.version) return print_version();
        return run_batch(r);
    }
    int first = 1;
    while (first < argc && !is_long_option(argv[first])) ++first;
    StartOptions letters;
    read_options(first, argv, letters);
    if (letters.usage) {
        write_usage();
        return 1;
    }
    return run_later_long_option(argv[first]);
}
