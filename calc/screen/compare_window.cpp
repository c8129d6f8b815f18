#include "calc/screen/compare_window.h"

#include <cstring>
#include <string>
#include <vector>

#include "calc/screen/compare_chart.h"
#include "calc/shared/help_places.h"
#include "calc/shared/state.h"
#include "loan/compare.h"
#include "loan/dates.h"
#include "loan/solve.h"
#include "textwin/dialogs.h"
#include "textwin/forms.h"
#include "textwin/help_place.h"
#include "textwin/input.h"
#include "textwin/numtext.h"
#include "textwin/video.h"

namespace {

// The loan held as A, and whether a compute has come after it.
struct Held {
    bool held = false;
    bool compared = false;  // a compute after the hold: there is a B
    LoanTerms terms;
    LoanResults results;
};
Held held;

constexpr int WINDOW_WIDTH = 61;
constexpr int TITLE_COL = 2, FIRST_COL = 17, COLUMN_WIDTH = 14;

// The refinance's fields: the period, the costs, and A (added to the
// loan) or U (paid up front).
char period_text[COUNT_WIDTH + 1];
char costs_text[AMOUNT_WIDTH + 1];
char roll_text[2];
char* field_texts[] = {period_text, costs_text, roll_text};
uint8_t field_cols[] = {24, 39, 52};
uint16_t field_rows[] = {0, 0, 0};  // set for the window's rows
uint8_t field_widths[] = {COUNT_WIDTH, AMOUNT_WIDTH, 1};
uint16_t field_types[] = {COUNT_FIELD, AMOUNT_FIELD, TYPE_FIELD};

int check_roll(int index, FieldSet* set) {
    if (lastkey == KEY_ESC || index != 2) return 0;
    const char c = set->texts[index][0];
    return c == 'A' || c == 'U' ? 0 : 1;
}

FieldSet fields = {3, field_texts, field_cols, field_rows, field_widths, field_types, nullptr, check_roll, 0};

const int16_t button_keys[] = {KEY_F2, KEY_F7, KEY_F9, KEY_ESC};
const char* const button_labels[] = {" Refinance: F2 ", " Chart: F7 ", " Hold B as A: F9 ", " Close: Esc "};
const char* const savings_labels[] = {nullptr, " Chart: F7 ", " Hold B as A: F9 ", " Close: Esc "};
uint8_t button_cols[] = {0, 0, 0, 0};
uint8_t button_rows[] = {0, 0, 0, 0};
ButtonBar buttons = {4, 0, 3, button_keys, button_cols, button_rows, button_labels, nullptr};

void start_fields() {
    std::memcpy(period_text, "   ", COUNT_WIDTH + 1);
    format_wide_into(costs_text, 0, AMOUNT_WIDTH, AMOUNT_FORMAT);
    costs_text[AMOUNT_WIDTH] = '\0';
    std::memcpy(roll_text, "A", 2);
    fields.state = 0;
}

std::string amount_text(int64_t cents) { return format_wide(cents, COLUMN_WIDTH, AMOUNT_FORMAT); }

// text at the right of a column.
std::string right_aligned(const std::string& text) {
    return std::string(text.size() < COLUMN_WIDTH ? COLUMN_WIDTH - text.size() : 0, ' ') + text;
}

std::string count_text(int64_t n) { return right_aligned(std::to_string(n)); }

std::string rate_text(double rate) {
    std::string t = format_real(rate < 0 ? -rate : rate, RATE_WIDTH + 1, RATE_DECIMALS);
    t.erase(0, t.find_first_not_of(' '));
    if (t[0] == '.') t.insert(0, "0");
    if (rate < 0 && t != "0.0000") t.insert(0, "-");
    return right_aligned(t);
}

std::string day_text(int32_t day) {
    char text[11];
    iso_date_text(day, text);
    return right_aligned(text);
}

// One row of the window: its title, A's, B's and the difference's texts,
// and whether the difference is below zero.
struct Row {
    const char* title;
    std::string a, b, difference;
    bool negative;
};

std::vector<Row> rows_of(const PlanComparison& c) {
    const PlanFigures &a = c.a, &b = c.b, &d = c.difference;
    const bool loan = a.kind == PlanKind::loan;
    std::vector<Row> rows;
    const auto money = [&rows](const char* title, int64_t x, int64_t y, int64_t z) {
        rows.push_back({title, amount_text(x), amount_text(y), amount_text(z), z < 0});
    };
    const auto count = [&rows](const char* title, int64_t x, int64_t y, int64_t z) {
        rows.push_back({title, count_text(x), count_text(y), count_text(z), z < 0});
    };
    money(loan ? "Loan Amount" : "Starting Amt", a.amount, b.amount, d.amount);
    money("Payment", a.payment, b.payment, d.payment);
    count("Number Pymts", a.num_payments, b.num_payments, d.num_payments);
    rows.push_back({"Annual Rate", rate_text(a.annual_rate), rate_text(b.annual_rate), rate_text(d.annual_rate),
                    d.annual_rate < 0});
    if (loan) {
        const std::string none = right_aligned("n/a");
        rows.push_back({"APR", a.has_apr ? rate_text(a.apr) : none, b.has_apr ? rate_text(b.apr) : none,
                        d.has_apr ? rate_text(d.apr) : none, d.has_apr && d.apr < 0});
    }
    money(loan ? "Total Interest" : "Int Earned", a.total_interest, b.total_interest, d.total_interest);
    money(loan ? "Total Payments" : "Total Deposits", a.total_payments, b.total_payments, d.total_payments);
    if (!loan) money("Future Value", a.future_value, b.future_value, d.future_value);
    if (d.dated) {
        rows.push_back({loan ? "Payoff Date" : "Last Date", day_text(a.payoff_day), day_text(b.payoff_day),
                        right_aligned(std::to_string(d.payoff_day) + " days"), d.payoff_day < 0});
    } else {
        count(loan ? "Payoff Period" : "Last Period", a.payoff_period, b.payoff_period, d.payoff_period);
    }
    return rows;
}

// B as the window shows it: as computed, or refinancing A.
struct Shown {
    LoanTerms b_terms;
    LoanResults b_results;
    bool refinanced = false;
    int32_t refinanced_at = 0;  // A's period after which B takes over
    RefinanceResult refinance;
    int64_t costs = 0;
    std::string refinance_fault;
};

PlanComparison comparison_of(const Shown& s) {
    // The refinance's costs are finance charges of B, rolled in or not.
    return compare_plans(plan_figures(held.terms, held.results, 0),
                         plan_figures(s.b_terms, s.b_results, s.refinanced ? s.costs : 0));
}

int window_height(bool loan, std::size_t figure_rows) {
    return static_cast<int>(figure_rows) + (loan ? 7 : 3);
}

void draw(const Shown& s) {
    const bool loan = is_loan(held.terms);
    const std::vector<Row> rows = rows_of(comparison_of(s));
    const uint8_t text = clrtab[CLR_DLG_TEXT], accent = clrtab[CLR_DLG_ACCENT];
    std::string head(FIRST_COL - 1, ' ');
    for (const char* name : {loan ? "Loan A" : "Savings A", loan ? "Loan B" : "Savings B", "B - A"})
        head += std::string(COLUMN_WIDTH - std::strlen(name), ' ') + name + ' ';
    vidputs(head.c_str(), 1, 1, WINDOW_WIDTH, accent);
    int row = 2;
    for (const Row& r : rows) {
        std::string title = r.title;
        title.resize(FIRST_COL - TITLE_COL, ' ');
        vidputs((" " + title).c_str(), 1, row, FIRST_COL - 1, accent);
        vidputs((r.a + " " + r.b + " ").c_str(), FIRST_COL, row, 2 * COLUMN_WIDTH + 2, text);
        vidputs(r.difference.c_str(), FIRST_COL + 2 * COLUMN_WIDTH + 2, row, COLUMN_WIDTH + 1,
                clrtab[r.negative ? CLR_ATTENTION : CLR_DLG_TEXT]);
        ++row;
    }
    if (!loan) return;
    vidline(1, row, WINDOW_WIDTH, LINE_RIGHT, FRAME_SINGLE, clrtab[CLR_DLG_FRAME]);
    vidputs(" Refinance A at period      with costs", 1, row + 1, WINDOW_WIDTH, accent);
    vidputs(" Costs added to the loan (A) or paid up front (U):", 1, row + 2, WINDOW_WIDTH, accent);
    std::string result;
    uint8_t result_colour = text;
    if (!s.refinance_fault.empty()) {
        result = s.refinance_fault;
        result_colour = clrtab[CLR_ERROR];
    } else if (s.refinanced) {
        const RefinanceResult& f = s.refinance;
        std::string saving = format_wide(f.lifetime_saving, AMOUNT_WIDTH, AMOUNT_FORMAT);
        saving.erase(0, saving.find_first_not_of(' '));
        result = f.breaks_even ? "Break-even period " + std::to_string(f.break_even_period) + "; "
                               : "Never breaks even; ";
        result += "saving over the rest of A " + saving;
        if (!f.breaks_even || f.lifetime_saving < 0) result_colour = clrtab[CLR_ATTENTION];
    }
    std::string centred(WINDOW_WIDTH, ' ');
    if (result.size() < static_cast<std::size_t>(WINDOW_WIDTH))
        centred.replace((WINDOW_WIDTH - result.size()) / 2, result.size(), result);
    vidputs(centred.c_str(), 1, row + 3, WINDOW_WIDTH, result_colour);
    for (uint16_t& r : field_rows) r = static_cast<uint16_t>(row + 1);
    field_rows[2] = static_cast<uint16_t>(row + 2);
    fields.attr = &clrtab[CLR_DLG_TEXT];
    show_fields(&fields);
}

// The refinance the fields ask for: B's amount A's balance after the
// period, B's rate and number of payments kept, its payment solved.
void refinance(Shown& s) {
    s.refinanced = false;
    s.refinance_fault.clear();
    Refinance f;
    f.at_period = decimal_integer(period_text);
    bool overflow = false;
    f.costs = parse_amount(costs_text, AMOUNT_WIDTH, 2, &overflow);
    f.roll_costs = roll_text[0] != 'U';
    if (!refinance_period_valid(held.terms, f.at_period)) {
        s.refinance_fault = "Period must be 1 to " + std::to_string(held.results.payments_made - 1);
        return;
    }
    if (overflow || f.costs < 0) {
        s.refinance_fault = "Costs out of range";
        return;
    }
    LoanTerms b = calc_state.terms;
    b.principal = refinance_amount(held.terms, f);
    b.payment = b.net_payment = 0;
    b.extras.clear();
    b.shape = LoanShape{};
    b.period_from = 1;
    b.period_thru = b.num_payments;
    if (!fits_money(b.principal) || solve_terms(b) != SolveFault::none) {
        s.refinance_fault = "DATA IN ERROR";
        return;
    }
    if (f.costs >= b.principal) {
        s.refinance_fault = "Costs must be below the balance";
        return;
    }
    s.b_terms = b;
    s.b_results = walk_schedule(b);
    s.refinance = refinance_result(held.terms, b, f);
    s.costs = f.costs;
    s.refinanced = true;
    s.refinanced_at = f.at_period;
}

void show_mark(WNREC* calc_window, const char* mark) {
    wntitle(calc_window, mark, clrtab[CLR_DLG_FRAME], clrtab[CLR_DLG_TITLE], 1);
}

void hold(WNREC* calc_window, const LoanTerms& terms, const LoanResults& results) {
    held.held = true;
    held.compared = false;
    held.terms = terms;
    held.results = results;
    show_mark(calc_window, HELD_MARK);
}

// The window until Esc, F9 or a click on Close or Hold; true when B is to
// be held as A.
bool run_window(Shown& s) {
    const bool loan = is_loan(held.terms);
    const int height = window_height(loan, rows_of(comparison_of(s)).size());
    HelpPlace place(PLACE_COMPARE);
    WNREC* w = wnopen2(WINDOW_WIDTH, height, FRAME_DOUBLE, WN_CENTRED, WN_SAVE, loan ? "Compare Loans" : "Compare Savings");
    if (!w) return false;
    buttons.labels = loan ? button_labels : savings_labels;
    for (uint8_t& r : button_rows) r = static_cast<uint8_t>(height);
    std::memset(button_cols, 0, sizeof button_cols);
    buttons.current = 0;
    draw(s);
    show_buttons(&buttons, w);
    lastkey = 0;
    bool swap = false;
    for (;;) {
        if (loan) {
            while (button_key(lastkey, &buttons, w) == 0) edit_form(&fields);
        } else {
            while (button_key(lastkey, &buttons, w) == 0 || lastkey == KEY_F2) lastkey = static_cast<int16_t>(read_key());
        }
        if (lastkey == KEY_F7) {
            // Both balances over the whole screen; the window, its button
            // bar as before the key lit one, and the field being edited go
            // on as they were.
            show_buttons(&buttons, w);
            show_compare_chart(held.terms, held.results, s.b_terms, s.b_results, s.refinanced ? s.refinanced_at : 0);
            lastkey = 0;
            continue;
        }
        if (lastkey == KEY_F2) {
            refinance(s);
            draw(s);
            lastkey = 0;
            continue;
        }
        swap = lastkey == KEY_F9;
        break;
    }
    wnclose(w, w->link);
    lastkey = 0;
    return swap;
}

}  // namespace

void compare_key(WNREC* calc_window, bool computed) {
    if (!computed) return;
    if (!held.held || !held.compared) {
        hold(calc_window, calc_state.terms, calc_state.results);
        return;
    }
    Shown s;
    s.b_terms = calc_state.terms;
    s.b_results = calc_state.results;
    start_fields();
    if (run_window(s)) hold(calc_window, s.b_terms, s.b_results);
}

void compare_computed() {
    if (held.held) held.compared = true;
}

void compare_drop(WNREC* calc_window) {
    if (held.held && calc_window) show_mark(calc_window, "");
    held = Held{};
}

void compare_reset() {
    held = Held{};
    start_fields();
    std::memset(button_cols, 0, sizeof button_cols);
}
