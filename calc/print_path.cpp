// The print path as the rest of the calculator sees it: the schedule
// engine's hooks for the amortization report, and the summary.
#include "calc/print_path.h"

#include "calc/destinations.h"
#include "calc/print_job.h"
#include "calc/print_setup.h"
#include "calc/reports.h"
#include "calc/destinations.h"
#include "calc/schedule_hooks.h"

namespace {

bool begin_print(CalcState& s, ScheduleWork&) {
    if (start_report(s, REPORT_AMORTIZATION) != 0) return false;
    print_job.state = &s;
    report_heading(s, REPORT_AMORTIZATION);
    return true;
}

bool print_line(ScheduleWork& work, int32_t period, int64_t balance, int64_t payment, int64_t interest) {
    if (print_job.status == PRINT_ENDED) return true;
    report_line(*print_job.state, work, period, balance, payment, interest);
    return print_job.status == PRINT_OK || print_job.status == PRINT_ENDED;
}

}  // namespace

void install_print_path(FieldCheck validate) {
    schedule_hooks.begin_print = begin_print;
    schedule_hooks.print_line = print_line;
    schedule_hooks.end_print = end_schedule_report;
    set_print_field_check(validate);
}

void print_summary(CalcState& s) {
    if (start_report(s, REPORT_SUMMARY) != 0) return;
    summary_report(s);
    if (print_job.out == Destination::screen) continue_prompt();
    print_job.line_count = 0;
    close_destination();
}
