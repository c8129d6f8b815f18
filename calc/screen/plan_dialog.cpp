#include "calc/screen/plan_dialog.h"

#include <cstring>
#include <string>

#include "calc/shared/help_places.h"
#include "calc/shared/plan_file.h"
#include "loan/dates.h"
#include "textwin/dialogs.h"
#include "textwin/forms.h"
#include "textwin/help_place.h"
#include "textwin/input.h"
#include "textwin/numtext.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

constexpr int DIALOG_WIDTH = 70;
constexpr int DATE_WIDTH = 10;
constexpr int LOAN_HEIGHT = 17, SAVINGS_HEIGHT = 11;

// The texts of the fields, each a field's characters and a terminator.
struct Amount {
    char text[AMOUNT_WIDTH + 1];
};
struct Count {
    char text[COUNT_WIDTH + 1];
};
struct Rate {
    char text[RATE_WIDTH + 1];
};
struct Date {
    char text[DATE_WIDTH + 1];
};
struct Letter {
    char text[2];
};

// The extras' lines, the first of either dialog: a loan's extra payments,
// a savings plan's extra deposits.
struct ExtraTexts {
    Amount every;
    Count every_from, every_thru;
    Amount once[PLAN_ONE_TIME_EXTRAS];
    Count once_at[PLAN_ONE_TIME_EXTRAS];
};

struct LoanTexts {
    ExtraTexts extras;
    Count change_at[PLAN_RATE_CHANGES];
    Rate change_rate[PLAN_RATE_CHANGES];
    Letter keep;
    Count interest_only, amortize_over;
    Amount balloon;
    Date start, funded;
    Letter day_count;
    Amount costs;
    Letter save;
};
struct SavingsTexts {
    ExtraTexts extras;
    Date start;
    Amount goal;
    Letter solves;
    Letter save;
};
LoanTexts loan_texts;
SavingsTexts savings_texts;

// The fields of the extras' lines, the same in both dialogs.
enum ExtraField { EVERY, EVERY_FROM, EVERY_THRU, ONCE1, ONCE1_AT, ONCE2, ONCE2_AT, ONCE3, ONCE3_AT, EXTRA_FIELDS };

// The loan dialog's fields in the order of the form.
enum LoanField {
    CHANGE1_AT = EXTRA_FIELDS, CHANGE1_RATE, CHANGE2_AT, CHANGE2_RATE, CHANGE3_AT, CHANGE3_RATE,
    CHANGE4_AT, CHANGE4_RATE, CHANGE5_AT, CHANGE5_RATE,
    KEEP, INTEREST_ONLY, AMORTIZE_OVER, BALLOON, START, FUNDED, DAY_COUNT, COSTS, LOAN_SAVE,
    LOAN_FIELDS
};
enum SavingsField { S_START = EXTRA_FIELDS, S_GOAL, S_SOLVES, S_SAVE, SAVINGS_FIELDS };

LoanTexts& lt = loan_texts;
char* loan_field_texts[LOAN_FIELDS] = {
    lt.extras.every.text,      lt.extras.every_from.text, lt.extras.every_thru.text, lt.extras.once[0].text,
    lt.extras.once_at[0].text, lt.extras.once[1].text,    lt.extras.once_at[1].text, lt.extras.once[2].text,
    lt.extras.once_at[2].text, lt.change_at[0].text,    lt.change_rate[0].text, lt.change_at[1].text,
    lt.change_rate[1].text, lt.change_at[2].text,    lt.change_rate[2].text, lt.change_at[3].text,
    lt.change_rate[3].text, lt.change_at[4].text,    lt.change_rate[4].text, lt.keep.text,
    lt.interest_only.text,  lt.amortize_over.text,   lt.balloon.text,        lt.start.text,
    lt.funded.text,         lt.day_count.text,       lt.costs.text,          lt.save.text};
uint8_t loan_field_cols[LOAN_FIELDS] = {21, 42, 52, 21, 47, 21, 47, 21, 47, 24, 33, 47, 56,
                                        24, 33, 47, 56, 24, 33, 23, 26, 17, 43, 17, 41, 13, 21, 17};
