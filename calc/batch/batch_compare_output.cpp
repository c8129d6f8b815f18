// The comparison's three formats, written through the stream destination
// as the single plan's are.
#include <string>
#include <vector>

#include "calc/batch/batch_compare.h"
#include "calc/batch/batch_output.h"
#include "calc/print/plain_numbers.h"
#include "loan/dates.h"
#include "textwin/numtext.h"

namespace {

// Decides how each format writes a value: the text groups amounts and shows a missing rate as n/a,
// and JSON quotes dates alone. days marks the row that holds the gap between two dates, and text
// the true and false values that JSON writes bare.
enum class Kind { amount, count, rate, date, days, text };

// One figure of a plan, or of the difference; an empty value is none
// (JSON null, an empty CSV field).
struct Figure {
    const char* name;   // the CSV column and JSON key
    const char* title;  // the text line's
    Kind kind;
    // Already plain text, so the three writers share one list of figures and differ only in
    // layout.
    std::string a, b, difference;
};

// Puts the sign on by hand and drops it when the rate rounds to nothing: -0.25 gives "-0.2500",
// while -0.00001 gives "0.0000" and not "-0.0000".
std::string signed_rate(double rate) {
    if (rate < 0 && plain_rate(-rate) != "0.0000") return "-" + plain_rate(-rate);
    return plain_rate(rate < 0 ? -rate : rate);
}

// Empty for a plan without dates, which the writers turn into a blank, an empty field or null. The
// buffer holds the ten characters of an ISO date and the ending null.
std::string date_text(const PlanFigures& f) {
    if (!f.dated) return "";
    char text[11];
    iso_date_text(f.payoff_day, text);
    return text;
}

// for_text: the text leaves out the payments made where each loan takes its term.
std::vector<Figure> figures_of(const ComparedPlans& p, bool for_text = false) {
    // The first plan's kind chooses the names for both, which holds because read_batch_comparison
    // refuses a loan against savings.
    const PlanFigures &a = p.figures.a, &b = p.figures.b, &d = p.figures.difference;
    const bool loan = a.kind == PlanKind::loan;
    // The member pointer takes the same field from both plans and the difference, so a row cannot
    // mix two fields.
    const auto amount = [](const char* name, const char* title, int64_t PlanFigures::*field, const PlanFigures& x,
                           const PlanFigures& y, const PlanFigures& z) {
        return Figure{name, title, Kind::amount, plain_amount(x.*field), plain_amount(y.*field), plain_amount(z.*field)};
    };
    // Like amount, for plain whole numbers; the kind keeps the text from reading them as cents.
    const auto count = [](const char* name, const char* title, int32_t PlanFigures::*field, const PlanFigures& x,
                          const PlanFigures& y, const PlanFigures& z) {
        return Figure{name, title, Kind::count, std::to_string(x.*field), std::to_string(y.*field),
                      std::to_string(z.*field)};
    };
    std::vector<Figure> out;
    out.push_back(amount("amount", loan ? "Loan Amount" : "Starting Amount", &PlanFigures::amount, a, b, d));
    out.push_back(amount("payment", "Payment", &PlanFigures::payment, a, b, d));
    out.push_back(count("payments", "Number Payments", &PlanFigures::num_payments, a, b, d));
    // Only where a payment repays a loan sooner (or later) than its term.
    const bool made_differs = a.payments_made != a.num_payments || b.payments_made != b.num_payments;
    // The CSV and JSON carry this for loans even when it equals the term, so their columns do not
    // come and go with the values.
    if (loan && (made_differs || !for_text)) out.push_back(count("payments_made", "Payments Made", &PlanFigures::payments_made, a, b, d));
    out.push_back({"rate", "Annual Rate %", Kind::rate, plain_rate(a.annual_rate), plain_rate(b.annual_rate),
                   signed_rate(d.annual_rate)});
    // A plan without an APR leaves its cell empty, and the difference has its own flag, so no
    // number is shown where there is none.
    if (loan)
        out.push_back({"apr", "APR %", Kind::rate, a.has_apr ? plain_rate(a.apr) : "",
                       b.has_apr ? plain_rate(b.apr) : "", d.has_apr ? signed_rate(d.apr) : ""});
    out.push_back(amount("total_interest", loan ? "Total Interest" : "Interest Earned", &PlanFigures::total_interest, a,
                         b, d));
    // One field under two names: what is paid on a loan is what is put into savings.
    out.push_back(amount(loan ? "total_payments" : "total_deposits", loan ? "Total Payments" : "Total Deposits",
                         &PlanFigures::total_payments, a, b, d));
    if (!loan) out.push_back(amount("future_value", "Future Value", &PlanFigures::future_value, a, b, d));
    out.push_back(count(loan ? "payoff_period" : "last_period", loan ? "Payoff Period" : "Last Period",
                        &PlanFigures::payoff_period, a, b, d));
    // One dated plan is enough for the row; the other plan's cell is then empty.
    if (a.dated || b.dated) {
        out.push_back({loan ? "payoff_date" : "last_date", loan ? "Payoff Date" : "Last Date", Kind::date,
                       date_text(a), date_text(b), ""});
        // Has to stay directly after the date row, where write_comparison_text looks for it. In
        // the difference, payoff_day is a number of days and not a day of the calendar, so it goes
        // out as a count.
        out.push_back({loan ? "payoff_days" : "last_days", "", Kind::days, "", "", d.dated ? std::to_string(d.payoff_day) : ""});
    }
    return out;
}

// The refinance's figures, after the plans'.
struct RefinanceFigure {
    const char* name;
    std::string value;
    Kind kind;
};

// The order here is the order of the CSV columns and of the JSON keys. The period is left empty
// when the refinance never breaks even, so that a stray number is not taken for an answer.
std::vector<RefinanceFigure> refinance_of(const ComparedPlans& p) {
    const RefinanceResult& r = p.refinanced;
    return {{"refinance_at", std::to_string(p.plan.at_period), Kind::count},
            {"balance", plain_amount(r.balance), Kind::amount},
            {"costs", plain_amount(p.plan.costs), Kind::amount},
            {"roll_costs", p.plan.roll_costs ? "true" : "false", Kind::text},
            {"breaks_even", r.breaks_even ? "true" : "false", Kind::text},
            {"break_even_period", r.breaks_even ? std::to_string(r.break_even_period) : "", Kind::count},
            {"lifetime_saving", plain_amount(r.lifetime_saving), Kind::amount}};
}

void put(Report& report, const std::string& text) { write_text(report, text.data(), text.size()); }

// A figure as the text shows it: amounts with thousands separators.
std::string shown(const Figure& f, const std::string& value) {
    // Must come first, since the steps below need a number with a decimal point.
    if (value.empty()) return f.kind == Kind::rate ? "n/a" : "";
    if (f.kind != Kind::amount) return value;
    // A plain amount has exactly two decimals: without its point, cents.
    std::string digits = value;
    // "1234.50" becomes "123450", read as 123450 cents and shown as "1,234.50"; a leading minus
    // stays in place. Going through whole cents avoids floating-point rounding.
    digits.erase(digits.find('.'), 1);
    const int64_t cents = std::stoll(digits);
    std::string text = format_wide(cents, FORMAT_MAX_WIDTH, 2 | FMT_THOUSANDS | FMT_BLANK_ZEROS);
    // The number comes padded to the full width, so the leading blanks are removed and right() can
    // set it in the narrower column.
    return text.erase(0, text.find_first_not_of(' '));
}

// A text wider than its column is kept whole and pushes the rest of the line along, since a cut
// figure would read as a different number.
std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The longest titles in figures_of have 15 characters, so at least two blanks follow each. With
// three value columns a line is at most 65 wide unless a value overflows its column.
constexpr std::size_t TITLE_WIDTH = 17, COLUMN_WIDTH = 16;

}  // namespace

