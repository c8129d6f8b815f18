// The text format: the report as the file destination writes it.
#include <cstring>
#include <string>
#include <string_view>

#include "calc/batch/batch_output.h"
#include "calc/batch/batch_values.h"
#include "calc/batch/plain_numbers.h"
#include "calc/print/print_setup.h"
#include "calc/print/reports.h"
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

// Below the summary, the figures that --start, --costs and --future-value
// ask for, one a line: "     name: value".
void requested_lines(Report& report, const BatchRequest& r, const LoanTerms& t, const LoanResults& results) {
    static const struct {
        const char* key;
        const char* title;
        const char* unit;
    } LINES[] = {{"first_date", "First Payment", ""}, {"last_date", "Last Payment", ""},
                 {"goal", "Goal", ""},               {"costs", "Costs", ""},
                 {"apr", "APR", "%"},                {"effective_rate", "Effective Rate", "%"}};
    for (const SummaryValue& v : batch_summary(t, results, &r)) {
        for (const auto& line : LINES) {
            if (std::string_view(v.name) != line.key) continue;
            std::string text = "     ";
            text += line.title;
            text += ": ";
            text += v.value;
            text += line.unit;
            text += '\n';
            write_text(report, text.data(), text.size());
        }
    }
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
        requested_lines(report, r, terms, results);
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