uint16_t loan_field_rows[LOAN_FIELDS] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 6,
                                         6, 6, 6, 7, 7, 8, 9, 10, 10, 11, 11, 12, 13, 14};
uint8_t loan_field_widths[LOAN_FIELDS] = {14, 3, 3, 14, 3, 14, 3, 14, 3, 3, 7, 3, 7, 3,
                                          7,  3, 7, 3,  7, 1, 3, 3,  14, 10, 10, 1, 14, 1};
uint16_t loan_field_types[LOAN_FIELDS] = {
    AMOUNT_FIELD, COUNT_FIELD, COUNT_FIELD, AMOUNT_FIELD, COUNT_FIELD, AMOUNT_FIELD, COUNT_FIELD,
    AMOUNT_FIELD, COUNT_FIELD, COUNT_FIELD, RATE_FIELD,   COUNT_FIELD, RATE_FIELD,   COUNT_FIELD,
    RATE_FIELD,   COUNT_FIELD, RATE_FIELD,  COUNT_FIELD,  RATE_FIELD,  TYPE_FIELD,   COUNT_FIELD,
    COUNT_FIELD,  AMOUNT_FIELD, 0,          0,            TYPE_FIELD,  AMOUNT_FIELD, TYPE_FIELD};

SavingsTexts& st = savings_texts;
char* savings_field_texts[SAVINGS_FIELDS] = {
    st.extras.every.text,      st.extras.every_from.text, st.extras.every_thru.text, st.extras.once[0].text,
    st.extras.once_at[0].text, st.extras.once[1].text,    st.extras.once_at[1].text, st.extras.once[2].text,
    st.extras.once_at[2].text, st.start.text,             st.goal.text,              st.solves.text,
    st.save.text};
uint8_t savings_field_cols[SAVINGS_FIELDS] = {21, 42, 52, 21, 47, 21, 47, 21, 47, 17, 23, 23, 17};
uint16_t savings_field_rows[SAVINGS_FIELDS] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8};
uint8_t savings_field_widths[SAVINGS_FIELDS] = {14, 3, 3, 14, 3, 14, 3, 14, 3, 10, 14, 1, 1};
uint16_t savings_field_types[SAVINGS_FIELDS] = {AMOUNT_FIELD, COUNT_FIELD,  COUNT_FIELD, AMOUNT_FIELD, COUNT_FIELD,
                                                AMOUNT_FIELD, COUNT_FIELD,  AMOUNT_FIELD, COUNT_FIELD, 0,
                                                AMOUNT_FIELD, TYPE_FIELD,   TYPE_FIELD};

int check_plan_field(int index, FieldSet* set);

FieldSet loan_fields = {LOAN_FIELDS,       loan_field_texts, loan_field_cols, loan_field_rows, loan_field_widths,
                        loan_field_types, &clrtab[CLR_DLG_TEXT], check_plan_field, 0};
FieldSet savings_fields = {SAVINGS_FIELDS,       savings_field_texts, savings_field_cols,
                           savings_field_rows,   savings_field_widths, savings_field_types,
                           &clrtab[CLR_DLG_TEXT], check_plan_field,   0};

char l_every[] = "Extra Each Period:", l_from[] = "From", l_thru[] = "Thru";
char l_once[] = "One-Time Extras..:", l_at_period[] = "At Period";
char l_changes[] = "Rate Changes.....:", l_at[] = "At", l_rate[] = "Rate", l_percent[] = "%";
char l_keep[] = "After a Rate Change:", l_keep_hint[] = "(N=New Payment, S=Same Payment)";
char l_interest_only[] = "Interest-Only Payments:";
char l_amortize[] = "Amortize Over:", l_balloon[] = "Payments, or Balloon:";
char l_start[] = "First Payment:", l_funded[] = "Loan Made:", l_date_hint[] = "(YYYY-MM-DD)";
char l_day_count[] = "Day Count:", l_day_count_hint[] = "(P=Periodic 3=30/360 5=Act/365 6=Act/360 A=Act/Act)";
char l_costs[] = "Costs for the APR:";
char l_save[] = "Save the Plan:", l_save_hint[] = "(Y=Yes, N=No)";
char* loan_label_texts[] = {l_every, l_from, l_thru, l_once, l_at_period, l_at_period, l_at_period,
                            l_changes, l_at, l_rate, l_percent, l_at, l_rate, l_percent,
                            l_at, l_rate, l_percent, l_at, l_rate, l_percent,
                            l_at, l_rate, l_percent, l_keep, l_keep_hint, l_interest_only,
                            l_amortize, l_balloon, l_start, l_funded, l_date_hint,
                            l_day_count, l_day_count_hint, l_costs, l_save, l_save_hint};
