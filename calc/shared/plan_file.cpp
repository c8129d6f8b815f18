#include "calc/shared/plan_file.h"

#include <cmath>
#include <cstdio>

#include "calc/shared/state.h"
#include "loan/dates.h"
#include "platform/config_home.h"
#include "platform/file_output.h"
#include "platform/files.h"
#include "settings/text.h"

LoanPlan saved_plan;

namespace {

std::string amount_text(int64_t cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return text;
}

std::string rate_text(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", rate);
    return text;
}

std::string date_text(int32_t day) {
    char text[11];
    iso_date_text(day, text);
    return text;
}

struct GoalName {
    const char* name;
    GoalValue value;
};
constexpr GoalName GOAL_VALUES[] = {{"deposit", GoalValue::deposit},
                                    {"payment", GoalValue::payment},
                                    {"count", GoalValue::count},
                                    {"rate", GoalValue::rate}};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits, then optionally a point and at most decimals digits, as a whole
// number of units of the last decimal, up to limit.
bool read_decimal(std::string_view text, int decimals, int64_t limit, int64_t* value) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || static_cast<int>(fraction.size()) > decimals) return false;
    int64_t v = 0;
    for (int k = 0; k < static_cast<int>(whole.size() + decimals); ++k) {
        const std::size_t f = k - whole.size();
        const char c = k < static_cast<int>(whole.size()) ? whole[k] : f < fraction.size() ? fraction[f] : '0';
        if (!is_digit(c)) return false;
        v = v * 10 + (c - '0');
        if (v > limit) return false;
    }
    *value = v;
    return true;
}

bool read_amount(std::string_view text, int64_t* cents) { return read_decimal(text, 2, MONEY_MAX, cents); }

bool read_count(std::string_view text, int32_t low, int32_t* count) {
    int64_t v = 0;
    if (text.find('.') != std::string_view::npos || !read_decimal(text, 0, PERIODS_MAX, &v) || v < low) return false;
    *count = static_cast<int32_t>(v);
    return true;
}

// Below 100 % with four decimals at most, as the rate fields take it.
bool read_rate(std::string_view text, double* rate) {
    int64_t steps = 0;
    if (!read_decimal(text, 4, 999999, &steps)) return false;
    *rate = static_cast<double>(steps) / 10000;
    return true;
}

// AMOUNT@PERIOD, or AMOUNT@FROM-THRU when ranged; out untouched unless
// the whole text is right.
bool read_extra(std::string_view text, bool ranged, ExtraPayment& out) {
    ExtraPayment e{};
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || !read_amount(text.substr(0, at), &e.amount) || e.amount == 0) return false;
    const std::string_view periods = text.substr(at + 1);
    const std::size_t dash = periods.find('-');
    if (ranged != (dash != std::string_view::npos)) return false;
    if (!read_count(periods.substr(0, dash), 1, &e.from)) return false;
    e.thru = e.from;
    if (ranged && !read_count(periods.substr(dash + 1), e.from, &e.thru)) return false;
    out = e;
    return true;
}

bool read_date(std::string_view text, int32_t* day) { return read_iso_date(std::string(text).c_str(), day); }

bool read_yes_no(std::string_view text, bool* yes) {
    if (text != "yes" && text != "no") return false;
    *yes = text == "yes";
    return true;
}

// One line into the plan: empty when taken, else what is wrong.
std::string read_line(std::string_view line, LoanPlan& p) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "not name=value";
    std::string_view name = line.substr(0, equals), value = line.substr(equals + 1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    const std::string shown = printable_text(value);
    const auto wrong = [&](const char* what) { return std::string(name) + ": '" + shown + "' is not " + what; };
    if (name == "mode") {
        if (value != "loan" && value != "savings") return wrong("loan or savings");
        p.mode = value == "loan" ? MODE_LOAN : MODE_SAVINGS;
    } else if (name == "extra") {
        if (!read_extra(value, true, p.every)) return wrong("AMOUNT@FROM-THRU");
    } else if (name == "extra_once") {
        for (ExtraPayment& e : p.once) {
            if (e.amount > 0) continue;
            return read_extra(value, false, e) ? std::string() : wrong("AMOUNT@PERIOD");
        }
        return "more than " + std::to_string(PLAN_ONE_TIME_EXTRAS) + " single extra payments";
    } else if (name == "rate_change") {
        const std::size_t at = value.find('@');
        RateChange c{};
        if (at == std::string_view::npos || !read_rate(value.substr(0, at), &c.annual_rate) ||
            !read_count(value.substr(at + 1), 1, &c.from))
            return wrong("RATE@PERIOD, a rate below 100 with four decimals at most");
        for (RateChange& slot : p.changes) {
            if (slot.from == c.from) return "rate_change: period " + std::to_string(c.from) + " has a change already";
            if (slot.from > 0) continue;
            slot = c;
            return {};
        }
        return "more than " + std::to_string(PLAN_RATE_CHANGES) + " rate changes";
    } else if (name == "keep_payment") {
        if (!read_yes_no(value, &p.keep_payment)) return wrong("yes or no");
    } else if (name == "interest_only") {
        if (!read_count(value, 0, &p.interest_only)) return wrong("a count");
    } else if (name == "amortize_over") {
        if (!read_count(value, 1, &p.amortize_over)) return wrong("a count above 0");
    } else if (name == "balloon") {
        if (!read_amount(value, &p.balloon)) return wrong("an amount");
        p.has_balloon = true;
    } else if (name == "start") {
        if (!read_date(value, &p.first_payment_day)) return wrong("a date YYYY-MM-DD");
        p.dated = true;
    } else if (name == "funded") {
        if (!read_date(value, &p.funded_day)) return wrong("a date YYYY-MM-DD");
        p.has_funded = true;
    } else if (name == "day_count") {
        if (day_count_named(value, &p.day_count)) return {};
        return wrong(DAY_COUNT_NAMES);
    } else if (name == "costs") {
        if (!read_amount(value, &p.costs)) return wrong("an amount");
    } else if (name == "goal") {
        if (!read_amount(value, &p.goal)) return wrong("an amount");
        p.has_goal = true;
    } else if (name == "goal_solves") {
        for (const GoalName& g : GOAL_VALUES) {
            if (value != g.name) continue;
            p.solves = g.value;
            return {};
        }
        return wrong("deposit, payment, count or rate");
    } else {
        return "unknown name '" + printable_text(name) + "'";
    }
    return {};
}

}  // namespace