int write_comparison_text(int fd, const ComparedPlans& p) {
    BatchStream stream(fd, false);
    Report& report = stream.report;
    const bool loan = p.figures.a.kind == PlanKind::loan;
    std::string head = std::string(TITLE_WIDTH, ' ') + right(loan ? "Loan A" : "Savings A", COLUMN_WIDTH) +
                       right(loan ? "Loan B" : "Savings B", COLUMN_WIDTH) + right("B - A", COLUMN_WIDTH) + '\n';
    put(report, head);
    const std::vector<Figure> figures = figures_of(p, true);
    for (std::size_t k = 0; k < figures.size(); ++k) {
        const Figure& f = figures[k];
        // This row has no line of its own; its value was printed on the date line before it.
        if (f.kind == Kind::days) continue;
        std::string difference = shown(f, f.difference);
        // The date row's own difference is empty, so the next row is looked at, which gives for
        // example "-365 days". The bound on k guards a date row at the end of the list.
        if (f.kind == Kind::date && k + 1 < figures.size() && !figures[k + 1].difference.empty())
            difference = figures[k + 1].difference + " days";
        std::string line = f.title;
        // Pads a short title and would cut a long one, so a new title has to fit TITLE_WIDTH.
        line.resize(TITLE_WIDTH, ' ');
        line += right(shown(f, f.a), COLUMN_WIDTH) + right(shown(f, f.b), COLUMN_WIDTH) +
                right(difference, COLUMN_WIDTH);
        // Removes the blanks that empty cells leave at the end of the line.
        put(report, line.erase(line.find_last_not_of(' ') + 1) + '\n');
    }
    if (p.refinance) {
        const RefinanceResult& r = p.refinanced;
        // Only its kind matters: it makes shown() format the sentences' amounts as it does the
        // table's.
        const Figure money{"", "", Kind::amount, "", "", ""};
        std::string text = "\nLoan B refinances loan A after payment " + std::to_string(p.plan.at_period) +
                           ", its balance " + shown(money, plain_amount(r.balance)) + ".\n";
        text += "Costs " + shown(money, plain_amount(p.plan.costs)) +
                (p.plan.roll_costs ? ", added to the loan.\n" : ", paid up front.\n");
        text += r.breaks_even ? "Break-even Period: " + std::to_string(r.break_even_period) + "\n"
                              : std::string("Never breaks even\n");
        text += "Lifetime Saving: " + shown(money, plain_amount(r.lifetime_saving)) + "\n";
        put(report, text);
    }
    return stream.end_report();
}