constexpr int LOAN_LABELS = sizeof loan_label_texts / sizeof loan_label_texts[0];
uint8_t loan_label_cols[LOAN_LABELS] = {2,  37, 47, 2,  37, 37, 37, 2,  21, 28, 40, 44, 51, 63, 21, 28, 40, 44,
                                        51, 63, 21, 28, 40, 2,  25, 2,  2,  21, 2,  30, 53, 2,  15, 2,  2,  19};
uint16_t loan_label_rows[LOAN_LABELS] = {1, 1, 1, 2, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6,
                                         6, 6, 7, 7, 7, 8, 8, 9, 10, 10, 11, 11, 11, 12, 12, 13, 14, 14};
FieldSet loan_labels = {LOAN_LABELS, loan_label_texts, loan_label_cols, loan_label_rows, nullptr, nullptr,
                        &clrtab[CLR_DLG_ACCENT], nullptr, 0};

char l_first_deposit[] = "First Deposit:", l_goal[] = "Goal (Future Value):", l_solves[] = "The Goal Solves For:";
char l_solves_hint[] = "(S=Starting Amt, P=Payment, N=Number, R=Rate)";
char* savings_label_texts[] = {l_every,         l_from,      l_thru, l_once,   l_at_period,   l_at_period,
                               l_at_period,     l_first_deposit, l_date_hint, l_goal, l_solves, l_solves_hint,
                               l_save,          l_save_hint};
constexpr int SAVINGS_LABELS = sizeof savings_label_texts / sizeof savings_label_texts[0];
uint8_t savings_label_cols[SAVINGS_LABELS] = {2, 37, 47, 2, 37, 37, 37, 2, 29, 2, 2, 25, 2, 19};
uint16_t savings_label_rows[SAVINGS_LABELS] = {1, 1, 1, 2, 2, 3, 4, 5, 5, 6, 7, 7, 8, 8};
FieldSet savings_labels = {SAVINGS_LABELS, savings_label_texts,    savings_label_cols, savings_label_rows,
                           nullptr,        nullptr, &clrtab[CLR_DLG_ACCENT], nullptr, 0};

const int16_t button_keys[] = {KEY_F2, KEY_F10, KEY_ESC};
uint8_t button_cols[] = {0, 0, 0};
uint8_t loan_button_rows[] = {LOAN_HEIGHT, LOAN_HEIGHT, LOAN_HEIGHT};
uint8_t savings_button_rows[] = {SAVINGS_HEIGHT, SAVINGS_HEIGHT, SAVINGS_HEIGHT};
const char* const button_labels[] = {" Accept: F2 ", " Clear: F10 ", " Cancel: Esc "};
ButtonBar loan_buttons = {3, 0, 3, button_keys, button_cols, loan_button_rows, button_labels, nullptr};
uint8_t savings_button_cols[] = {0, 0, 0};
ButtonBar savings_buttons = {3, 0, 3, button_keys, savings_button_cols, savings_button_rows, button_labels, nullptr};

// The dialog while it runs.
struct Open {
    const CalcState* state = nullptr;
    WNREC* window = nullptr;
    bool loan = true;
};
Open open;

int message_row(bool loan) { return (loan ? LOAN_HEIGHT : SAVINGS_HEIGHT) - 1; }

