// The text format: the report as the file destination writes it.
#include <cstring>
#include <string>
#include <string_view>

#include "calc/batch_output.h"
#include "calc/batch_values.h"
#include "calc/plain_numbers.h"
#include "calc/print_setup.h"
#include "calc/reports.h"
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

// A rate change: the line "Rate now R% from period K, payment P" before its
// period, P the regular payment it sets (net, as the column under it).
void rate_note(Report& report, const ScheduleRow& row) {
    std::string amount = format_wide(row.rate_payment, AMOUNT_WIDTH, AMOUNT_FORMAT);  // before format_real reuses its buffer
    amount.erase(0, amount.find_first_not_of(' '));
    const std::string text = "Rate now " + plain_rate(row.rate) + "% from period " + std::to_string(row.period) +
                             ", payment " + amount;
    report_note(report, text.c_str());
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
    // With extra payments the payment column holds all the period paid, so
    // that each balance is the one before less what the period repaid.
    // Dated terms show each row's date in the year columns; a rate change
    // has its line before its period.
    walk_schedule(walked, [&report, dated = terms.dated](const ScheduleRow& row, const LoanResults& so_far) {
        if (row.rate_changed) rate_note(report, row);
        char date[11];
        if (dated) iso_date_text(row.date, date);
        report_line(report, row, so_far, money_add(row.payment, row.extra), dated ? date : nullptr);
        return report.status == PRINT_OK;
    });
    if (report.status == PRINT_OK) report.status = PRINT_DONE;
    return stream.end_report();
}
