// The workbook format: a Summary sheet of the terms and results, and a
// Schedule sheet of one row a period with the CSV format's columns, each
// year's sums after its last period and the grand total at the end.
//
// The schedule's interest, payment, principal and balance are formulas that
// work the period out from the one before as the engine does, each with the
// engine's figure cached, so that a spreadsheet shows the same cents before
// and after it recalculates. They refer to the Summary's payment, escrow or
// fees, rate and payments a year (and to its table of rate changes), which
// are plain input cells: a user who changes the rate or an extra payment
// sees the schedule follow. Where the engine's arithmetic has no sane
// formula the figure is written as a value (see interest_is_value).
// Dated interest by actual days takes the days between the rows' dates.
//
// The engine rounds what it works out (interest, a Rule of 78's share, a
// payment at a rate change) to the cent by adding half a cent and a guard
// of a ten-millionth of a cent, against the error of binary fractions, and
// cutting the rest off: a month's interest on 150,000.00 at 7.125 % is
// 890.625, which in doubles comes out a hair below and would round down. The formulas round
// those figures the same way, ROUND(x+1E-9,2) (see half_up); sums of cents
// need no guard and take ROUND(x,2).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "calc/batch/batch_output.h"
#include "calc/batch/batch_values.h"
#include "calc/batch/xlsx_library.h"
#include "loan/dates.h"
#include "loan/rate_plan.h"