// The dialog's message row: a refusal in the error colour, else blank.
void show_message(const char* text) {
    msgline(text ? text : "", 1, message_row(open.loan), 0, ML_CENTRE, clrtab[text ? CLR_ERROR : CLR_DLG_TEXT]);
}

// "Saved" beside the save field while the plan in force is the one saved.
void show_saved(bool saved) {
    if (!open.window) return;
    const int row = open.loan ? 14 : 8;
    vidputs(saved ? "The plan in force is saved" : "                          ", 35, row, 0, clrtab[CLR_DLG_TEXT]);
}

template <int N>
void fill(char (&text)[N], char ch) {
    std::memset(text, ch, N - 1);
    text[N - 1] = '\0';
}

template <int N>
void put_amount(char (&text)[N], int64_t cents) {
    if (cents <= 0) return fill(text, '_');
    format_wide_into(text, cents, N - 1, AMOUNT_FORMAT);
    text[N - 1] = '\0';
}

template <int N>
void put_count(char (&text)[N], int32_t count) {
    if (count <= 0) return fill(text, '_');
    format_wide_into(text, count, N - 1, COUNT_FORMAT);
    text[N - 1] = '\0';
}

void put_rate(Rate& r, double rate, bool given) {
    if (!given) return fill(r.text, '_');
    std::memcpy(r.text, format_real(rate, RATE_WIDTH, RATE_DECIMALS), RATE_WIDTH);
    r.text[RATE_WIDTH] = '\0';
}

void put_date(Date& d, bool given, int32_t day) {
    if (!given) return fill(d.text, '_');
    iso_date_text(day, d.text);
}

void put_letter(Letter& l, char c) {
    l.text[0] = c;
    l.text[1] = '\0';
}

constexpr struct {
    char letter;
    DayCount count;
} DAY_COUNT_LETTERS[] = {{'P', DayCount::periodic},
                         {'3', DayCount::thirty_360},
                         {'5', DayCount::actual_365},
                         {'6', DayCount::actual_360},
                         {'A', DayCount::actual_actual}};
constexpr struct {
    char letter;
    GoalValue value;
} GOAL_LETTERS[] = {{'S', GoalValue::deposit}, {'P', GoalValue::payment}, {'N', GoalValue::count},
                    {'R', GoalValue::rate}};

// The values of the texts.
int64_t amount_of(const char* text, bool* overflow = nullptr) {
    bool over = false;
    const int32_t v = parse_amount(text, AMOUNT_WIDTH, 2, &over);
    if (overflow) *overflow = over;
    return over ? 0 : v;
}
int32_t count_of(const char* text) { return decimal_integer(text); }
double rate_of(const char* text) { return decimal_real(text); }

// A date text: blank (underscores or blanks), or a day; false when it is
// neither.
bool date_of(const char* text, bool* given, int32_t* day) {
    std::string t(text);
    while (!t.empty() && (t.back() == '_' || t.back() == ' ')) t.pop_back();
    while (!t.empty() && (t.front() == '_' || t.front() == ' ')) t.erase(0, 1);
    *given = !t.empty();
    return !*given || read_iso_date(t.c_str(), day);
}

// What the entry screen holds now: the number of payments (0: left out),
// the periods a year and the loan amount.
int32_t payments(const CalcState& s) { return decimal_integer(s.num_payments_text); }
int32_t per_year(const CalcState& s) {
    const int32_t n = decimal_integer(s.periods_per_year_text);
    return n < 1 ? 12 : n;
}

std::string message;

const char* say(const std::string& text) {
    message = text;
    return message.c_str();
}

const char* beyond(const CalcState& s, int32_t period) {
    return say("Period " + std::to_string(period) + (is_loan(s) ? " is beyond the loan's " : " is beyond the plan's ") +
               std::to_string(payments(s)) + (is_loan(s) ? " payments" : " deposits"));
}

bool past_loan(const CalcState& s, int32_t period) { return payments(s) > 0 && period > payments(s); }

