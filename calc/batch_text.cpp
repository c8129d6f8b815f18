// The text format: the report as the file destination writes it.
#include "calc/batch_case.h"
#include "calc/batch_output.h"
#include "calc/destinations.h"
#include "calc/print_job.h"
#include "calc/reports.h"
#include "calc/schedule.h"
#include "textwin/numtext.h"

namespace {

// With extra payments the payment column holds all the period paid, so
// that each balance is the one before less what the period repaid.
bool text_line(ScheduleWork& work, int32_t period, int64_t balance, int64_t payment, int64_t interest) {
    report_line(*print_job.state, work, period, balance, money_add(payment, work.period_extra), interest);
    return print_job.status == PRINT_OK;
}

}  // namespace

void write_batch_text(int fd, const BatchRequest& r, CalcState& state, CalcState& results) {
    if (!r.schedule) {
        open_stream_destination(fd, false);
        summary_report(results);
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
    hooks.print_line = text_line;
    hooks.end_print = end_schedule_report;
    walk_batch_case(r, state, hooks);
}
