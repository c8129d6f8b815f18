#include "calc/start/long_options.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "calc/batch/batch_case.h"
#include "calc/batch/batch_compare.h"
#include "calc/batch/batch_options.h"
#include "calc/batch/batch_output.h"
#include "calc/batch/batch_target.h"
#include "calc/start/options.h"
#include "chart/cell_chart.h"
#include "chart/chart_text.h"
#include "platform/command_line.h"
#include "platform/console_text.h"
#include "platform/output_kind.h"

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
    "                    (loan, standard interest; savings: deposit X more;\n"
    "                    may be repeated)\n"
    "  --schedule        the amortization schedule instead of the summary\n"
    "  --format F        text (the printed report), csv, json, a journal of the\n"
    "                    schedule: ledger (ledger, hledger) or beancount, xlsx\n"
    "                    (a workbook: the summary, and the schedule as formulas;\n"
    "                    not to a terminal), chart (the balance over the term\n"
    "                    and each year's interest and principal, drawn in text),\n"
    "                    svg (the same charts as an SVG file) or html (a web\n"
    "                    page: the summary, the charts and the whole schedule)\n"
    "  -o, --output FILE write to FILE instead of standard output (- for it);\n"
    "                    FILE is replaced only once all is written\n"
    "  --width W         chart: columns, 40 to 1000 (the terminal's, else 80)\n"
    "  --height H        chart: rows, 12 to 500 (the terminal's less one, else 24)\n"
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
    "Two cases side by side: AMORTA --loan [OPTION]... --vs [OPTION]...\n"
    "  --vs              the options after it are the second case's, which takes\n"
    "                    every option of the first it does not give again; the\n"
    "                    output has A, B and B - A (not with --schedule,\n"
    "                    --page-lines, --from or --thru)\n"
    "  --refinance-at K  after --vs: the second loan pays off the first after its\n"
    "                    payment K; its amount is the balance then, its payments\n"
    "                    the first's left, its rate the first's, unless given;\n"
    "                    adds the break-even period and the lifetime saving\n"
    "  --costs C         after --refinance-at: the refinance's costs, paid up front\n"
    "  --roll-costs      the costs added to the new loan instead\n"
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

// The workbook, to the target's temporary file, or through a scratch file
// to a descriptor (libxlsxwriter writes by name, and seeks). Returns 0,
// else 1 with error.
int write_workbook(BatchTarget& target, const BatchRequest& r, const LoanTerms& terms, const LoanResults& results,
                   std::string& error) {
    std::string path = batch_target_path(target);
    const bool scratch = path.empty();
    if (scratch) {
        if (int failed = make_scratch_file(path)) {
            error = std::string("a scratch file: ") + std::strerror(failed);
            return 1;
        }
    }
    if (write_batch_xlsx(path.c_str(), r, terms, results, error) != 0) {
        if (scratch) ::unlink(path.c_str());
        return 1;
    }
    if (!scratch) return 0;
    if (int failed = copy_to_batch_target(path, target)) {
        error = std::strerror(failed);
        return 1;
    }
    return 0;
}

// The chart on fd in the terminal's size (80 x 24 elsewhere, or as given),
// coloured only for a terminal and without NO_COLOR, and in ASCII in a
// locale whose characters are not UTF-8.
int run_chart(int fd, const BatchRequest& r, const LoanTerms& terms, const LoanResults& results) {
    const OutputKind out = output_kind(fd);
    const auto within = [](int value, int low, int high) { return value < low ? low : value > high ? high : value; };
    int width = r.width, height = r.height;
    if (width == 0) width = out.cols > 0 ? within(out.cols, CHART_MIN_WIDTH, CHART_MAX_WIDTH) : 80;
    // A row fewer than the terminal's, for the prompt after it.
    if (height == 0) height = out.rows > 0 ? within(out.rows - 1, CHART_MIN_HEIGHT, CHART_MAX_HEIGHT) : 24;
    return write_batch_chart(fd, terms, results, width, height,
                             ChartTextStyle{out.utf8, out.terminal && !out.no_color});
}