const char* date_problem(const char* text, const CalcState& s) {
    bool given = false;
    int32_t day = 0;
    if (!date_of(text, &given, &day)) return "Not a date: give YYYY-MM-DD, a day of the years 1 to 9999";
    if (given && !steps_by_date(per_year(s)))
        return say("Dates need 1, 2, 3, 4, 6, 12, 26, 52 or 365 periods a year, not " +
                   std::to_string(per_year(s)));
    return nullptr;
}

const char* amount_problem(const char* text) {
    bool overflow = false;
    const int64_t cents = amount_of(text, &overflow);
    if (overflow) return "The amount is too large";
    return cents < 0 ? "An amount cannot be below 0" : nullptr;
}

// Every numeric field, before the checks of its own: nothing below 0, and
// an amount its field can hold.
const char* sign_problem(bool loan, int i) {
    const uint16_t type = loan ? loan_field_types[i] : savings_field_types[i];
    const char* text = plan_field_text(loan, i);
    if (type == COUNT_FIELD && count_of(text) < 0) return "A period or count cannot be below 0";
    if (type == RATE_FIELD && rate_of(text) < 0) return "A rate cannot be below 0";
    if (type == AMOUNT_FIELD) return amount_problem(text);
    return nullptr;
}

// Why a field of the extras' lines cannot stand, or null: the same checks
// for a loan's extra payments and a savings plan's extra deposits.
const char* extra_problem(int i, const ExtraTexts& t, const CalcState& s) {
    const bool loan = is_loan(s);
    const char* needs_amount = loan ? "An extra payment needs its amount" : "An extra deposit needs its amount";
    switch (i) {
    case EVERY_FROM: case EVERY_THRU: {
        const int32_t from = count_of(t.every_from.text), thru = count_of(t.every_thru.text);
        const int32_t period = i == EVERY_FROM ? from : thru;
        if (amount_of(t.every.text) == 0) return period > 0 ? needs_amount : nullptr;
        if (past_loan(s, period)) return beyond(s, period);
        if (i == EVERY_THRU && thru > 0 && thru < (from > 0 ? from : 1))
            return say("Thru " + std::to_string(thru) + " is before From " + std::to_string(from > 0 ? from : 1));
        return nullptr;
    }
    case ONCE1_AT: case ONCE2_AT: case ONCE3_AT: {
        const int k = (i - ONCE1_AT) / 2;
        const int32_t at = count_of(t.once_at[k].text);
        const int64_t amount = amount_of(t.once[k].text);
        if (amount == 0) return at > 0 ? needs_amount : nullptr;
        if (at == 0) return loan ? "Give the period of the extra payment" : "Give the period of the extra deposit";
        return past_loan(s, at) ? beyond(s, at) : nullptr;
    }
    default: return nullptr;
    }
}

