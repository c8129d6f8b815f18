#include "calc/report.h"

#include <cstring>

namespace {

void blank_line(Report& r) {
    std::memset(r.line, ' ', REPORT_WIDTH);
    r.line[REPORT_WIDTH] = '\0';
}

template <int N>
void copy_text(char (&to)[N], const char* from) {
    std::memcpy(to, from, N - 1);
    to[N - 1] = '\0';
}

}  // namespace

ReportHeading heading_of_entries(const CalcState& s, const char* title) {
    ReportHeading h;
    h.loan = is_loan(s);
    copy_text(h.title, title);
    copy_text(h.principal, s.principal_text);
    copy_text(h.payment, s.payment_text);
    copy_text(h.escrow, s.escrow_text);
    copy_text(h.rate, s.rate_text);
    h.type = s.type_code[0];
    copy_text(h.periods_per_year, s.periods_per_year_text);
    return h;
}

void set_report_year(Report& r, const char* year_text, int32_t periods_per_year) {
    r.periods_per_year = periods_per_year;
    copy_text(r.year_text, year_text);
    r.year = decimal_integer(r.year_text);
    r.year_interest = 0;
}

void begin_report(Report& r, ReportDestination& out, bool page_breaks) {
    r.out = &out;
    r.status = PRINT_OK;
    blank_line(r);
    r.line_count = r.page_count = 0;
    r.page_breaks = page_breaks;
    r.page_lines = out.page_lines(r.page_lines);
    end_page(r);
}

void write_text(Report& r, const char* text, std::size_t length) {
    if (r.status != PRINT_OK) return;
    if (const int16_t status = r.out->write(text, length); status != PRINT_OK) r.status = status;
}

void emit_line(Report& r) {
    int n = static_cast<int>(strnlen(r.line, REPORT_WIDTH));
    while (n > 0 && r.line[n - 1] == ' ') --n;
    // The line and its end in one write, so that a cancel never parts them.
    const std::string_view end = r.out->line_end();
    char out[REPORT_WIDTH + 2];
    std::memcpy(out, r.line, n);
    std::memcpy(out + n, end.data(), end.size());
    write_text(r, out, n + end.size());
    ++r.line_count;
    blank_line(r);
}

void end_page(Report& r) {
    const bool done = r.status == PRINT_DONE;
    if (done) r.status = PRINT_OK;
    if (r.status != PRINT_OK) return;
    if (!r.out->start_page(r.page_count == 0)) {
        r.status = done ? PRINT_DONE : PRINT_ENDED;
        return;
    }
    if (r.page_count != 0 && r.page_breaks && r.out->form_feeds()) write_text(r, "\f", 1);
    // A cancel or a failure while the page ended stands.
    if (done && r.status == PRINT_OK) r.status = PRINT_DONE;
    r.line_count = 0;
    ++r.page_count;
}

void close_report(Report& r) {
    if (!r.out) return;
    if (r.line_count > 0) end_page(r);
    r.out->finish(r.status);
    r.out = nullptr;
}

int16_t page_lines_holding(int rows) {
    // The fullest page: PAGE_HEADROOM short of its length, a period line and
    // what follows it.
    return static_cast<int16_t>(rows + PAGE_HEADROOM - 1 - LINES_AFTER_PERIOD);
}