int run_batch(const BatchRequest& r) {
    const bool binary = r.format == BatchFormat::xlsx;
    if (binary && (r.output.empty() || r.output == "-") && standard_output_is_terminal()) {
        error_line("--format xlsx: standard output is a terminal; give -o FILE");
        return USAGE_STATUS;
    }
    LoanTerms terms;
    LoanResults results;
    std::string error;
    if (prepare_batch_case(r, terms, error) != 0 || check_batch_case(r, terms, results, error) != 0) {
        error_line(error);
        return FAILURE_STATUS;
    }
    if (binary && !workbook_writer_ready(error)) {
        error_line("--format xlsx: " + error);
        return FAILURE_STATUS;
    }
    BatchTarget target;
    if (open_batch_target(r, target, error) != 0) {
        error_line(error);
        return FAILURE_STATUS;
    }
    if (binary && target.to_file && batch_target_is_terminal(target)) {
        std::string ignored;
        close_batch_target(target, ENOTTY, ignored);
        error_line("--format xlsx: '" + r.output + "' is a terminal; give -o FILE naming a file");
        return USAGE_STATUS;
    }
    int write_error = 0;
    switch (r.format) {
    case BatchFormat::text: write_error = write_batch_text(target.fd, r, terms, results); break;
    case BatchFormat::csv: write_error = write_batch_csv(target.fd, r, terms, results); break;
    case BatchFormat::json: write_error = write_batch_json(target.fd, r, terms, results); break;
    case BatchFormat::ledger:
    case BatchFormat::beancount: write_error = write_batch_journal(target.fd, r, terms, results); break;
    case BatchFormat::xlsx:
        if (write_workbook(target, r, terms, results, error) != 0) {
            std::string ignored;
            close_batch_target(target, EIO, ignored);
            error_line((target.to_file ? "'" + target.name + "'" : target.name) + ": " + error);
            return FAILURE_STATUS;
        }
        break;
    case BatchFormat::chart: write_error = run_chart(target.fd, r, terms, results); break;
    case BatchFormat::svg: write_error = write_batch_svg(target.fd, r, terms, results); break;
    case BatchFormat::html: write_error = write_batch_html(target.fd, r, terms, results); break;
    }
    if (close_batch_target(target, write_error, error) != 0) {
        error_line(error);
        return FAILURE_STATUS;
    }
    return 0;
}

// Two plans side by side (--vs).
int run_comparison(int argc, const char* const* argv) {
    BatchComparison comparison;
    std::string error;
    if (read_batch_comparison(argc, argv, comparison, error) != 0) return usage_error(error);
    if (comparison.a.help) return print_help();
    if (comparison.a.version) return print_version();
    ComparedPlans plans;
    const int status = work_out_comparison(comparison, plans, error);
    if (status == USAGE_STATUS) return usage_error(error);
    if (status != 0) {
        error_line(error);
        return FAILURE_STATUS;
    }
    BatchTarget target;
    if (open_batch_target(comparison.b, target, error) != 0) {
        error_line(error);
        return FAILURE_STATUS;
    }
    int write_error = 0;
    switch (plans.format) {
    case BatchFormat::text: write_error = write_comparison_text(target.fd, plans); break;
    case BatchFormat::csv: write_error = write_comparison_csv(target.fd, plans); break;
    case BatchFormat::json: write_error = write_comparison_json(target.fd, plans); break;
    case BatchFormat::ledger:
    case BatchFormat::beancount:
    case BatchFormat::xlsx:
    case BatchFormat::chart:
    case BatchFormat::svg:
    case BatchFormat::html: break;  // refused with --vs
    }
    if (close_batch_target(target, write_error, error) != 0) {
        error_line(error);
        return FAILURE_STATUS;
    }
    return 0;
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
        if (is_comparison(argc, argv)) return run_comparison(argc, argv);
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
