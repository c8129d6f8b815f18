#include "calc/reports.h"

#include <cstring>
#include <string>

#include "calc/destinations.h"
#include "calc/print_job.h"
#include "calc/report_years.h"
#include "textwin/numtext.h"

namespace {

// A period line starts a new page once the page holds more than its length
// less this many lines.
constexpr int PAGE_HEADROOM = 6;
// What may follow the last period line of a page: the year's subtotal, its
// empty line and the report total.
constexpr int LINES_AFTER_PERIOD = 3;

constexpr const char* COLUMN_TITLES =
    "        Period  Year/Pymt    Net Payment       Interest        Balance";

// Puts up to n characters of text (0: all of it) at column col, 1-based.
void put_text(int col, const char* text, int n = 0) {
    if (n == 0) n = static_cast<int>(std::strlen(text));
    for (int i = 0; i < n && text[i] != '\0' && col + i <= REPORT_WIDTH; ++i) print_job.line[col - 1 + i] = text[i];
}

// A count in its 3 columns; one of more digits (a schedule longer than the
// screen's) reaches left into the blanks before it.
const char* count_text(int64_t value) {
    int width = COUNT_WIDTH;
    while (width < FORMAT_MAX_WIDTH && !number_fits(value, width, COUNT_FORMAT)) ++width;
    return format_wide(value, width, COUNT_FORMAT);
}

void put_count(int col, int64_t value) {
    const char* text = count_text(value);
    const int extra = static_cast<int>(std::strlen(text)) - COUNT_WIDTH;
    put_text(col > extra ? col - extra : 1, text);
}

// Sums too wide for the 14 columns show as asterisks.
void put_amount(int col, int64_t value) { put_text(col, format_wide(value, AMOUNT_WIDTH, AMOUNT_FORMAT), AMOUNT_WIDTH); }

// 69 of the character at columns 6 to 74.
void rule(char ch) { std::memset(print_job.line + 5, ch, 69); }

void show_year(CalcState& s) { format_into(s.first_year_text, print_job.report_year, YEAR_WIDTH, 0); }

void end_year(CalcState& s, ScheduleWork& work) {
    put_text(28, "Int for Year:");
    put_amount(42, work.year_interest);
    emit_line();
    next_report_year(work, print_job.report_year);
    show_year(s);
    emit_line();
}

// " Pymts   1 Thru  12 " at 11-30; longer counts push the rest right.
void summary_totals_rule(const CalcState& s) {
    rule('-');
    std::string range = " Pymts ";
    range += count_text(s.period_from);
    range += " Thru ";
    range += count_text(s.period_thru);
    range += " ";
    put_text(11, range.c_str());
    put_text(36, "         ");
    if (is_loan(s)) put_text(54, " Loan Totals ");
    else put_text(53, " Savings Totals ");
    emit_line();
}

// A loan repaid before its last period, after the totals: the payments it
// took, and with extra payments what they saved.
void payments_made_line(const CalcState& s, bool extras) {
    if (extras) {
        put_text(6, "Interest Saved: ");
        put_amount(22, s.interest_saved);
    }
    put_text(45, "Pymts Made:");
    put_count(59, s.payments_made);
    if (extras) {
        put_text(63, "Saved:");
        put_count(72, int64_t{s.payments_without_extras} - s.payments_made);
    }
    emit_line();
}

}  // namespace

void summary_report(CalcState& s) {
    const bool loan = is_loan(s);
    rule('=');
    emit_line();
    report_heading(s, REPORT_SUMMARY);
    put_text(33, "Payments/Year: ");
    put_text(48, s.periods_per_year_text, COUNT_WIDTH);
    emit_line();
    summary_totals_rule(s);
    put_text(6, loan ? " Interest Paid: " : "Interst Earned: ");
    put_text(22, s.range_interest_text, AMOUNT_WIDTH);
    put_text(45, loan ? "Nmber Payments: " : "Number Periods: ");
    put_count(72, s.num_payments);
    emit_line();
    put_text(6, loan ? "Principal Paid: " : " Payments Made: ");
    put_text(22, s.range_principal_text, AMOUNT_WIDTH);
    put_text(45, loan ? "  Last Payment: " : " Present Value: ");
    put_text(61, s.last_payment_text, AMOUNT_WIDTH);
    emit_line();
    put_text(6, "Ending Balance: ");
    put_text(22, s.range_balance_text, AMOUNT_WIDTH);
    put_text(45, loan ? "Total Payments: " : "  Future Value: ");
    put_text(61, s.total_payments_text, AMOUNT_WIDTH);
    emit_line();
    const bool extras = s.extras && !s.extras->empty();
    if (extras || repaid_early(s)) payments_made_line(s, extras);
    rule('=');
    emit_line();
}

void report_heading(CalcState& s, char kind) {
    PrintJob& j = print_job;
    if (j.page_count > 1) end_page();
    else ++j.page_count;
    const bool loan = is_loan(s);
    justify_center(s.heading_text, HEADING_WIDTH);
    put_text(28, s.heading_text, HEADING_WIDTH);
    emit_line();
    put_text(6, loan ? "Loan Amt:" : "Orig Amt:");
    put_text(16, s.principal_text, AMOUNT_WIDTH);
    put_text(35, loan ? " Type Int:" : "Type Pymt:");
    put_text(46, s.type_code, 1);
    put_text(52, "Payment:");
    put_text(61, s.payment_text, AMOUNT_WIDTH);
    emit_line();
    put_text(6, "Int Rate:");
    put_text(22, s.rate_text, RATE_WIDTH);
    put_text(29, "%");
    put_text(52, loan ? " Escrow:" : "   Fees:");
    put_text(61, s.escrow_text, AMOUNT_WIDTH);
    emit_line();
    if (kind == REPORT_SUMMARY) return;
    emit_line();
    put_text(1, COLUMN_TITLES);
    emit_line();
    rule('=');
    emit_line();
}

void report_line(CalcState& s, ScheduleWork& work, int32_t period, int64_t balance, int64_t payment,
                 int64_t interest, const char* date) {
    const PrintJob& j = print_job;
    if (j.page_breaks && j.line_count > j.page_lines - PAGE_HEADROOM) report_heading(s, REPORT_AMORTIZATION);
    if (carry_years(work, s.periods_per_year, print_job.report_year)) show_year(s);
    put_count(10, period);
    if (date) {
        put_text(16, date);  // a dated row: its date in the year columns
    } else {
        put_text(17, s.first_year_text, YEAR_WIDTH);
        put_count(22, work.period_in_year);
    }
    put_amount(27, payment);
    put_amount(42, interest);
    put_amount(57, balance);
    emit_line();
    const bool last = period == s.period_thru;
    if (ends_year(work, s.periods_per_year, last)) end_year(s, work);
    if (!last) return;
    put_text(26, "Int for Report:");
    put_amount(42, s.range_interest);
    emit_line();
}

void report_note(CalcState& s, const char* text) {
    const PrintJob& j = print_job;
    // The note and the period line after it start a page together.
    if (j.page_breaks && j.line_count + 1 > j.page_lines - PAGE_HEADROOM) report_heading(s, REPORT_AMORTIZATION);
    put_text(11, text);
    emit_line();
}

void end_schedule_report(ScheduleWork&) {
    if (print_job.status == PRINT_OK) print_job.status = PRINT_DONE;
    close_destination();
    print_job.state = nullptr;
}

int16_t page_lines_holding(int rows) {
    // The fullest page: PAGE_HEADROOM short of its length, a period line and
    // what follows it.
    return static_cast<int16_t>(rows + PAGE_HEADROOM - 1 - LINES_AFTER_PERIOD);
}
