#include "calc/print/reports.h"

#include <cstring>
#include <string>

#include "chart/cell_chart.h"
#include "loan/dates.h"
#include "textwin/numtext.h"

namespace {

constexpr const char* COLUMN_TITLES =
    "        Period  Year/Pymt    Net Payment       Interest        Balance";

// Puts up to n characters of text (0: all of it) at column col, 1-based.
void put_text(Report& r, int col, const char* text, int n = 0) {
    if (n == 0) n = static_cast<int>(std::strlen(text));
    for (int i = 0; i < n && text[i] != '\0' && col + i <= REPORT_WIDTH; ++i) r.line[col - 1 + i] = text[i];
}

// A count in its 3 columns; one of more digits (a schedule longer than the
// screen's) reaches left into the blanks before it.
const char* count_text(int64_t value) {
    int width = COUNT_WIDTH;
    while (width < FORMAT_MAX_WIDTH && !number_fits(value, width, COUNT_FORMAT)) ++width;
    return format_wide(value, width, COUNT_FORMAT);
}

void put_count(Report& r, int col, int64_t value) {
    const char* text = count_text(value);
    const int extra = static_cast<int>(std::strlen(text)) - COUNT_WIDTH;
    put_text(r, col > extra ? col - extra : 1, text);
}

// Sums too wide for the 14 columns show as asterisks.
void put_amount(Report& r, int col, int64_t value) {
    put_text(r, col, format_wide(value, AMOUNT_WIDTH, AMOUNT_FORMAT), AMOUNT_WIDTH);
}

// 69 of the character at columns 6 to 74.
void rule(Report& r, char ch) { std::memset(r.line + 5, ch, 69); }

// The year text follows the rows' year once they reach another.
void show_year(Report& r, int32_t year) {
    if (year == r.year) return;
    r.year = year;
    format_into(r.year_text, year, YEAR_WIDTH, 0);
}

void end_year(Report& r) {
    put_text(r, 28, "Int for Year:");
    put_amount(r, 42, r.year_interest);
    emit_line(r);
    r.year_interest = 0;
    show_year(r, r.year + 1);
    emit_line(r);
}

// Whether the row is its year's last: the year's last period, or of a
// dated row, the last before a payment in another year (a year may hold 53
// weekly dates, or 366 daily ones).
bool ends_year(const Report& r, const ScheduleRow& row, bool dated) {
    if (!dated) return row.period_in_year == r.periods_per_year;
    const int32_t next = PaymentDates(row.date, r.periods_per_year).date_of(2);
    return civil_date(next).year != civil_date(row.date).year;
}

// " Pymts   1 Thru  12 " at 11-30; longer counts push the rest right.
void summary_totals_rule(Report& r, bool loan, const LoanResults& results) {
    rule(r, '-');
    std::string range = " Pymts ";
    range += count_text(results.period_from);
    range += " Thru ";
    range += count_text(results.period_thru);
    range += " ";
    put_text(r, 11, range.c_str());
    put_text(r, 36, "         ");
    if (loan) put_text(r, 54, " Loan Totals ");
    else put_text(r, 53, " Savings Totals ");
    emit_line(r);
}

// A loan repaid before its last period, after the totals: the payments it
// took, and with extra payments what they saved.
void payments_made_line(Report& r, const LoanResults& results, bool extras) {
    if (extras) {
        put_text(r, 6, "Interest Saved: ");
        put_amount(r, 22, results.interest_saved);
    }
    put_text(r, 45, "Pymts Made:");
    put_count(r, 59, results.payments_made);
    if (extras) {
        put_text(r, 63, "Saved:");
        put_count(r, 72, int64_t{results.payments_without_extras} - results.payments_made);
    }
    emit_line(r);
}

}  // namespace

void summary_report(Report& r, const LoanTerms& t, const LoanResults& results) {
    const bool loan = is_loan(t);
    rule(r, '=');
    emit_line(r);
    report_heading(r, REPORT_SUMMARY);
    put_text(r, 33, "Payments/Year: ");
    put_text(r, 48, r.heading.periods_per_year, COUNT_WIDTH);
    emit_line(r);
    summary_totals_rule(r, loan, results);
    put_text(r, 6, loan ? " Interest Paid: " : "Interst Earned: ");
    put_amount(r, 22, results.range_interest);
    put_text(r, 45, loan ? "Nmber Payments: " : "Number Periods: ");
    put_count(r, 72, t.num_payments);
    emit_line(r);
    put_text(r, 6, loan ? "Principal Paid: " : " Payments Made: ");
    put_amount(r, 22, results.range_principal);
    put_text(r, 45, loan ? "  Last Payment: " : " Present Value: ");
    put_amount(r, 61, loan ? results.last_payment : results.present_value);
    emit_line(r);
    put_text(r, 6, "Ending Balance: ");
    put_amount(r, 22, results.range_balance);
    put_text(r, 45, loan ? "Total Payments: " : "  Future Value: ");
    put_amount(r, 61, loan ? results.total_payments : results.future_value);
    emit_line(r);
    const bool extras = loan && !t.extras.empty();
    if (extras || (loan && results.payments_made < t.num_payments)) payments_made_line(r, results, extras);
    rule(r, '=');
    emit_line(r);
}