// Why the loan dialog's field index cannot stand, or null.
const char* loan_problem(int i, const CalcState& s) {
    const LoanTexts& t = loan_texts;
    if (i < EXTRA_FIELDS) return extra_problem(i, t.extras, s);
    switch (i) {
    case CHANGE1_AT: case CHANGE2_AT: case CHANGE3_AT: case CHANGE4_AT: case CHANGE5_AT: {
        const int k = (i - CHANGE1_AT) / 2;
        const int32_t at = count_of(t.change_at[k].text);
        if (at == 0) return rate_of(t.change_rate[k].text) > 0 ? "Give the period of the rate change" : nullptr;
        if (past_loan(s, at)) return beyond(s, at);
        for (int j = 0; j < k; ++j)
            if (count_of(t.change_at[j].text) == at)
                return say("Period " + std::to_string(at) + " has a rate change already");
        return nullptr;
    }
    case CHANGE1_RATE: case CHANGE2_RATE: case CHANGE3_RATE: case CHANGE4_RATE: case CHANGE5_RATE: {
        const int k = (i - CHANGE1_RATE) / 2;
        const double rate = rate_of(t.change_rate[k].text);
        if (!real_fits(rate, RATE_WIDTH, RATE_DECIMALS)) return "A rate must be below 100 %";
        if (count_of(t.change_at[k].text) > 0 && rate <= 0) return "Give the new rate";
        return nullptr;
    }
    case KEEP:
        return t.keep.text[0] == 'N' || t.keep.text[0] == 'S' ? nullptr : "N (a new payment) or S (the same payment)";
    case INTEREST_ONLY: {
        const int32_t n = count_of(t.interest_only.text);
        if (payments(s) > 0 && n >= payments(s))
            return say("Interest-only payments must be fewer than the loan's " + std::to_string(payments(s)));
        return nullptr;
    }
    case AMORTIZE_OVER: case BALLOON: {
        const int32_t over = count_of(t.amortize_over.text);
        const bool balloon = amount_of(t.balloon.text) > 0;
        if (over > 0 && balloon) return "Amortize over more payments, or a balloon: not both";
        if (i == AMORTIZE_OVER && over > 0 && payments(s) > 0 && over <= payments(s))
            return say("Amortize over more payments than the loan's " + std::to_string(payments(s)));
        return nullptr;
    }
    case START: return date_problem(t.start.text, s);
    case FUNDED: {
        if (const char* problem = date_problem(t.funded.text, s)) return problem;
        bool funded = false, start = false;
        int32_t funded_day = 0, start_day = 0;
        date_of(t.funded.text, &funded, &funded_day);
        if (!funded) return nullptr;
        if (!date_of(t.start.text, &start, &start_day) || !start) return "The loan date needs the first payment's";
        return funded_day < start_day ? nullptr : "The loan is made before its first payment";
    }
    case DAY_COUNT: {
        const char c = t.day_count.text[0];
        bool known = false;
        for (const auto& d : DAY_COUNT_LETTERS) known = known || d.letter == c;
        if (!known) return "P, 3, 5, 6 or A";
        bool start = false;
        int32_t day = 0;
        if (c != 'P' && (!date_of(t.start.text, &start, &day) || !start)) return "A day count needs the first payment's date";
        return nullptr;
    }
    case COSTS: {
        const int64_t costs = amount_of(t.costs.text), principal = amount_of(s.principal_text);
        if (costs > 0 && principal > 0 && costs >= principal) return "The costs must be below the loan amount";
        return nullptr;
    }
    case LOAN_SAVE: return t.save.text[0] == 'Y' || t.save.text[0] == 'N' ? nullptr : "Y or N";
    default: return nullptr;
    }
}

const char* savings_problem(int i, const CalcState& s) {
    const SavingsTexts& t = savings_texts;
    if (i < EXTRA_FIELDS) return extra_problem(i, t.extras, s);
    switch (i) {
    case S_START: return date_problem(t.start.text, s);
    case S_SOLVES: {
        for (const auto& g : GOAL_LETTERS)
            if (g.letter == t.solves.text[0]) return nullptr;
        return "S, P, N or R";
    }
    case S_SAVE: return t.save.text[0] == 'Y' || t.save.text[0] == 'N' ? nullptr : "Y or N";
    default: return nullptr;
    }
}

const char* problem(bool loan, int i, const CalcState& s) {
    if (const char* why = sign_problem(loan, i)) return why;
    return loan ? loan_problem(i, s) : savings_problem(i, s);
}

// A numeric field left at 0 shows as not filled in, as it opened.
void blank_if_zero(bool loan, int i) {
    const uint16_t type = loan ? loan_field_types[i] : savings_field_types[i];
    char* text = plan_field_text(loan, i);
    if (!(type & FMT_NUMERIC)) return;
    const bool zero = type == RATE_FIELD    ? rate_of(text) == 0
                      : type == COUNT_FIELD ? count_of(text) == 0
                                            : amount_of(text) == 0;
    if (zero) std::memset(text, '_', std::strlen(text));
}

ButtonBar& buttons() { return open.loan ? loan_buttons : savings_buttons; }
FieldSet& fields() { return open.loan ? loan_fields : savings_fields; }

// A click on Cancel, as Esc, leaves whatever the field holds.
bool leaving_by_cancel() {
    if (lastkey == KEY_ESC) return true;
    if (lastkey != KEY_MOUSE_LEFT) return false;
    int16_t key = lastkey;
    return button_key(key, &buttons(), open.window) == KEY_ESC;
}

