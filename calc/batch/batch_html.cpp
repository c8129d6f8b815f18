// The web page: one self-contained HTML5 document (no script, no file or
// font fetched) holding the summary, the changes to the plan, both charts as
// inline SVG, and the schedule as a table with each year's subtotals as rows
// of their own. A style sheet for print keeps the summary and the charts on
// the first page and repeats the table's heading on every page.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "calc/batch/batch_output.h"
#include "calc/batch/batch_values.h"
#include "calc/print/plain_numbers.h"
#include "chart/chart_data.h"
#include "chart/markup_text.h"
#include "chart/svg_chart.h"
#include "loan/dates.h"

namespace {

// Goes into the page unescaped, and its class names are those written below, so renaming one means
// changing both places. In print, thead as a header group repeats on each page, while tfoot is
// turned into an ordinary row group so that the totals come once, at the end, and not at the foot
// of every page.
const char STYLE[] = R"css(
:root { color-scheme: light; }
body { font: 15px/1.4 system-ui, sans-serif; color: #1a1a1a; background: #fff; margin: 1.5rem auto;
  max-width: 72rem; padding: 0 1rem; }
h1 { font-size: 1.45rem; margin: 0 0 .8rem; }
h2 { font-size: 1.1rem; margin: 1.4rem 0 .5rem; }
dl.summary { display: grid; grid-template-columns: max-content max-content max-content max-content;
  gap: .15rem 1rem; margin: 0; }
dl.summary dt { color: #444; }
dl.summary dd { margin: 0 1.5rem 0 0; text-align: right; font-variant-numeric: tabular-nums; }
ul.shape { margin: .6rem 0 0; padding-left: 1.2rem; }
figure.charts { margin: 1rem 0; }
figure.charts svg { display: block; width: 100%; height: auto; }
table.schedule { border-collapse: collapse; font-variant-numeric: tabular-nums; margin-top: 1rem; }
table.schedule caption { text-align: left; font-weight: bold; font-size: 1.1rem; padding: .3rem 0; }
table.schedule th, table.schedule td { padding: .1rem .6rem; text-align: right; white-space: nowrap; }
table.schedule thead th { border-bottom: 2px solid #333; vertical-align: bottom; }
table.schedule tr.year th, table.schedule tr.year td { border-top: 1px solid #999; border-bottom: 1px solid #999;
  background: #eef2f7; font-weight: bold; }
table.schedule tr.year th { text-align: left; }
table.schedule tr.total th, table.schedule tr.total td { border-top: 2px solid #333; font-weight: bold; }
table.schedule tr.total th { text-align: left; }
table.schedule td.changed { font-weight: bold; }
@media print {
  @page { margin: 14mm; }
  body { font-size: 10pt; margin: 0; max-width: none; padding: 0; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  h1 { font-size: 14pt; }
  header, section.summary, figure.charts { break-inside: avoid; }
  figure.charts svg { width: auto; max-width: 100%; max-height: 140mm; margin: 0 auto; }
  table.schedule { break-before: page; font-size: 9pt; }
  table.schedule thead { display: table-header-group; }
  table.schedule tfoot { display: table-row-group; }
  table.schedule tr { break-inside: avoid; }
}
)css";

// Pairs a summary name with its words for each kind of plan. An empty word leaves the value out
// for that kind: escrow appears for loans, fees for savings.
struct Label {
    const char* name;
    const char* loan;
    const char* savings;
    // Put directly after the value; an empty unit sends the value to be grouped instead.
    const char* unit;
};

// The summary's values by the names the CSV and JSON formats give them.
const Label LABELS[] = {
    {"amount", "Loan amount", "Starting amount", ""},
    {"payment", "Payment", "Payment", ""},
    {"escrow", "Escrow", "", ""},
    {"fees", "", "Fees", ""},
    {"payments", "Number of payments", "Number of periods", ""},
    {"rate", "Interest rate", "Interest rate", "%"},
    {"per_year", "Payments a year", "Payments a year", ""},
    {"type", "Interest type", "Deposits", ""},
    {"from", "From period", "From period", ""},
    {"thru", "Through period", "Through period", ""},
    {"range_interest", "Interest paid", "Interest earned", ""},
    {"range_principal", "Principal paid", "", ""},
    {"range_payments", "", "Payments in the range", ""},
    {"range_balance", "Ending balance", "Ending balance", ""},
    {"last_payment", "Last payment", "", ""},
    {"present_value", "", "Present value", ""},
    {"total_payments", "Total payments", "", ""},
    {"future_value", "", "Future value", ""},
    {"payments_made", "Payments made", "Payments made", ""},
    {"interest_saved", "Interest saved", "Interest saved", ""},
    {"payments_saved", "Payments saved", "Payments saved", ""},
    {"balloon", "Balloon", "Balloon", ""},
    {"first_date", "First payment", "First payment", ""},
    {"last_date", "Last payment date", "Last payment date", ""},
    {"goal", "Goal", "Goal", ""},
    {"costs", "Costs", "Costs", ""},
    {"apr", "APR", "APR", "%"},
    {"effective_rate", "Effective rate", "Effective rate", "%"},
};

// A word not known here gives an empty string, which leaves the cell blank.
const char* type_words(std::string_view type) {
    if (type == "standard") return "Standard";
    if (type == "rule78") return "Rule of 78's";
    if (type == "begin") return "At the beginning of each period";
    if (type == "end") return "At the end of each period";
    return "";
}

// The summary's value as a reader sees it: amounts and counts grouped,
// rates with their sign, words for the type.
std::string shown_value(const SummaryValue& v, const char* unit) {
    // The order of the tests matters. The type is turned into words before the quoted test could
    // return it as it stands, and null is caught before the unit, so that a rate not found reads
    // "none found" and not "null%".
    const std::string_view name = v.name;
    if (name == "type") return type_words(v.value);
    // Quoted values are text, such as dates, and must not have their digits grouped.
    if (v.quoted || v.value == "null") return v.value == "null" ? "none found" : v.value;
    if (*unit) return v.value + unit;
    return grouped(v.value);
}

// Opens the section element but leaves it open: shape_list may add its list inside, and
// write_batch_html closes it afterwards.
void summary_list(std::string& out, const LoanTerms& terms, const LoanResults& results, const BatchRequest& r) {
    const bool loan = is_loan(terms);
    out += "<section class=\"summary\">\n<h2>Summary</h2>\n<dl class=\"summary\">\n";
    for (const SummaryValue& v : batch_summary(terms, results, &r)) {
        // The page follows the order of batch_summary, not of LABELS, and a value with no label
        // here is left out of the page.
        for (const Label& label : LABELS) {
            if (std::string_view(v.name) != label.name) continue;
            const char* words = loan ? label.loan : label.savings;
            if (!*words) break;
            out += "<dt>";
            out += words;
            out += "</dt><dd id=\"";
            out += v.name;
            // Keeps the ungrouped value beside the displayed one, so a program reading the page
            // can find it by id without undoing the separators or words.
            out += "\" data-value=\"";
            append_escaped(out, v.value);
            out += "\">";
            append_escaped(out, shown_value(v, label.unit));
            out += "</dd>\n";
        }
    }
    out += "</dl>\n";
}

// A last period at or past PERIODS_MAX means no end was set. It is tested first so that the limit
// itself is never printed as a period: 12 to 24 gives "in periods 12 to 24", and 12 to PERIODS_MAX
// "from period 12 on".
std::string period_words(int32_t from, int32_t thru) {
    if (thru >= PERIODS_MAX) return "from period " + std::to_string(from) + " on";
    if (from == thru) return "in period " + std::to_string(from);
    return "in periods " + std::to_string(from) + " to " + std::to_string(thru);
}

std::string date_words(int32_t day) {
    char text[11];
    iso_date_text(day, text);
    return text;
}

// What makes the plan other than level payments at one rate, one item each.
void shape_list(std::string& out, const LoanTerms& t) {
    // The items are gathered apart from the page, so a level plan at one rate gets no empty list.
    std::string items;
    // Escapes the text itself, so callers pass plain words and no markup.
    const auto item = [&items](const std::string& text) {
        items += "<li>";
        append_escaped(items, text);
        items += "</li>\n";
    };
    // A funded day of zero means none, and the phrase about the day the loan was made is then left
    // out.
    if (t.dated) {
        item("Payments dated from " + date_words(t.first_payment_day) + ", interest counted " +
             day_count_name(t.day_count) + (t.funded_day ? ", the loan made " + date_words(t.funded_day) : ""));
    }
    // Both kinds of plan can have extras; the items after this loop are for loans alone.
    for (const ExtraPayment& e : t.extras)
        item((is_loan(t) ? "Extra payment of " : "Extra deposit of ") + chart_money(e.amount) + " " +
             period_words(e.from, e.thru));
    if (is_loan(t)) {
        for (const RateChange& c : t.shape.rate_changes)
            item("Rate " + plain_rate(c.annual_rate) + "% from period " + std::to_string(c.from));
        // Said once after all the changes, as one setting governs them together, and not at all
        // when the rate never changes.
        if (!t.shape.rate_changes.empty())
            item(t.shape.keep_payment ? "The payment stays the same at each rate change"
                                      : "The payment is worked out again at each rate change");
        if (t.shape.interest_only > 0)
            item("Payments 1 to " + std::to_string(t.shape.interest_only) + " pay the interest only");
        if (t.shape.amortize_over > 0)
            item("The payment repays the loan over " + std::to_string(t.shape.amortize_over) +
                 " payments; the balance left is due with the last");
        if (t.shape.has_balloon) item("A balloon of " + chart_money(t.shape.balloon) + " with the last payment");
    }
    if (items.empty()) return;
    out += "<ul class=\"shape\">\n";
    out += items;
    out += "</ul>\n";
}

// A column that row_columns adds without a name here would get an empty heading.
const char* column_heading(std::string_view name, bool loan) {
    if (name == "period") return "Period";
    if (name == "date") return "Date";
    if (name == "year") return "Year";
    if (name == "period_in_year") return "Of year";
    if (name == "payment") return loan ? "Payment" : "Deposit";
    if (name == "extra") return "Extra";
    if (name == "interest") return "Interest";
    if (name == "principal") return "Principal";
    if (name == "balance") return "Balance";
    if (name == "rate") return "Rate %";
    return "";
}

// Chooses how a cell is written: amounts are grouped, rates can be marked as changed, and the
// others are copied as they come. Amount also marks where the labels of the sum rows end.
enum class Column : uint8_t { count, text, amount, rate };

// The schedule's table, written in pieces as it grows.
class ScheduleTable {
public:
    // Keeps references to the report, the page text and the terms, so all three must outlive the
    // table. It adds to text that already holds the page's beginning, and the first flush sends
    // that too.
    ScheduleTable(Report& report, std::string& out, const LoanTerms& terms) : report_(report), out_(out), terms_(terms) {
        // Fills names_ and returns how many columns these terms need; the loops run to that count
        // and not to the array's size.
        columns_ = row_columns(terms, names_);
        for (int k = 0; k < columns_; ++k) {
            const std::string_view name = names_[k];
            // Every name not listed counts as an amount, so a new column that is not money has to
            // be added here.
            kinds_[k] = name == "date"   ? Column::text
                        : name == "rate" ? Column::rate
                        : name == "period" || name == "year" || name == "period_in_year" ? Column::count
                                                                                          : Column::amount;
            // Also the number of columns before it: with period, date, year and then payment it is
            // 3, and the label of a sum row spans three cells.
            if (kinds_[k] == Column::amount && first_amount_ < 0) first_amount_ = k;
        }
        out_ += "<table class=\"schedule\">\n<caption>Schedule</caption>\n<thead><tr>";
        for (int k = 0; k < columns_; ++k) {
            out_ += "<th scope=\"col\">";
            out_ += column_heading(names_[k], is_loan(terms));
            out_ += "</th>";
        }
        out_ += "</tr></thead>\n<tbody>\n";
    }

    // Takes the rows in schedule order. A subtotal is written when the year changes, so rows of
    // one year have to come together. The result turns false once the report has failed.
    bool row(const ScheduleRow& row) {
        // Has to come before year_ and the sums are reset, as the row it writes still belongs to
        // the year that ended.
        if (rows_ > 0 && row.year != year_) year_row();
        // The rows_ test makes the first row set the year whatever its number is.
        if (rows_ == 0 || row.year != year_) {
            year_ = row.year;
            std::fill(std::begin(year_sums_), std::end(year_sums_), 0);
        }
        ++rows_;
        // Filled in the order of names_, so index k means the same column in both arrays.
        char values[ROW_COLUMNS_MAX][PLAIN_AMOUNT_SIZE];
        row_values(terms_, row, values);
        out_ += "<tr>";
        for (int k = 0; k < columns_; ++k) {
            if (kinds_[k] == Column::rate && row.rate_changed) out_ += "<td class=\"changed\" title=\"rate changed\">";
            else out_ += "<td>";
            out_ += kinds_[k] == Column::amount ? grouped(values[k]) : std::string(values[k]);
            out_ += "</td>";
        }
        out_ += "</tr>\n";
        // This order is the one sums_row reads by index; changing one means changing the other.
        const int64_t amounts[] = {row.payment, row.extra, row.interest, row.principal};
        for (int k = 0; k < 4; ++k) {
            year_sums_[k] = money_add(year_sums_[k], amounts[k]);
            total_sums_[k] = money_add(total_sums_[k], amounts[k]);
        }
        // A balance is not summed: the latest one is kept, so a sum row shows the balance after
        // its last payment.
        balance_ = row.balance;
        flush(false);
        return report_.status == PRINT_OK;
    }

    // Called once, after the last row. No later row follows to set off the final year's subtotals,
    // so they are written here, before the body is closed. An empty schedule gets neither
    // subtotals nor a total, just a heading over an empty body.
    void finish() {
        if (rows_ > 0) year_row();
        out_ += "</tbody>\n";
        if (rows_ > 0) {
            out_ += "<tfoot>";
            sums_row("total", "Total", total_sums_);
            out_ += "</tfoot>\n";
        }
        out_ += "</table>\n";
    }

    // Hands what has grown to the report once there is enough of it.
    void flush(bool all) {
        // Waits for 65536 bytes, so a long schedule is neither held whole in memory nor written
        // row by row. The caller passes true at the end to send what is left, however short.
        if (!all && out_.size() < 65536) return;
        write_text(report_, out_.data(), out_.size());
        // The string is shared with write_batch_html, which goes on appending to it after the
        // table.
        out_.clear();
    }

private:
    void year_row() { sums_row("year", "Year " + std::to_string(year_), year_sums_); }

    // A row of sums: the label over the columns before the first amount,
    // then the payment, extra, interest and principal summed, the balance
    // at its end, and the rate left blank.
    void sums_row(const char* kind, const std::string& label, const int64_t (&sums)[4]) {
        // The label is not escaped, as the callers pass only "Total" or "Year" with a number.
        out_ += "<tr class=\"";
        out_ += kind;
        out_ += "\"><th scope=\"row\" colspan=\"" + std::to_string(first_amount_) + "\">";
        out_ += label;
        out_ += "</th>";
        // Cells are matched by name, since the columns depend on the terms and one of the sums may
        // have no column.
        for (int k = first_amount_; k < columns_; ++k) {
            const std::string_view name = names_[k];
            int64_t value = 0;
            bool shown = true;
            if (name == "payment") value = sums[0];
            else if (name == "extra") value = sums[1];
            else if (name == "interest") value = sums[2];
            else if (name == "principal") value = sums[3];
            else if (name == "balance") value = balance_;
            else shown = false;
            out_ += "<td>";
            if (shown) out_ += chart_money(value);
            out_ += "</td>";
        }
        out_ += "</tr>\n";
    }

    Report& report_;
    std::string& out_;
    const LoanTerms& terms_;
    const char* names_[ROW_COLUMNS_MAX] = {};
    int columns_ = 0;
    // Stays -1 until the constructor meets an amount column; the sum rows use it both as a span
    // and as a first index, so there must be one.
    int first_amount_ = -1;
    Column kinds_[ROW_COLUMNS_MAX] = {};
    int64_t rows_ = 0;
    int32_t year_ = 0;
    // The year's sums start again with each new year, while the total's run through the whole
    // schedule.
    int64_t year_sums_[4] = {}, total_sums_[4] = {};
    int64_t balance_ = 0;
};

}  // namespace

// Builds the page in one string in reading order. The head, summary and charts wait there until
// the table's first flush, so nothing may be written to the report directly in between, or it
// would land ahead of them.
int write_batch_html(int fd, const BatchRequest& r, const LoanTerms& terms, const LoanResults& results) {
    BatchStream stream(fd, false);
    Report& report = stream.report;
    const ChartData data = chart_data(terms);
    const std::string title = chart_title(terms, results);
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>";
    // The title is built from the plan and is escaped here and in the heading, unlike the fixed
    // markup around it.
    append_escaped(out, title);
    out += "</title>\n<style>";
    out += STYLE;
    out += "</style>\n</head>\n<body>\n<header><h1>";
    append_escaped(out, title);
    out += "</h1></header>\n";
    summary_list(out, terms, results, r);
    shape_list(out, terms);
    out += "</section>\n<figure class=\"charts\">\n";
    out += svg_charts(data, title, SvgPlace::inline_html);
    out += "</figure>\n";
    ScheduleTable table(report, out, terms);
    // Each row goes straight into the table as it is worked out, so the schedule is not stored.
    // The table's result is handed back to the walk.
    walk_schedule(terms, [&table](const ScheduleRow& row, const LoanResults&) { return table.row(row); });
    table.finish();
    out += "</body>\n</html>\n";
    // Comes after the closing tags are added, so the end of the page goes out with the last of the
    // table; a short page is written whole here.
    table.flush(true);
    return stream.end_report();
}