void report_heading(Report& r, char kind) {
    if (r.page_count > 1) end_page(r);
    else ++r.page_count;
    const ReportHeading& h = r.heading;
    put_text(r, 28, h.title, HEADING_WIDTH);
    emit_line(r);
    put_text(r, 6, h.loan ? "Loan Amt:" : "Orig Amt:");
    put_text(r, 16, h.principal, AMOUNT_WIDTH);
    put_text(r, 35, h.loan ? " Type Int:" : "Type Pymt:");
    put_text(r, 46, &h.type, 1);
    put_text(r, 52, "Payment:");
    put_text(r, 61, h.payment, AMOUNT_WIDTH);
    emit_line(r);
    put_text(r, 6, "Int Rate:");
    put_text(r, 22, h.rate, RATE_WIDTH);
    put_text(r, 29, "%");
    put_text(r, 52, h.loan ? " Escrow:" : "   Fees:");
    put_text(r, 61, h.escrow, AMOUNT_WIDTH);
    emit_line(r);
    if (kind == REPORT_SUMMARY) return;
    emit_line(r);
    put_text(r, 1, COLUMN_TITLES);
    emit_line(r);
    rule(r, '=');
    emit_line(r);
    if (r.status == PRINT_OK) r.out->heading_ends();
}

void report_line(Report& r, const ScheduleRow& row, const LoanResults& so_far, int64_t payment, const char* date) {
    if (r.page_breaks && r.line_count > r.page_lines - PAGE_HEADROOM) report_heading(r, REPORT_AMORTIZATION);
    show_year(r, row.year);
    r.year_interest = money_add(r.year_interest, row.interest);
    put_count(r, 10, row.period);
    if (date) {
        put_text(r, 16, date);  // a dated row: its date in the year columns
    } else {
        put_text(r, 17, r.year_text, YEAR_WIDTH);
        put_count(r, 22, row.period_in_year);
    }
    put_amount(r, 27, payment);
    put_amount(r, 42, row.interest);
    put_amount(r, 57, row.balance);
    if (r.status == PRINT_OK) r.out->period_line(row.period);
    emit_line(r);
    const bool last = row.period == so_far.period_thru;
    if (ends_year(r, row, date != nullptr) || last) end_year(r);
    if (!last) return;
    put_text(r, 26, "Int for Report:");
    put_amount(r, 42, so_far.range_interest);
    emit_line(r);
}

namespace {

// The rate as the entry field shows it, with a 0 before the point.
std::string rate_text(double annual_rate) {
    const char* text = format_real(annual_rate, RATE_WIDTH, RATE_DECIMALS);
    while (*text == ' ') ++text;
    return std::string(*text == '.' ? "0" : "") + text;
}

void rate_note(Report& report, const ScheduleRow& row) {
    std::string amount = format_wide(row.rate_payment, AMOUNT_WIDTH, AMOUNT_FORMAT);  // before format_real reuses its buffer
    amount.erase(0, amount.find_first_not_of(' '));
    const std::string text = "Rate now " + rate_text(row.rate) + "% from period " + std::to_string(row.period) +
                             ", payment " + amount;
    report_note(report, text.c_str());
}

}  // namespace

void report_period(Report& r, const ScheduleRow& row, const LoanResults& so_far, bool dated) {
    if (row.rate_changed) rate_note(r, row);
    char date[11];
    if (dated) iso_date_text(row.date, date);
    report_line(r, row, so_far, money_add(row.payment, row.extra), dated ? date : nullptr);
}

void report_note(Report& r, const char* text) {
    // The note and the period line after it start a page together.
    if (r.page_breaks && r.line_count + 1 > r.page_lines - PAGE_HEADROOM) report_heading(r, REPORT_AMORTIZATION);
    put_text(r, 11, text);
    emit_line(r);
}

namespace {

// The yearly report's line from column 6: the year in 6 columns, the two
// sums in 14 each, then the bar to column 74.
constexpr int YEARLY_BAR_WIDTH = 31;

void yearly_heading(Report& r, bool loan) {
    report_heading(r, REPORT_SUMMARY);
    emit_line(r);
    put_text(r, 6, loan ? "  Year       Interest      Principal  # principal  . interest"
                        : "  Year       Interest       Deposits  # deposits  . interest");
    emit_line(r);
    rule(r, '=');
    emit_line(r);
}

}  // namespace

void yearly_bars_report(Report& r, const ChartData& data) {
    const bool loan = data.kind == PlanKind::loan;
    rule(r, '=');
    emit_line(r);
    yearly_heading(r, loan);
    for (const std::string& line : yearly_bar_lines(data, YEARLY_BAR_WIDTH)) {
        if (r.status != PRINT_OK) return;
        if (r.page_breaks && r.line_count > r.page_lines - PAGE_HEADROOM + LINES_AFTER_PERIOD) yearly_heading(r, loan);
        put_text(r, 6, line.c_str());
        emit_line(r);
    }
    rule(r, '=');
    emit_line(r);
}