int check_plan_field(int index, FieldSet*) {
    if (!open.state || leaving_by_cancel()) return 0;
    const char* why = problem(open.loan, index, *open.state);
    show_message(why);
    if (!why) blank_if_zero(open.loan, index);
    return why ? 1 : 0;
}

void clear_texts(bool loan) {
    CalcState s;
    s.mode = loan ? MODE_LOAN : MODE_SAVINGS;
    LoanPlan empty;
    empty.mode = s.mode;
    fill_plan_texts(s, empty);
}

void fill_extras(ExtraTexts& t, const LoanPlan& p) {
    put_amount(t.every.text, p.every.amount);
    put_count(t.every_from.text, p.every.amount > 0 ? p.every.from : 0);
    put_count(t.every_thru.text, p.every.amount > 0 && p.every.thru < PERIODS_MAX ? p.every.thru : 0);
    for (int k = 0; k < PLAN_ONE_TIME_EXTRAS; ++k) {
        put_amount(t.once[k].text, p.once[k].amount);
        put_count(t.once_at[k].text, p.once[k].amount > 0 ? p.once[k].from : 0);
    }
}

void read_extras(const ExtraTexts& t, LoanPlan& p) {
    p.every.amount = amount_of(t.every.text);
    if (p.every.amount > 0) {
        p.every.from = count_of(t.every_from.text) > 0 ? count_of(t.every_from.text) : 1;
        p.every.thru = count_of(t.every_thru.text) > 0 ? count_of(t.every_thru.text) : PERIODS_MAX;
    }
    for (int k = 0; k < PLAN_ONE_TIME_EXTRAS; ++k) {
        p.once[k].amount = amount_of(t.once[k].text);
        p.once[k].from = p.once[k].thru = p.once[k].amount > 0 ? count_of(t.once_at[k].text) : 0;
    }
}

}  // namespace

void fill_plan_texts(const CalcState& s, const LoanPlan& p) {
    const bool saved = same_plan(p, saved_plan) && p.mode != 0;
    if (is_loan(s)) {
        LoanTexts& t = loan_texts;
        fill_extras(t.extras, p);
        for (int k = 0; k < PLAN_RATE_CHANGES; ++k) {
            put_count(t.change_at[k].text, p.changes[k].from);
            put_rate(t.change_rate[k], p.changes[k].annual_rate, p.changes[k].from > 0);
        }
        put_letter(t.keep, p.keep_payment ? 'S' : 'N');
        put_count(t.interest_only.text, p.interest_only);
        put_count(t.amortize_over.text, p.amortize_over);
        put_amount(t.balloon.text, p.has_balloon ? p.balloon : 0);
        put_date(t.start, p.dated, p.first_payment_day);
        put_date(t.funded, p.has_funded, p.funded_day);
        char letter = 'P';
        for (const auto& d : DAY_COUNT_LETTERS)
            if (d.count == p.day_count) letter = d.letter;
        put_letter(t.day_count, letter);
        put_amount(t.costs.text, p.costs);
        put_letter(t.save, saved ? 'Y' : 'N');
    } else {
        SavingsTexts& t = savings_texts;
        fill_extras(t.extras, p);
        put_date(t.start, p.dated, p.first_payment_day);
        put_amount(t.goal.text, p.has_goal ? p.goal : 0);
        char letter = 'P';
        for (const auto& g : GOAL_LETTERS)
            if (g.value == p.solves) letter = g.letter;
        put_letter(t.solves, letter);
        put_letter(t.save, saved ? 'Y' : 'N');
    }
}