namespace {

// The library's functions, set by write_batch_xlsx before anything else.
const XlsxLibrary* X = nullptr;

const char SUMMARY[] = "Summary";
const char SCHEDULE[] = "Schedule";

double money(int64_t cents) { return static_cast<double>(cents) / 100.0; }

// A rate in percent as the fraction a spreadsheet holds when the same
// decimals are typed (6.9 % as 0.069, which 6.9 / 100 misses by a unit in
// the last place); a rate worked out keeps all its digits.
double rate_fraction(double percent, bool given) {
    char text[48];
    if (given) std::snprintf(text, sizeof text, "%se-2", plain_rate(percent).c_str());
    else std::snprintf(text, sizeof text, "%.17ge-2", percent);
    return std::strtod(text, nullptr);
}

// A1 references: relative on the Schedule, absolute on the Summary.
std::string column_name(int col) { return std::string(1, static_cast<char>('A' + col)); }
std::string cell(int row, int col) { return column_name(col) + std::to_string(row + 1); }
std::string summary_cell(int row, int col = 1) {
    return std::string(SUMMARY) + "!$" + column_name(col) + "$" + std::to_string(row + 1);
}
std::string schedule_cell(int row, int col) {
    return std::string(SCHEDULE) + "!$" + column_name(col) + "$" + std::to_string(row + 1);
}

std::string amount_text(int64_t cents) {
    char text[PLAIN_AMOUNT_SIZE];
    plain_amount(cents, text);
    return text;
}

// A figure the engine rounds half up to the cent, its guard included.
std::string half_up(const std::string& expression) { return "ROUND(" + expression + "+1E-9,2)"; }

struct Formats {
    lxw_format* bold;
    lxw_format* amount;
    lxw_format* bold_amount;
    lxw_format* percent;
    lxw_format* date;
};

Formats add_formats(lxw_workbook* book) {
    Formats f{};
    f.bold = X->workbook_add_format(book);
    X->format_set_bold(f.bold);
    f.amount = X->workbook_add_format(book);
    X->format_set_num_format(f.amount, "#,##0.00");
    f.bold_amount = X->workbook_add_format(book);
    X->format_set_num_format(f.bold_amount, "#,##0.00");
    X->format_set_bold(f.bold_amount);
    f.percent = X->workbook_add_format(book);
    X->format_set_num_format(f.percent, "0.0000%");
    f.date = X->workbook_add_format(book);
    X->format_set_num_format(f.date, "yyyy-mm-dd");
    return f;
}

// A day number as a spreadsheet's date serial (days since 1899-12-30);
// false before 1900-03-01, where spreadsheets count a day that never was.
bool date_serial(int32_t day, double* serial) {
    if (day < day_number({1900, 3, 1})) return false;
    *serial = day + 25569.0;
    return true;
}

void write_date(lxw_worksheet* sheet, int row, int col, int32_t day, const Formats& f) {
    double serial = 0;
    if (date_serial(day, &serial)) {
        X->worksheet_write_number(sheet, row, col, serial, f.date);
    } else {
        char text[11];
        iso_date_text(day, text);
        X->worksheet_write_string(sheet, row, col, text, nullptr);
    }
}

// Where a period's payment is set: from period `from` the annual rate of
// the Summary's rate cell `rate_row` (a row of its table of rate changes,
// or its own rate), and the level payment of level_ref.
struct Segment {
    int32_t from;
    double annual_rate;
    int rate_row;           // the Summary row of the rate in force
    bool own_rate;          // a change: the rate is an input cell of its own
    bool recomputed;        // the payment is worked out again from period from
    int64_t level;          // the engine's level payment from then on
    std::string level_ref;  // the cell holding the level payment in force
};

// The Summary's cells the schedule's formulas refer to.
struct SummaryCells {
    int payment = -1, escrow = -1, rate = -1, per_year = -1;
    int finance_charge = -1, digit_sum = -1;  // Rule of 78's
    int64_t rule78_periods = 0;               // the n of its sum 1 + 2 + ... + n
    std::string opening;                      // the balance before the first row
    std::string net_payment;                  // the payment less escrow or fees
};

// The rows of the sheet, and where each period and each year's sums fall.
struct Layout {
    std::vector<ScheduleRow> rows;  // periods 1 to the range's last
    std::size_t first = 0;          // the first row of the range
    std::vector<int> sheet_row;     // rows[k]'s sheet row, -1 before the range
    int total_row = 0;              // the grand total's
};

// The range is the results': cut to the periods a loan takes.
Layout lay_out(const LoanTerms& terms, const LoanResults& results) {
    Layout l;
    LoanTerms all = terms;
    all.period_from = 1;
    walk_schedule(all, [&](const ScheduleRow& row, const LoanResults&) {
        l.rows.push_back(row);
        return true;
    });
    while (l.first < l.rows.size() && l.rows[l.first].period < results.period_from) ++l.first;
    l.sheet_row.assign(l.rows.size(), -1);
    int at = 1;  // under the header
    for (std::size_t k = l.first; k < l.rows.size(); ++k) {
        l.sheet_row[k] = at++;
        if (k + 1 == l.rows.size() || l.rows[k + 1].year != l.rows[k].year) ++at;  // the year's sums
    }
    l.total_row = at;
    return l;
}

bool has_rate_column(const LoanTerms& t) { return is_loan(t) && !t.shape.rate_changes.empty(); }

// The level payments of a shaped loan: a new one at each rate change after
// the interest-only periods (kept instead with --keep-payment), and at the
// first amortizing period when the rate changed during the interest-only
// ones, as the engine works them out.
std::vector<Segment> segments_of(const LoanTerms& t, const Layout& l) {
    std::vector<Segment> segments;
    if (!has_rate_column(t)) return segments;
    const int32_t io = t.shape.interest_only;
    bool moved_early = false;
    for (const ScheduleRow& row : l.rows) {
        const bool again = row.period == io + 1 && moved_early && !t.shape.keep_payment && !row.rate_changed;
        if (!row.rate_changed && !again) continue;
        if (row.rate_changed && row.period <= io) moved_early = true;
        Segment s{row.period, row.rate, -1, row.rate_changed, false, 0, {}};
        s.recomputed = row.period > io && !t.shape.keep_payment;
        s.level = row.rate_payment;
        segments.push_back(s);
    }
    return segments;
}

const char* type_label(PlanType type) {
    switch (type) {
    case PlanType::rule78: return "Rule of 78's";
    case PlanType::begin: return "Deposits at the beginning of each period";
    case PlanType::end: return "Deposits at the end of each period";
    case PlanType::standard: break;
    }
    return "Standard";
}

enum class Kind { amount, count, rate, date, text };

struct Label {
    const char* name;
    const char* loan;
    const char* savings;
    Kind kind;
};

const Label LABELS[] = {
    {"amount", "Loan amount", "Starting amount", Kind::amount},
    {"payment", "Payment", "Payment", Kind::amount},
    {"escrow", "Escrow", "Escrow", Kind::amount},
    {"fees", "Fees", "Fees", Kind::amount},
    {"payments", "Number of payments", "Number of payments", Kind::count},
    {"rate", "Annual rate", "Annual rate", Kind::rate},
    {"per_year", "Payments a year", "Payments a year", Kind::count},
    {"type", "Type", "Type", Kind::text},
    {"from", "From period", "From period", Kind::count},
    {"thru", "Thru period", "Thru period", Kind::count},
    {"range_interest", "Interest of the range", "Interest of the range", Kind::amount},
    {"range_principal", "Principal of the range", "Principal of the range", Kind::amount},
    {"range_payments", "Payments of the range", "Payments of the range", Kind::amount},
    {"range_balance", "Balance after the range", "Balance after the range", Kind::amount},
    {"last_payment", "Last payment", "Last payment", Kind::amount},
    {"total_payments", "Total of payments", "Total of payments", Kind::amount},
    {"present_value", "Present value", "Present value", Kind::amount},
    {"future_value", "Future value", "Future value", Kind::amount},
    {"payments_made", "Payments made", "Payments made", Kind::count},
    {"interest_saved", "Interest saved", "Interest saved", Kind::amount},
    {"payments_saved", "Payments saved", "Payments saved", Kind::count},
    {"balloon", "Balloon", "Balloon", Kind::amount},
    {"first_date", "First payment", "First payment", Kind::date},
    {"last_date", "Last payment date", "Last payment date", Kind::date},
    {"goal", "Goal", "Goal", Kind::amount},
    {"costs", "Points and fees", "Points and fees", Kind::amount},
    {"apr", "APR", "APR", Kind::rate},
    {"effective_rate", "Effective annual rate", "Effective annual rate", Kind::rate},
};

const Label* label_of(const char* name) {
    for (const Label& l : LABELS)
        if (std::strcmp(l.name, name) == 0) return &l;
    return nullptr;
}

struct Columns {
    int period = -1, date = -1, year = -1, in_year = -1, payment = -1, extra = -1, interest = -1, principal = -1,
        balance = -1, rate = -1, count = 0;
};

Columns columns_of(const LoanTerms& t, const char* names[]) {
    Columns c;
    c.count = row_columns(t, names);
    const std::map<std::string, int Columns::*> fields = {
        {"period", &Columns::period},   {"date", &Columns::date},           {"year", &Columns::year},
        {"period_in_year", &Columns::in_year}, {"payment", &Columns::payment}, {"extra", &Columns::extra},
        {"interest", &Columns::interest}, {"principal", &Columns::principal}, {"balance", &Columns::balance},
        {"rate", &Columns::rate}};
    for (int k = 0; k < c.count; ++k) c.*(fields.at(names[k])) = k;
    return c;
}

void formula(lxw_worksheet* sheet, int row, int col, const std::string& text, lxw_format* format, double value) {
    X->worksheet_write_formula_num(sheet, row, col, text.c_str(), format, value);
}

// A result the schedule gives, as a formula over its rows; empty where
// the rows do not hold it (a range that leaves periods out, a plan with no
// periods) and the value stands.
std::string result_formula(const std::string& name, const LoanTerms& t, const LoanResults& results, const Layout& l,
                           const SummaryCells& cells) {
    if (l.first >= l.rows.size()) return "";
    const char* names[ROW_COLUMNS_MAX];
    const Columns c = columns_of(t, names);
    const int first = l.sheet_row[l.first], last = l.sheet_row.back();
    const auto column = [&](int col) {
        return schedule_cell(first, col) + ":$" + column_name(col) + "$" + std::to_string(last + 1);
    };
    const auto sum = [&](int col) { return "SUBTOTAL(9," + column(col) + ")"; };
    const bool loan = is_loan(t);
    const int32_t end = loan ? results.payments_made : t.num_payments;
    const bool to_the_end = l.rows.back().period == end;
    const std::string escrow = summary_cell(cells.escrow);
    if (name == "range_interest") return "=" + sum(c.interest);
    if (name == "range_principal") return "=" + sum(c.principal);
    if (name == "range_payments") return "=" + sum(c.payment) + (c.extra >= 0 ? "+" + sum(c.extra) : "");
    if (name == "range_balance") return "=" + schedule_cell(last, c.balance);
    if (name == "future_value" && to_the_end) return "=" + schedule_cell(last, c.balance);
    if (name == "last_payment" && to_the_end) {
        // The period whose balance is 0 first: the last one, or an earlier
        // one once a change repays the loan sooner. The ranges take in the
        // last year's sums too, so that they are never a single cell (which
        // INDEX takes for a value).
        const auto rows = [&](int col) {
            return schedule_cell(first, col) + ":$" + column_name(col) + "$" + std::to_string(last + 2);
        };
        const std::string at = "MATCH(0," + rows(c.balance) + ",0)";
        return "=INDEX(" + rows(c.payment) + "," + at + ")" +
               (c.extra >= 0 ? "+INDEX(" + rows(c.extra) + "," + at + ")" : "") + "+" + escrow;
    }
    // Rule of 78's: the engine's total is the standard walk's, the amount
    // and the finance charge, which the rounded shares may miss by a cent;
    // it stays a value.
    if (name == "total_payments" && to_the_end && l.first == 0 && t.type != PlanType::rule78) {
        // The escrow of each period that still pays something.
        return "=" + sum(c.payment) + (c.extra >= 0 ? "+" + sum(c.extra) : "") + "+" + escrow + "*COUNTIFS(" +
               column(c.period) + ",\">0\"," + column(c.payment) + ",\">0\")";
    }
    return "";
}

// The Summary: a title, then a label and a value a row; the cells the
// schedule needs recorded in cells.
void write_summary(lxw_worksheet* sheet, const Formats& f, const BatchRequest& r, const LoanTerms& t,
                   const LoanResults& results, const Layout& l, std::vector<Segment>& segments,
                   SummaryCells& cells) {
    const bool loan = is_loan(t);
    X->worksheet_set_column(sheet, 0, 0, 34, nullptr);
    X->worksheet_set_column(sheet, 1, 2, 16, nullptr);
    X->worksheet_write_string(sheet, 0, 0, loan ? "Loan" : "Savings plan", f.bold);
    int row = 2;
    for (const SummaryValue& v : batch_summary(t, results, &r)) {
        const Label* label = label_of(v.name);
        if (!label) continue;  // the mode: the title says it
        X->worksheet_write_string(sheet, row, 0, loan ? label->loan : label->savings, nullptr);
        const std::string name = v.name;
        switch (label->kind) {
        case Kind::amount: {
            const double value = std::strtod(v.value.c_str(), nullptr);
            const std::string result = result_formula(name, t, results, l, cells);
            if (result.empty()) X->worksheet_write_number(sheet, row, 1, value, f.amount);
            else formula(sheet, row, 1, result, f.amount, value);
            break;
        }
        case Kind::count: X->worksheet_write_number(sheet, row, 1, std::strtod(v.value.c_str(), nullptr), nullptr); break;
        case Kind::rate:
            if (name == "rate") {
                // The rate the engine walks, not the four decimals shown:
                // a rate worked out may have more.
                X->worksheet_write_number(sheet, row, 1, rate_fraction(t.annual_rate, r.has_rate), f.percent);
            } else if (v.value == "null") {
                X->worksheet_write_string(sheet, row, 1, "not found", nullptr);
            } else {
                X->worksheet_write_number(sheet, row, 1, std::strtod((v.value + "e-2").c_str(), nullptr), f.percent);
            }
            break;
        case Kind::date: {
            int32_t day = 0;
            if (read_iso_date(v.value.c_str(), &day)) write_date(sheet, row, 1, day, f);
            break;
        }
        case Kind::text: X->worksheet_write_string(sheet, row, 1, type_label(t.type), nullptr); break;
        }
        if (name == "amount") cells.opening = summary_cell(row);
        if (name == "payment") cells.payment = row;
        if (name == "escrow" || name == "fees") cells.escrow = row;
        if (name == "rate") cells.rate = row;
        if (name == "per_year") cells.per_year = row;
        ++row;
    }
    cells.net_payment = "(" + summary_cell(cells.payment) + "-" + summary_cell(cells.escrow) + ")";
    if (t.type == PlanType::rule78) {
        // The standard interest the rule spreads, and the sum of the periods'
        // numbers it divides by. The finance charge is the standard walk's
        // total, kept as a value: a changed rate reaches the schedule of
        // Rule of 78's only through it.
        ++row;
        X->worksheet_write_string(sheet, row, 0, "Finance charge (standard interest)", nullptr);
        X->worksheet_write_number(sheet, row, 1, money(results.total_interest), f.amount);
        cells.finance_charge = row++;
        X->worksheet_write_string(sheet, row, 0, "Sum of the periods' numbers", nullptr);
        X->worksheet_write_number(sheet, row, 1, static_cast<double>(results.period_number_sum), nullptr);
        cells.digit_sum = row++;
        // The n whose 1 + 2 + ... + n the sum is.
        int64_t n = 0;
        while ((n + 1) * (n + 2) / 2 <= results.period_number_sum) ++n;
        cells.rule78_periods = n;
    }
    if (l.first > 0) {
        ++row;
        const std::string label = "Balance before period " + std::to_string(l.rows[l.first].period);
        X->worksheet_write_string(sheet, row, 0, label.c_str(), nullptr);
        X->worksheet_write_number(sheet, row, 1, money(l.rows[l.first - 1].balance), f.amount);
        cells.opening = summary_cell(row++);
    }
    if (segments.empty()) return;
    // The rate changes: each rate an input cell, and the payment worked out
    // again (PMT over the payments left, to the balloon) from the balance
    // before the change.
    ++row;
    X->worksheet_write_string(sheet, row, 0, "Rate changes: from period", f.bold);
    X->worksheet_write_string(sheet, row, 1, "Annual rate", f.bold);
    X->worksheet_write_string(sheet, row, 2, "Payment", f.bold);
    ++row;
    const int32_t span_end = t.shape.amortize_over ? t.shape.amortize_over : t.num_payments;
    const int64_t target = t.shape.has_balloon ? t.shape.balloon : 0;
    int rate_row = cells.rate;
    std::string level_ref = cells.net_payment;
    const char* names[ROW_COLUMNS_MAX];
    const int balance_col = columns_of(t, names).balance;
    for (Segment& s : segments) {
        X->worksheet_write_number(sheet, row, 0, s.from, nullptr);
        if (s.own_rate) {
            X->worksheet_write_number(sheet, row, 1, rate_fraction(s.annual_rate, true), f.percent);
        } else {
            X->worksheet_write_formula_num(sheet, row, 1, ("=" + summary_cell(rate_row)).c_str(), f.percent,
                                        rate_fraction(s.annual_rate, true));
        }
        s.rate_row = rate_row = row;
        if (s.recomputed) {
            // The balance before the change: the row above it, or the
            // opening balance; a change before the range works from a value.
            const std::size_t k = static_cast<std::size_t>(s.from) - 1;  // rows[k] is period from
            std::string before;
            if (k >= 1 && l.sheet_row[k - 1] >= 0) before = schedule_cell(l.sheet_row[k - 1], balance_col);
            else if (k == l.first) before = cells.opening;
            if (before.empty()) {
                X->worksheet_write_number(sheet, row, 2, money(s.level), f.amount);
            } else {
                const std::string formula = "=" + half_up("PMT(" + summary_cell(row) + "/" +
                                                          summary_cell(cells.per_year) + "," +
                                                          std::to_string(span_end - s.from + 1) + ",-" + before + "," +
                                                          amount_text(target) + ")");
                X->worksheet_write_formula_num(sheet, row, 2, formula.c_str(), f.amount, money(s.level));
            }
            level_ref = summary_cell(row, 2);
        }
        s.level_ref = level_ref;
        ++row;
    }
}

// The share of a year (day counts) or of a period (an odd first period
// under the periodic count) the engine charges a row, as a factor of the
// formula; empty for a regular period. The days are the difference of the
// row's date and the one before where both are in the sheet as dates,
// else their number.
std::string period_share(const LoanTerms& t, const Layout& l, std::size_t k, const Columns& c) {
    if (!t.dated) return "";
    const ScheduleRow& row = l.rows[k];
    const int32_t before = k == 0 ? t.funded_day : l.rows[k - 1].date;
    std::string days = std::to_string(row.date - before);
    double serial = 0;
    if (k > l.first && date_serial(before, &serial) && date_serial(row.date, &serial))
        days = "(" + cell(l.sheet_row[k], c.date) + "-" + cell(l.sheet_row[k - 1], c.date) + ")";
    switch (t.day_count) {
    case DayCount::actual_365: return "*" + days + "/365";
    case DayCount::actual_360: return "*" + days + "/360";
    case DayCount::thirty_360:
    case DayCount::actual_actual: return "";  // written as values (interest_is_value)
    case DayCount::periodic: break;
    }
    if (row.period != 1) return "";
    const FirstPeriod first = first_period(PaymentDates(t.first_payment_day, t.periods_per_year), t.funded_day);
    if (first.whole == 1 && first.odd_days == 0) return "";
    return "*(" + std::to_string(first.whole) + "+" + std::to_string(first.odd_days) + "/" +
           std::to_string(first.period_days) + ")";
}

// Whether the engine charges interest no sane formula gives: by the 30/360
// count, whose month ends follow rules of their own, or by actual/actual,
// which parts a period at each new year. Those figures are values.
bool interest_is_value(const LoanTerms& t) {
    return t.dated && (t.day_count == DayCount::thirty_360 || t.day_count == DayCount::actual_actual);
}

// The sums of a span of rows: SUBTOTAL leaves other SUBTOTALs out, so the
// grand total over the whole column counts each period once.
void write_sums(lxw_worksheet* sheet, int row, int first, int last, const Columns& c, const int64_t sums[],
                const Formats& f) {
    for (const int col : {c.payment, c.extra, c.interest, c.principal}) {
        if (col < 0) continue;
        const std::string text = "=SUBTOTAL(9," + cell(first, col) + ":" + cell(last, col) + ")";
        formula(sheet, row, col, text, f.bold_amount, money(sums[col]));
    }
}

void write_schedule(lxw_worksheet* sheet, const Formats& f, const LoanTerms& t, const Layout& l,
                    const std::vector<Segment>& segments, const SummaryCells& cells) {
    const char* names[ROW_COLUMNS_MAX];
    const Columns c = columns_of(t, names);
    for (int k = 0; k < c.count; ++k) X->worksheet_write_string(sheet, 0, k, names[k], f.bold);
    X->worksheet_set_column(sheet, 0, c.count - 1, 13, nullptr);
    X->worksheet_freeze_panes(sheet, 1, 0);
    const bool loan = is_loan(t);
    const std::string per_year = summary_cell(cells.per_year);
    const int32_t io = t.shape.interest_only;
    int64_t year_sums[ROW_COLUMNS_MAX] = {}, all_sums[ROW_COLUMNS_MAX] = {};
    std::string previous = cells.opening;
    std::size_t segment = 0;
    int year_first = l.first < l.rows.size() ? l.sheet_row[l.first] : 1;
    for (std::size_t k = 0; k < l.rows.size(); ++k) {
        const ScheduleRow& row = l.rows[k];
        while (segment < segments.size() && segments[segment].from <= row.period) ++segment;
        if (k < l.first) continue;
        const int at = l.sheet_row[k];
        X->worksheet_write_number(sheet, at, c.period, row.period, nullptr);
        if (c.date >= 0) write_date(sheet, at, c.date, row.date, f);
        X->worksheet_write_number(sheet, at, c.year, row.year, nullptr);
        X->worksheet_write_number(sheet, at, c.in_year, row.period_in_year, nullptr);
        const std::string pay = cell(at, c.payment), interest = cell(at, c.interest);
        const std::string extra = c.extra >= 0 ? cell(at, c.extra) : std::string();
        const std::string minus_extra = extra.empty() ? "" : "-" + extra;
        const std::string plus_extra = extra.empty() ? "" : "+" + extra;
        // The periodic rate: the row's own rate column, or the Summary's rate.
        std::string rate = summary_cell(cells.rate);
        if (c.rate >= 0) {
            const int rate_row = segment > 0 ? segments[segment - 1].rate_row : cells.rate;
            formula(sheet, at, c.rate, "=" + summary_cell(rate_row), f.percent, rate_fraction(row.rate, true));
            rate = cell(at, c.rate);
        }
        // The rate of the period: a year's share by a day count, else the
        // periodic rate (an odd first period's share of it).
        const std::string share = period_share(t, l, k, c);
        const bool by_days = t.dated && t.day_count != DayCount::periodic;
        const std::string periodic = by_days ? rate + share : rate + "/" + per_year + share;
        // Interest.
        if (interest_is_value(t)) {
            X->worksheet_write_number(sheet, at, c.interest, money(row.interest), f.amount);
        } else if (t.type == PlanType::rule78) {
            // The standard total interest shared out: the period's share is
            // the periods left (this one counted) over the sum of all the
            // periods' numbers.
            const std::string left = std::to_string(cells.rule78_periods - row.period + 1);
            formula(sheet, at, c.interest,
                    "=" + half_up(left + "*" + summary_cell(cells.finance_charge) + "/" + summary_cell(cells.digit_sum)),
                    f.amount, money(row.interest));
        } else if (loan || t.type == PlanType::end) {
            formula(sheet, at, c.interest, "=" + half_up(previous + "*" + periodic), f.amount, money(row.interest));
        } else {
            // A deposit at the beginning, an extra one with it, earns the period's interest.
            formula(sheet, at, c.interest, "=" + half_up("(" + previous + "+" + pay + plus_extra + ")*" + periodic),
                    f.amount, money(row.interest));
        }
        // Payment and extra.
        if (c.extra >= 0) X->worksheet_write_number(sheet, at, c.extra, money(row.extra), f.amount);
        const std::string level = segment > 0 ? segments[segment - 1].level_ref : cells.net_payment;
        if (!loan) {
            formula(sheet, at, c.payment, "=" + cells.net_payment, f.amount, money(row.payment));
        } else if (k + 1 == l.rows.size() && row.balance == 0) {
            // The last payment takes up what is left.
            formula(sheet, at, c.payment, "=ROUND(" + previous + "+" + interest + minus_extra + ",2)", f.amount,
                    money(row.payment));
        } else if (row.period <= io) {
            formula(sheet, at, c.payment, "=" + interest, f.amount, money(row.payment));
        } else {
            formula(sheet, at, c.payment, "=MIN(" + level + "," + previous + "+" + interest + minus_extra + ")", f.amount,
                    money(row.payment));
        }
        // Principal and balance.
        if (loan) {
            formula(sheet, at, c.principal, "=ROUND(" + pay + plus_extra + "-" + interest + ",2)", f.amount,
                    money(row.principal));
            formula(sheet, at, c.balance, "=ROUND(" + previous + "-" + cell(at, c.principal) + ",2)", f.amount,
                    money(row.balance));
        } else {
            formula(sheet, at, c.balance, "=ROUND(" + previous + "+" + pay + plus_extra + "+" + interest + ",2)",
                    f.amount, money(row.balance));
        }
        previous = cell(at, c.balance);
        for (const int col : {c.payment, c.extra, c.interest, c.principal}) {
            if (col < 0) continue;
            const int64_t v = col == c.payment ? row.payment : col == c.extra ? row.extra
                            : col == c.interest ? row.interest : row.principal;
            year_sums[col] += v;
            all_sums[col] += v;
        }
        if (k + 1 == l.rows.size() || l.rows[k + 1].year != row.year) {
            X->worksheet_write_string(sheet, at + 1, c.period, "Year total", f.bold);
            X->worksheet_write_number(sheet, at + 1, c.year, row.year, f.bold);
            write_sums(sheet, at + 1, year_first, at, c, year_sums, f);
            std::fill(std::begin(year_sums), std::end(year_sums), 0);
            year_first = at + 2;
        }
    }
    X->worksheet_write_string(sheet, l.total_row, c.period, "Total", f.bold);
    write_sums(sheet, l.total_row, 1, l.total_row - 1, c, all_sums, f);
}

// libxlsxwriter tells its own failures on standard error; the mode reports
// each failure in one line of its own, so the library's are kept out.
class QuietErrors {
public:
    QuietErrors() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietErrors() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;
private:
    int saved_;
};

}  // namespace

