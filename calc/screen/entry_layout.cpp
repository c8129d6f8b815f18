#include "calc/screen/entry_layout.h"

#include <cstring>

#include "calc/shared/state.h"
#include "calc/screen/type_field.h"
#include "textwin/dialogs.h"
#include "textwin/input.h"
#include "textwin/video.h"

namespace {

// A label's text, long enough for either mode's wording.
struct Label {
    char text[32];
};

void set_label(Label& label, const char* text) {
    std::strncpy(label.text, text, sizeof label.text - 1);
    label.text[sizeof label.text - 1] = '\0';
}

Label amount_label, escrow_label, type_label, type_hint;
char payment_label[] = " Payment Amount:";
char count_label[] = "Number Payments:";
char rate_label[] = "Annual Int Rate:";
char periods_label[] = " # Periods/Year:";
char range_label[] = "Periods Desired:";
char thru_label[] = "Thru";

char* label_texts[] = {amount_label.text, payment_label, escrow_label.text, count_label, rate_label,
                       periods_label,     range_label,   thru_label,        type_label.text, type_hint.text};
uint8_t label_cols[] = {2, 2, 2, 2, 2, 2, 2, 25, 2, 2};
uint16_t label_rows[] = {6, 7, 8, 9, 10, 11, 12, 12, 13, 14};
FieldSet entry_labels = {10, label_texts, label_cols, label_rows, nullptr, nullptr, &clrtab[CLR_DLG_ACCENT],
                         nullptr, 0};

CalcState& s = calc_state;  // the form edits the working record's texts in place
char* field_texts[] = {s.principal_text, s.payment_text, s.escrow_text, s.num_payments_text, s.rate_text,
                       s.periods_per_year_text, s.from_text, s.thru_text, s.type_code};
uint8_t field_cols[] = {19, 19, 19, 30, 26, 30, 21, 30, 32};
uint16_t field_rows[] = {6, 7, 8, 9, 10, 11, 12, 12, 13};
uint8_t field_widths[] = {14, 14, 14, 3, 7, 3, 3, 3, 1};
uint16_t field_types[] = {AMOUNT_FIELD, AMOUNT_FIELD, AMOUNT_FIELD, COUNT_FIELD, RATE_FIELD,
                          COUNT_FIELD,  COUNT_FIELD,  COUNT_FIELD,  TYPE_FIELD};

Label interest_label, principal_label, balance_label, last_label, total_label;
char* result_label_texts[] = {interest_label.text, principal_label.text, balance_label.text, last_label.text,
                              total_label.text};
uint8_t result_label_cols[] = {2, 2, 2, 2, 2};
uint16_t result_rows[] = {16, 17, 18, 20, 21};
FieldSet result_labels = {5, result_label_texts, result_label_cols, result_rows, nullptr, nullptr,
                          &clrtab[CLR_DLG_ACCENT], nullptr, 0};

char* result_texts[] = {s.range_interest_text, s.range_principal_text, s.range_balance_text,
                        s.last_payment_text, s.total_payments_text};
uint8_t result_cols[] = {19, 19, 19, 19, 19};
uint8_t result_widths[] = {14, 14, 14, 14, 14};
FieldSet result_fields = {5, result_texts, result_cols, result_rows, result_widths, nullptr,
                          &clrtab[CLR_DLG_TEXT], nullptr, 0};

// Both legends share one column table: spread on the first display.
uint8_t legend_cols[] = {0, 0};
uint8_t legend1_rows[] = {ROW_LEGEND1, ROW_LEGEND1};
uint8_t legend2_rows[] = {ROW_PROMPT, ROW_PROMPT};
const int16_t legend1_keys[] = {KEY_F2, KEY_ESC};
const int16_t legend2_keys[] = {KEY_F8, KEY_F10};
const char* const legend1_labels[] = {"[Compute: F2]", "[Exit: Esc ]"};
const char* const legend2_labels[] = {"[ Print: F8 ]", "[Reset: F10]"};

const char* const NOTICE[] = {
    "A loan and savings calculator",
    "Free to use, copy and share",
    "Press F1 for help",
};

constexpr int SEPARATOR_ROWS[] = {3, 5, 15, 19};

}  // namespace

FieldSet entry_form = {9, field_texts, field_cols, field_rows, field_widths, field_types, &clrtab[CLR_DLG_TEXT],
                       check_type_field, 0};
ButtonBar legend1 = {2, 0, 3, legend1_keys, legend_cols, legend1_rows, legend1_labels, nullptr};
ButtonBar legend2 = {2, 0, 3, legend2_keys, legend_cols, legend2_rows, legend2_labels, nullptr};

void entry_layout_reset() {
    for (uint8_t& col : legend_cols) col = 0;
    entry_form.state = 0;
}

void set_mode_labels(bool loan) {
    set_label(amount_label, loan ? "    Loan Amount: " : "   Starting Amt: ");
    set_label(escrow_label, loan ? "(Escrow Amount): " : "   (Maint Fees): ");
    set_label(type_label, loan ? "  Type Interest: " : "   Type Payment: ");
    set_label(type_hint, loan ? "   (S=Stndard, 7=Rule of 78's)" : "  (B=Begin Term,  E=End Term) ");
    set_label(interest_label, "  Int in Period: ");
    set_label(principal_label, loan ? " Prin in Period: " : "Pymts in Period: ");
    set_label(balance_label, " Period Balance: ");
    set_label(last_label, loan ? "   Last Payment: " : "  Present Value: ");
    set_label(total_label, loan ? " Total Payments: " : "   Future Value: ");
}

const char* mode_title(bool loan) { return loan ? "Velmora Loan Calculator 2.1" : "Velmora Savings Calculator 2.1"; }

const char* mode_prompt(bool loan) { return loan ? "Enter All But One Value" : "Enter Savings Data"; }

void centre_line(const char* text, int row, int colour) { msgline(text, 1, row, 0, ML_CENTRE, clrtab[colour]); }

void draw_separators() {
    for (int row : SEPARATOR_ROWS) vidline(1, row, CALC_WIDTH, LINE_RIGHT, FRAME_SINGLE, clrtab[CLR_DLG_FRAME]);
}

void show_entry_labels() { show_fields(&entry_labels); }

void show_entry_fields() { show_fields(&entry_form); }

void show_notice() {
    for (int k = 0; k < 3; ++k) centre_line(NOTICE[k], 16 + k, CLR_DLG_TEXT);
}

void show_results() {
    show_fields(&result_labels);
    show_fields(&result_fields);
}

void blank_results() {
    for (int row : result_rows) centre_line("", row, CLR_DLG_TEXT);
}
