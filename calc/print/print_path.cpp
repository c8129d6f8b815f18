// The print path as the rest of the calculator sees it: the schedule
// engine's hooks for the amortization report, and the summary.
#include "calc/print/print_path.h"

#include <memory>
#include <optional>

#include "calc/print/print_setup.h"
#include "calc/print/report.h"
#include "calc/print/reports.h"
#include "calc/print/schedule_hooks.h"
#include "calc/print/summary_lines.h"
#include "calc/shared/plan.h"
#include "chart/chart_data.h"
#include "platform/report_output.h"
#include "textwin/numtext.h"

namespace {

ReportWrite report_writer = report_write;
ReportOutcome outcome;

// The report in progress, from its set-up to its close.
struct ScreenReport {
    Report report;
    std::unique_ptr<ReportDestination> out;
    bool dated = false;  // the rows show their dates

    bool start(CalcState& s, char kind) {
        // Until a destination opens, the last report's status and page
        // length stand.
        report = Report{};
        report.status = outcome.status;
        report.page_lines = outcome.page_lines;
        out = start_report(s, kind, report, report_writer);
        outcome.status = report.status;
        outcome.page_lines = report.page_lines;
        outcome.open = out != nullptr;
        return out != nullptr;
    }
    void close() {
        close_report(report);
        out.reset();
        outcome = {report.status, report.page_lines, false};
    }
};

}  // namespace

void install_print_path(FieldCheck validate) {
    const auto printing = std::make_shared<ScreenReport>();
    schedule_hooks.begin_print = [printing](CalcState& s) {
        if (!printing->start(s, REPORT_AMORTIZATION)) return false;
        printing->dated = s.terms.dated;
        report_heading(printing->report, REPORT_AMORTIZATION);
        return true;
    };
    schedule_hooks.print_row = [printing](const ScheduleRow& row, const LoanResults& so_far) {
        Report& r = printing->report;
        if (r.status == PRINT_ENDED) return true;
        report_period(r, row, so_far, printing->dated);
        return r.status == PRINT_OK || r.status == PRINT_ENDED;
    };
    schedule_hooks.end_print = [printing] {
        if (printing->report.status == PRINT_OK) printing->report.status = PRINT_DONE;
        printing->close();
    };
    set_print_field_check(validate);
}

void set_report_write(ReportWrite write) { report_writer = write ? write : report_write; }

void print_summary(CalcState& s, const LoanTerms& terms, const LoanResults& results) {
    ScreenReport printing;
    if (!printing.start(s, REPORT_SUMMARY)) return;
    summary_report(printing.report, terms, results);
    // Below it, what the plan in force adds: the terms' dates, its goal or
    // costs, as the command line's text has them for the same options.
    const int16_t mode = is_loan(terms) ? MODE_LOAN : MODE_SAVINGS;
    const bool planned = plan_in_force(s.plan, mode);
    const auto goal = planned && mode == MODE_SAVINGS && s.plan.has_goal ? std::optional<int64_t>(s.plan.goal)
                                                                          : std::nullopt;
    const auto costs = planned && mode == MODE_LOAN && s.plan.costs > 0 ? std::optional<int64_t>(s.plan.costs)
                                                                        : std::nullopt;
    summary_lines_report(printing.report, summary_lines(terms, results, goal, costs));
    printing.out->hold_last_page();
    printing.report.line_count = 0;
    printing.close();
}

void print_yearly_bars(CalcState& s, const LoanTerms& terms) {
    ScreenReport printing;
    if (!printing.start(s, REPORT_YEARLY)) return;
    // The years numbered as the dialog has them, as the schedule's are.
    LoanTerms numbered = terms;
    numbered.first_year = decimal_integer(s.first_year_text);
    numbered.first_year_periods = decimal_integer(s.first_year_periods_text);
    yearly_bars_report(printing.report, chart_data(numbered));
    printing.out->hold_last_page();
    printing.report.line_count = 0;
    printing.close();
}

ReportOutcome last_report() { return outcome; }

void print_path_reset() {
    report_writer = report_write;
    outcome = ReportOutcome{};
}