int read_plan_texts(const CalcState& s, LoanPlan& p, const char** why) {
    const bool loan = is_loan(s);
    const int count = plan_field_count(loan);
    for (int i = 0; i < count; ++i) {
        if (const char* problem_text = problem(loan, i, s)) {
            *why = problem_text;
            return i;
        }
    }
    p = LoanPlan{};
    p.mode = loan ? MODE_LOAN : MODE_SAVINGS;
    if (loan) {
        const LoanTexts& t = loan_texts;
        read_extras(t.extras, p);
        for (int k = 0; k < PLAN_RATE_CHANGES; ++k) {
            p.changes[k].from = count_of(t.change_at[k].text);
            p.changes[k].annual_rate = p.changes[k].from > 0 ? rate_of(t.change_rate[k].text) : 0;
        }
        p.keep_payment = t.keep.text[0] == 'S';
        p.interest_only = count_of(t.interest_only.text);
        p.amortize_over = count_of(t.amortize_over.text);
        p.balloon = amount_of(t.balloon.text);
        p.has_balloon = p.balloon > 0;
        date_of(t.start.text, &p.dated, &p.first_payment_day);
        date_of(t.funded.text, &p.has_funded, &p.funded_day);
        for (const auto& d : DAY_COUNT_LETTERS)
            if (d.letter == t.day_count.text[0]) p.day_count = d.count;
        p.costs = amount_of(t.costs.text);
    } else {
        const SavingsTexts& t = savings_texts;
        read_extras(t.extras, p);
        date_of(t.start.text, &p.dated, &p.first_payment_day);
        p.goal = amount_of(t.goal.text);
        p.has_goal = p.goal > 0;
        for (const auto& g : GOAL_LETTERS)
            if (g.letter == t.solves.text[0]) p.solves = g.value;
    }
    // Nothing filled in is no plan.
    if (!plan_in_force(p, p.mode)) p = LoanPlan{};
    return -1;
}

int plan_field_count(bool loan) { return loan ? int{LOAN_FIELDS} : int{SAVINGS_FIELDS}; }

char* plan_field_text(bool loan, int index) { return loan ? loan_field_texts[index] : savings_field_texts[index]; }

bool run_plan_dialog(CalcState& s) {
    HelpPlace place(PLACE_PLAN_DIALOG);
    open.loan = is_loan(s);
    open.state = &s;
    fill_plan_texts(s, s.plan.mode == s.mode ? s.plan : LoanPlan{});
    const int height = open.loan ? LOAN_HEIGHT : SAVINGS_HEIGHT;
    open.window = wnopen2(DIALOG_WIDTH, height, FRAME_DOUBLE, WN_CENTRED, WN_SAVE,
                          open.loan ? "Plan of the Loan" : "Plan of the Savings");
    if (!open.window) {
        open = Open{};
        return false;
    }
    FieldSet& form = fields();
    show_fields(open.loan ? &loan_labels : &savings_labels);
    show_fields(&form);
    show_buttons(&buttons(), open.window);
    show_saved(plan_in_force(s.plan, s.mode) && same_plan(s.plan, saved_plan));
    form.state = 0;
    lastkey = 0;
    bool taken = false;
    for (;;) {
        while (button_key(lastkey, &buttons(), open.window) == 0) edit_form(&form);
        if (lastkey == KEY_ESC) break;
        if (lastkey == KEY_F10) {
            clear_texts(open.loan);
            show_fields(&form);
            show_message(nullptr);
            form.state = 0;
            lastkey = 0;
            continue;
        }
        // F2: every field again, the first refused taking the cursor.
        LoanPlan plan;
        const char* why = nullptr;
        const int refused = read_plan_texts(s, plan, &why);
        if (refused >= 0) {
            show_message(why);
            form.state = static_cast<uint16_t>(refused << 8);
            lastkey = 0;
            continue;
        }
        const bool save = (open.loan ? loan_texts.save.text[0] : savings_texts.save.text[0]) == 'Y';
        s.plan = plan;
        taken = true;
        if (save) {
            std::string trouble;
            if (save_plan(plan, trouble) != 0) {
                if (trouble.size() > SCREEN_COLS - 4) trouble.resize(SCREEN_COLS - 4);
                msgbox("The Plan Was Not Saved", clrtab[CLR_ERROR], trouble.c_str());
            }
        }
        break;
    }
    wnclose(open.window, open.window->link);
    open = Open{};
    return taken;
}

void plan_dialog_reset() {
    open = Open{};
    loan_fields.state = savings_fields.state = 0;
    button_cols[0] = savings_button_cols[0] = 0;
}
