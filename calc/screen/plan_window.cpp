#include "calc/screen/plan_window.h"

#include <cstring>

#include "calc/shared/plan.h"
#include "loan/dates.h"
#include "textwin/numtext.h"
#include "textwin/video.h"

namespace {

WNREC* plan_window = nullptr;

// label, then value at the right of the line.
std::string beside(const std::string& label, const std::string& value) {
    const std::size_t room = PLAN_WINDOW_WIDTH > static_cast<int>(label.size() + value.size())
                                 ? PLAN_WINDOW_WIDTH - label.size() - value.size()
                                 : 1;
    return label + std::string(room, ' ') + value;
}

std::string trimmed(const char* text) {
    std::string t(text);
    t.erase(0, t.find_first_not_of(' '));
    return t;
}

std::string amount(int64_t cents) { return trimmed(format_wide(cents, AMOUNT_WIDTH, AMOUNT_FORMAT)); }

std::string money(int64_t cents) {
    // 0 shows as .00 here: a figure, not an empty field.
    return cents == 0 ? ".00" : amount(cents);
}

std::string date(int32_t day) {
    char text[11];
    iso_date_text(day, text);
    return text;
}

std::string rate(double value) { return trimmed(format_real(value, RATE_WIDTH, RATE_DECIMALS)) + "%"; }

const char* solved_name(GoalValue v) {
    switch (v) {
    case GoalValue::deposit: return "Starting Amt";
    case GoalValue::payment: return "Payment";
    case GoalValue::count: return "Number";
    case GoalValue::rate: return "Rate";
    }
    return "";
}

}  // namespace

void show_plan_marker(WNREC* calc_window, const CalcState& s) {
    if (!calc_window || calc_window->frame != FRAME_DOUBLE) return;
    // The top edge between the corners, drawn over: the bottom edge is the
    // comparison's (compare_window.h).
    constexpr char DOUBLE_LINE = static_cast<char>(0xCD);
    const int room = calc_window->right - calc_window->left - 1;
    const std::string edge(room, DOUBLE_LINE);
    WNREC* before = wncurrent;
    wnselect(nullptr);
    vidputs(edge.c_str(), calc_window->left + 1, calc_window->top, room, clrtab[CLR_DLG_FRAME]);
    const int length = static_cast<int>(std::strlen(PLAN_MARKER));
    if (plan_in_force(s.plan, s.mode) && length <= room)
        vidputs(PLAN_MARKER, calc_window->left + 1 + (room - length) / 2, calc_window->top, length,
                clrtab[CLR_DLG_TITLE]);
    vidstate.cursor = CUR_INVALID;
    wnselect(before);
}

std::vector<std::string> plan_window_lines(const CalcState& s) {
    std::vector<std::string> lines;
    if (!plan_in_force(s.plan, s.mode)) return lines;
    const LoanTerms& t = s.terms;
    const LoanResults& r = s.results;
    const PlanEffects f = plan_effects(t, r, s.plan.costs);
    if (is_loan(t)) {
        lines.push_back(beside("Pymts Made:", std::to_string(f.payments_made)));
        if (f.dated) {
            lines.push_back(beside("First:", date(f.first_day)));
            lines.push_back(beside("Payoff:", date(f.last_day)));
        }
        if (f.extras) {
            lines.push_back("Interest Saved:");
            lines.push_back(beside("", money(f.interest_saved)));
            lines.push_back(beside("Pymts Saved:", std::to_string(f.payments_saved)));
        }
        if (f.balloon) {
            lines.push_back("Balloon:");
            lines.push_back(beside("", money(f.balloon_amount)));
        }
        if (f.costs) {
            lines.push_back(beside("APR:", f.apr_found ? rate(f.apr) : "none"));
            lines.push_back(beside("Effective:", f.apr_found ? rate(f.effective_rate) : "none"));
        }
    } else {
        if (s.plan.has_goal) {
            lines.push_back("Goal:");
            lines.push_back(beside("", money(s.plan.goal)));
            lines.push_back(beside("Solved:", solved_name(s.plan.solves)));
        }
        if (f.dated) {
            lines.push_back(beside("First:", date(f.first_day)));
            lines.push_back(beside("Last:", date(f.last_day)));
        }
        if (f.extra_deposits) {
            lines.push_back("Extra Deposits:");
            lines.push_back(beside("", money(f.extra_deposited)));
        }
    }
    return lines;
}

void show_plan_window(WNREC* calc_window, const CalcState& s) {
    close_plan_window();
    const std::vector<std::string> lines = plan_window_lines(s);
    if (!calc_window || lines.empty()) return;
    // The calculator's outer edges, its shadow included; the window goes
    // beside it where the screen has room, level with the entry fields.
    const int outer = PLAN_WINDOW_WIDTH + 2 + 1;  // frame and shadow
    const int after = calc_window->right + calc_window->shadow + 1;
    const int left = after + outer - 1 <= SCREEN_COLS ? after : calc_window->left - outer;
    if (left < 1) return;
    WNREC* before = wncurrent;
    wnselect(nullptr);
    con_gotoxy(left, calc_window->top + 6);
    plan_window = wnopen2(PLAN_WINDOW_WIDTH, static_cast<int>(lines.size()), FRAME_SINGLE, WN_AT_CURSOR, WN_SAVE,
                          "Plan");
    if (plan_window) {
        for (std::size_t k = 0; k < lines.size(); ++k)
            vidputs(lines[k].c_str(), 1, static_cast<int>(k) + 1, 0, clrtab[CLR_DLG_TEXT]);
    }
    // The two do not overlap: the calculator's form is edited on.
    wnselect(before && before != plan_window ? before : calc_window);
}

void close_plan_window() {
    if (!plan_window) return;
    WNREC* before = wncurrent == plan_window ? nullptr : wncurrent;
    wnclose(plan_window, before);
    plan_window = nullptr;
}

void plan_window_reset() { plan_window = nullptr; }