bool workbook_writer_ready(std::string& why) { return xlsx_library(why) != nullptr; }

int write_batch_xlsx(const char* path, const BatchRequest& r, const LoanTerms& terms, const LoanResults& results,
                     std::string& error) {
    X = xlsx_library(error);
    if (!X) return 1;
    const Layout layout = lay_out(terms, results);
    std::vector<Segment> segments = segments_of(terms, layout);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = nullptr;
    {
        QuietErrors quiet;
        book = X->workbook_new_opt(path, &options);
    }
    if (!book) {
        error = std::strerror(errno ? errno : ENOMEM);
        return 1;
    }
    const Formats formats = add_formats(book);
    lxw_worksheet* summary = X->workbook_add_worksheet(book, SUMMARY);
    lxw_worksheet* schedule = X->workbook_add_worksheet(book, SCHEDULE);
    SummaryCells cells;
    write_summary(summary, formats, r, terms, results, layout, segments, cells);
    write_schedule(schedule, formats, terms, layout, segments, cells);
    errno = 0;
    lxw_error failed = LXW_NO_ERROR;
    {
        QuietErrors quiet;
        failed = X->workbook_close(book);
    }
    if (failed == LXW_NO_ERROR) return 0;
    error = errno ? std::strerror(errno) : X->lxw_strerror(failed);
    return 1;
}
