// The text format: the report as the file destination writes it.
#include <cstring>
#include <optional>

#include "calc/batch/batch_output.h"
#include "calc/print/plain_numbers.h"
#include "calc/print/print_setup.h"
#include "calc/print/reports.h"
#include "calc/print/summary_lines.h"
#include "loan/dates.h"
#include "textwin/numtext.h"

namespace {

template <int N>
void put_amount(char (&text)[N], int64_t value) {
    format_wide_into(text, value, AMOUNT_WIDTH, AMOUNT_FORMAT);
    text[N - 1] = '\0';
}

// The report's heading: the terms' values as the entry screen writes them
// back, under the print set-up's title of the report kind.
ReportHeading heading_of_terms(const LoanTerms& t, char kind) {
    ReportHeading h;
    h.loan = is_loan(t);
    report_title(h.title, h.loan, kind);
    justify_center(h.title, HEADING_WIDTH);
    put_amount(h.principal, t.principal);
    put_amount(h.payment, money_add(t.net_payment, t.escrow));
    put_amount(h.escrow, t.escrow);
    std::memcpy(h.rate, format_real(t.annual_rate, RATE_WIDTH, RATE_DECIMALS), RATE_WIDTH);
    h.type = static_cast<char>(t.type);
    format_into(h.periods_per_year, t.periods_per_year, COUNT_WIDTH, COUNT_FORMAT);
    return h;
}

}  // namespace

int write_batch_text(int fd, const BatchRequest& r, const LoanTerms& terms, const LoanResults& results) {
    // Page breaks only when page lines were given.
    const bool paged = r.schedule && r.page_lines > 0;
    BatchStream stream(fd, paged);
    Report& report = stream.report;
    report.heading = heading_of_terms(terms, r.schedule ? REPORT_AMORTIZATION : REPORT_SUMMARY);
    if (!r.schedule) {
        summary_report(report, terms, results);
        // Below it, the figures that --start, --costs and --future-value ask for.
        const auto goal = r.has_goal ? std::optional<int64_t>(r.goal) : std::nullopt;
        const auto costs = r.has_costs ? std::optional<int64_t>(r.costs) : std::nullopt;
        summary_lines_report(report, summary_lines(terms, results, goal, costs));
        return stream.end_report();
    }
    report.page_lines = static_cast<int16_t>(r.page_lines);
    char year[YEAR_WIDTH + 1] = {};
    format_into(year, terms.first_year, YEAR_WIDTH, FMT_BLANK_ZEROS);
    set_report_year(report, year, terms.periods_per_year);
    report_heading(report, REPORT_AMORTIZATION);
    // The rows numbered from the year the text shows.
    LoanTerms walked = terms;
    walked.first_year = report.year;
    walk_schedule(walked, [&report, dated = terms.dated](const ScheduleRow& row, const LoanResults& so_far) {
        report_period(report, row, so_far, dated);
        return report.status == PRINT_OK;
    });
    if (report.status == PRINT_OK) report.status = PRINT_DONE;
    return stream.end_report();
}
