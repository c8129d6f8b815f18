// The text format: the report as the file destination writes it.
#include <string>
#include <string_view>
#include <vector>

#include "calc/batch_output.h"
#include "calc/batch_values.h"
#include "calc/compute.h"
#include "calc/destinations.h"
#include "calc/plain_numbers.h"
#include "calc/print_job.h"
#include "calc/print_setup.h"
#include "calc/reports.h"
#include "calc/schedule_hooks.h"
#include "loan/dates.h"
#include "textwin/numtext.h"

namespace {

// The record the reports read: the terms' values in their entry texts,
// with the heading and the year texts of the print set-up.
void report_record(const BatchRequest& r, const LoanTerms& t, CalcState& s) {
    calc_init(s, r.mode);
    reset_entries(s);
    record_terms(s, t);
    s.extras = t.extras.empty() ? nullptr : &t.extras;
    format_into(s.periods_per_year_text, s.periods_per_year, COUNT_WIDTH, COUNT_FORMAT);
    format_wide_into(s.escrow_text, s.escrow, AMOUNT_WIDTH, AMOUNT_FORMAT);
    write_back_entries(s);
    fill_print_texts(s, r.schedule ? REPORT_AMORTIZATION : REPORT_SUMMARY);
    format_into(s.first_year_text, t.first_year, YEAR_WIDTH, FMT_BLANK_ZEROS);
    format_into(s.first_year_periods_text, t.first_year_periods, COUNT_WIDTH, FMT_BLANK_ZEROS);
}

// With extra payments the payment column holds all the period paid, so
// that each balance is the one before less what the period repaid.
// Dated terms show each row's date in the year columns.
bool text_line(const LoanTerms& t, ScheduleWork& work, int32_t period, int64_t balance, int64_t payment,
               int64_t interest) {
    char date[11];
    if (t.dated) iso_date_text(PaymentDates(t.first_payment_day, t.periods_per_year).date_of(period), date);
    report_line(*print_job.state, work, period, balance, money_add(payment, work.period_extra), interest,
                t.dated ? date : nullptr);
    return print_job.status == PRINT_OK;
}

// A rate change: the line "Rate now R% from period K, payment P" before its
// period, P the regular payment it sets (net, as the column under it).
struct RateNotice {
    int32_t period;
    double rate;
    int64_t payment;
};

std::vector<RateNotice> rate_notices(const LoanTerms& t) {
    std::vector<RateNotice> notices;
    if (t.shape.rate_changes.empty()) return notices;
    walk_schedule(t, [&notices](const ScheduleRow& row, const LoanResults&) {
        if (row.rate_changed) notices.push_back({row.period, row.rate, row.rate_payment});
        return true;
    });
    return notices;
}

void rate_notice_line(const RateNotice& n) {
    std::string amount = format_wide(n.payment, AMOUNT_WIDTH, AMOUNT_FORMAT);  // before format_real reuses its buffer
    amount.erase(0, amount.find_first_not_of(' '));
    const std::string text = "Rate now " + plain_rate(n.rate) + "% from period " + std::to_string(n.period) +
                             ", payment " + amount;
    report_note(*print_job.state, text.c_str());
}

// Below the summary, the figures that --start, --costs and --future-value
// ask for, one a line: "     name: value".
void requested_lines(const BatchRequest& r, const LoanTerms& t, const LoanResults& results) {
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
            write_out(text.data(), static_cast<int>(text.size()));
        }
    }
}

}  // namespace

void write_batch_text(int fd, const BatchRequest& r, const LoanTerms& terms, const LoanResults& results) {
    CalcState record;
    report_record(r, terms, record);
    if (!r.schedule) {
        take_results(record, results);
        finish_results(record);
        open_stream_destination(fd, false);
        summary_report(record);
        requested_lines(r, terms, results);
        close_destination();
        return;
    }
    print_job.page_lines = static_cast<int16_t>(r.page_lines);
    ScheduleHooks hooks;
    // Page breaks only when page lines were given.
    hooks.begin_print = [fd, paged = r.page_lines > 0](CalcState& s, ScheduleWork&) {
        open_stream_destination(fd, paged);
        print_job.report_year = decimal_integer(s.first_year_text);
        print_job.state = &s;
        report_heading(s, REPORT_AMORTIZATION);
        return true;
    };
    hooks.print_line = [&terms, notices = rate_notices(terms), next = std::size_t{0}](
                           ScheduleWork& w, int32_t period, int64_t balance, int64_t payment, int64_t interest) mutable {
        for (; next < notices.size() && notices[next].period <= period; ++next)
            if (notices[next].period == period && print_job.status == PRINT_OK) rate_notice_line(notices[next]);
        return text_line(terms, w, period, balance, payment, interest);
    };
    hooks.end_print = end_schedule_report;
    ScheduleWork work;
    compute_totals(record, terms, work, true, hooks);
}
