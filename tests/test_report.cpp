#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc/report.h"
#include "calc/reports.h"
#include "loan/schedule.h"

namespace {

// A destination that keeps what it is given: refuses the page start of
// page refuse_page (1 the first, 0 none) and fails write fail_write (1 the
// first, 0 none).
struct Recording final : ReportDestination {
    std::string bytes;
    std::string_view end = "\r\n";
    bool feeds = true;
    int refuse_page = 0, fail_write = 0;
    int pages = 0, writes = 0, finished = 0;
    int16_t finished_with = -1;

    int16_t write(const char* data, std::size_t length) override {
        if (++writes == fail_write) return PRINT_WRITE_ERROR;
        bytes.append(data, length);
        return PRINT_OK;
    }
    std::string_view line_end() const override { return end; }
    bool start_page(bool) override { return ++pages != refuse_page; }
    bool form_feeds() const override { return feeds; }
    void finish(int16_t& status) override {
        ++finished;
        finished_with = status;
    }
};

void put(Report& r, const char* text) { std::memcpy(r.line, text, std::strlen(text)); }

// Two lines on two pages, then the close.
std::string two_pages(Recording& out, bool page_breaks) {
    Report r;
    begin_report(r, out, page_breaks);
    put(r, "AB  ");
    emit_line(r);
    end_page(r);
    put(r, "C");
    emit_line(r);
    close_report(r);
    return out.bytes;
}

TEST(Report, PagesAndLineEndsAreTheDestinations) {
    const struct {
        const char* name;
        std::string_view end;
        bool feeds, page_breaks;
        std::string bytes;
    } cases[] = {
        {"printer or file", "\r\n", true, true, "AB\r\n\fC\r\n\f"},
        {"one page however long", "\r\n", true, false, "AB\r\nC\r\n"},
        {"stream", "\n", true, true, "AB\n\fC\n\f"},
        {"screen", "\r\n", false, true, "AB\r\nC\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recording out;
        out.end = c.end;
        out.feeds = c.feeds;
        EXPECT_EQ(two_pages(out, c.page_breaks), c.bytes);
        EXPECT_EQ(out.pages, 3);  // the first, the second, the one the close ends
        EXPECT_EQ(out.finished, 1);
        EXPECT_EQ(out.finished_with, PRINT_OK);
    }
}

// A page start refused ends the report: nothing more is written, and a
// report already at its end stays done.
TEST(Report, RefusedPageStartEndsTheReport) {
    for (const int16_t before : {PRINT_OK, PRINT_DONE}) {
        SCOPED_TRACE(before);
        Recording out;
        out.refuse_page = 2;
        Report r;
        begin_report(r, out, true);
        put(r, "A");
        emit_line(r);
        r.status = before;
        end_page(r);
        EXPECT_EQ(r.status, before == PRINT_DONE ? PRINT_DONE : PRINT_ENDED);
        put(r, "B");
        emit_line(r);
        EXPECT_EQ(out.bytes, "A\r\n");
    }
}

// A failed write stops the report: no later write is tried, and the
// destination finishes knowing it.
TEST(Report, FailedWriteStopsTheReport) {
    Recording out;
    out.fail_write = 2;
    Report r;
    begin_report(r, out, true);
    for (const char* text : {"A", "B", "C"}) {
        put(r, text);
        emit_line(r);
    }
    close_report(r);
    EXPECT_EQ(r.status, PRINT_WRITE_ERROR);
    EXPECT_EQ(out.writes, 2);
    EXPECT_EQ(out.bytes, "A\r\n");
    EXPECT_EQ(out.finished_with, PRINT_WRITE_ERROR);
}

// 10,000.00 at 1 % a month, 888.49 a payment: interest 100.00, 92.12 and
// 84.15 in the first three periods. Two periods of 1994 come first, so
// the first year's total is 192.12 and period 3 is 1995's first.
TEST(Report, PeriodLinesNumberTheYearsOfTheRows) {
    LoanTerms t;
    t.principal = 1000000;
    t.net_payment = t.payment = 88849;
    t.num_payments = 12;
    t.annual_rate = 12.0;
    t.periodic_rate = 0.01;
    t.period_from = 1;
    t.period_thru = 3;
    t.first_year = 1994;
    t.first_year_periods = 2;
    Recording out;
    out.end = "\n";
    Report r;
    r.page_lines = 66;
    begin_report(r, out, false);
    set_report_year(r, "1994", 12);
    walk_schedule(t, [&r](const ScheduleRow& row, const LoanResults& so_far) {
        report_line(r, row, so_far, row.payment);
        return true;
    });
    close_report(r);
    // The columns of the reports in the test data.
    const std::string expected =
        "           1    1994  11          888.49         100.00       9,211.51\n"
        "           2    1994  12          888.49          92.12       8,415.14\n"
        "                           Int for Year:         192.12\n"
        "\n"
        "           3    1995   1          888.49          84.15       7,610.80\n"
        "                           Int for Year:          84.15\n"
        "\n"
        "                         Int for Report:         276.27\n";
    EXPECT_EQ(out.bytes, expected);
}

}  // namespace