int user_plan_path(std::string& path) {
    std::string dir;
    if (const int code = config_home(dir); code != 0) return code;
    path = dir + "/" + USER_PLAN_FILE;
    return 0;
}

std::string plan_text(const LoanPlan& p) {
    std::string text = "# The calculator's saved plan, read at start.\n";
    const auto line = [&text](const char* name, const std::string& value) {
        text += name;
        text += '=';
        text += value;
        text += '\n';
    };
    if (p.mode == 0) return text;
    line("mode", p.mode == MODE_LOAN ? "loan" : "savings");
    if (p.every.amount > 0)
        line("extra", amount_text(p.every.amount) + "@" + std::to_string(p.every.from) + "-" + std::to_string(p.every.thru));
    for (const ExtraPayment& e : p.once)
        if (e.amount > 0) line("extra_once", amount_text(e.amount) + "@" + std::to_string(e.from));
    for (const RateChange& c : p.changes)
        if (c.from > 0) line("rate_change", rate_text(c.annual_rate) + "@" + std::to_string(c.from));
    if (p.keep_payment) line("keep_payment", "yes");
    if (p.interest_only > 0) line("interest_only", std::to_string(p.interest_only));
    if (p.amortize_over > 0) line("amortize_over", std::to_string(p.amortize_over));
    if (p.has_balloon) line("balloon", amount_text(p.balloon));
    if (p.dated) line("start", date_text(p.first_payment_day));
    if (p.has_funded) line("funded", date_text(p.funded_day));
    if (p.day_count != DayCount::periodic) line("day_count", day_count_name(p.day_count));
    if (p.costs > 0) line("costs", amount_text(p.costs));
    if (p.has_goal) {
        line("goal", amount_text(p.goal));
        for (const GoalName& g : GOAL_VALUES)
            if (g.value == p.solves) line("goal_solves", g.name);
    }
    return text;
}

std::vector<std::string> read_plan_text(std::string_view text, const std::string& path, LoanPlan& plan) {
    plan = LoanPlan{};
    std::vector<std::string> warnings;
    const std::string shown_path = printable_text(path);
    int taken = 0;
    for (const SettingsLine& line : settings_lines(text)) {
        const std::string why = read_line(line.text, plan);
        if (why.empty()) ++taken;
        else warnings.push_back(shown_path + ":" + std::to_string(line.number) + ": " + why + "; the line is skipped");
    }
    if (plan.mode == 0 && taken > 0) {
        warnings.push_back(shown_path + ": no mode=loan or mode=savings line; the plan is not used");
        plan = LoanPlan{};
    }
    return warnings;
}

int save_plan(const LoanPlan& plan, std::string& why) {
    std::string path;
    if (user_plan_path(path) != 0) {
        why = "No settings directory: neither XDG_CONFIG_HOME nor HOME is set";
        return 1;
    }
    const std::string dir = path_directory(path);
    if (const int code = make_directories(dir, 0700); code != 0) {
        why = printable_text(dir) + ": " + file_error_text(code);
        return 1;
    }
    const std::string text = plan_text(plan);
    if (const int code = write_whole_file(path.c_str(), text.data(), text.size()); code != 0) {
        why = printable_text(path) + ": " + file_error_text(code);
        return 1;
    }
    saved_plan = plan;
    return 0;
}

int load_plan(LoanPlan& plan, std::vector<std::string>& warnings) {
    std::string path, text;
    if (user_plan_path(path) != 0) return 1;
    unsigned mode = 0;
    const int code = read_regular_file(path, text, mode);
    if (missing_file(code)) return 1;
    if (code != 0) {
        warnings.push_back(printable_text(path) + ": " + file_error_text(code) + "; the plan in it is not used");
        return 1;
    }
    LoanPlan read;
    for (std::string& w : read_plan_text(text, path, read)) warnings.push_back(std::move(w));
    plan = read;
    saved_plan = read;
    return 0;
}

bool same_plan(const LoanPlan& a, const LoanPlan& b) { return plan_text(a) == plan_text(b); }