int write_comparison_csv(int fd, const ComparedPlans& p) {
    BatchStream stream(fd, false);
    Report& report = stream.report;
    const std::vector<Figure> figures = figures_of(p);
    // An empty list makes both loops over it add nothing, so a plain comparison has no refinance
    // columns.
    const std::vector<RefinanceFigure> refinance = p.refinance ? refinance_of(p) : std::vector<RefinanceFigure>{};
    std::string header = "loan,mode";
    for (const Figure& f : figures) header += std::string(",") + f.name;
    for (const RefinanceFigure& f : refinance) header += std::string(",") + f.name;
    // Each line ends in a carriage return and line feed, the usual CSV form.
    put(report, header + "\r\n");
    const char* mode = p.figures.a.kind == PlanKind::loan ? "loan" : "savings";
    // The member pointer says which string of a Figure the row prints, so one loop writes the
    // three rows with the same columns as the header.
    const struct {
        const char* name;
        std::string Figure::*value;
    } rows[] = {{"a", &Figure::a}, {"b", &Figure::b}, {"difference", &Figure::difference}};
    for (const auto& row : rows) {
        std::string line = std::string(row.name) + "," + mode;
        // Fields need no quotes: names, dates and plain numbers without separators hold no comma.
        for (const Figure& f : figures) line += "," + f.*row.value;
        // The refinance's figures belong to the pair: on the difference's row.
        for (const RefinanceFigure& f : refinance) line += "," + (row.value == &Figure::difference ? f.value : "");
        put(report, line + "\r\n");
    }
    return stream.end_report();
}

int write_comparison_json(int fd, const ComparedPlans& p) {
    BatchStream stream(fd, false);
    Report& report = stream.report;
    // Null stands for a missing value of whatever kind. Numbers, true and false go out bare, so a
    // new kind of free text would need quoting and escaping here.
    const auto json_value = [](const std::string& value, Kind kind) {
        if (value.empty()) return std::string("null");
        return kind == Kind::date ? "\"" + value + "\"" : value;
    };
    const std::vector<Figure> figures = figures_of(p);
    const char* mode = p.figures.a.kind == PlanKind::loan ? "loan" : "savings";
    std::string text = "{\n  \"mode\": \"" + std::string(mode) + "\"";
    const struct {
        const char* name;
        std::string Figure::*value;
    } plans[] = {{"a", &Figure::a}, {"b", &Figure::b}, {"difference", &Figure::difference}};
    for (const auto& plan : plans) {
        // Comparing the member pointer tells the difference object from the two plans without
        // comparing names.
        const bool difference = plan.value == &Figure::difference;
        text += ",\n  \"" + std::string(plan.name) + "\": {";
        bool first = true;
        for (const Figure& f : figures) {
            // Dates in the plans, the days between them in the difference.
            if ((f.kind == Kind::date && difference) || (f.kind == Kind::days && !difference)) continue;
            // The comma depends on what was written and not on the index, because the test above
            // may skip figures.
            text += first ? "\n    \"" : ",\n    \"";
            text += f.name;
            text += "\": " + json_value(f.*plan.value, f.kind);
            first = false;
        }
        text += "\n  }";
    }
    // These stand beside "a", "b" and "difference" at the top level, since they describe the pair.
    if (p.refinance)
        for (const RefinanceFigure& f : refinance_of(p)) text += ",\n  \"" + std::string(f.name) + "\": " + json_value(f.value, f.kind);
    put(report, text + "\n}\n");
    return stream.end_report();
}
