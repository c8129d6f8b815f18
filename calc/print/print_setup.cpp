#include "calc/print/print_setup.h"

#include <cstring>
#include <string>

#include "calc/print/destinations.h"
#include "calc/shared/help_places.h"
#include "calc/shared/settings.h"
#include "settings/text.h"
#include "textwin/dialogs.h"
#include "textwin/help_place.h"
#include "textwin/input.h"
#include "textwin/numtext.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

constexpr int DIALOG_WIDTH = 39, DIALOG_HEIGHT = 11;
constexpr int HEADING_FIELD = 22;
constexpr int LINES_FIELD = 3;

char heading_label[] = "Heading: ";
char year_label[] = "Year of First Period.....: ";
char periods_label[] = "# Periods in First Year..: ";
char lines_label[] = "Lines Per Page...........: ";
// In its place while the page length is refused: the lengths the installed
// settings take, as wide as the label.
const std::string lines_refused =
    "Lines Per Page (" + std::to_string(FEWEST_PAGE_LINES) + " to " + std::to_string(MOST_PAGE_LINES) + "): ";
char destination_label[] = "Prnt to: ";
char ports_label[] = "(LPT1, LPT2, SCREEN, filename...)";
char* label_texts[] = {heading_label, year_label, periods_label, lines_label, destination_label, ports_label};
uint8_t label_cols[] = {5, 5, 5, 5, 5, 5};
uint16_t label_rows[] = {2, 3, 4, 5, 7, 8};
FieldSet labels = {6, label_texts, label_cols, label_rows, nullptr, nullptr, &clrtab[CLR_DLG_ACCENT], nullptr, 0};

int check_print_field(int index, FieldSet* set);

constexpr int FIELD_COUNT = 5, BUTTON_COUNT = 2;
uint8_t field_cols[] = {14, 32, 33, 33, 14};
uint16_t field_rows[] = {2, 3, 4, 5, 7};
uint8_t field_widths[] = {HEADING_FIELD, YEAR_WIDTH, COUNT_WIDTH, COUNT_WIDTH, DESTINATION_FIELD};
// The destination keeps what was typed: file names tell capitals apart.
uint16_t field_types[] = {0, COUNT_FIELD, COUNT_FIELD, COUNT_FIELD, 0};
// The destination shows DESTINATION_FIELD characters and scrolls to hold a
// path as long as the system takes.
uint16_t field_capacities[] = {0, 0, 0, 0, LONGEST_DESTINATION};
char destination_text[LONGEST_DESTINATION + 1];

const int16_t button_keys[] = {KEY_F2, KEY_ESC};
uint8_t button_rows[] = {10, 10};
const char* const button_labels[] = {" Proceed: F2 ", " Cancel: Esc "};

struct PrintDialog;
extern PrintDialog print_dialog;

// All the dialog keeps from one use to the next, in its start state: the
// fields (their texts, the place to resume at), the buttons (their columns,
// laid out at the first display for the button style then, and the
// highlight), the window while it is open and the check installed for the
// fields. The form and the bar point into the one record.
struct PrintDialog {
    char* field_texts[FIELD_COUNT] = {};
    FieldSet fields = {FIELD_COUNT, print_dialog.field_texts, field_cols, field_rows, field_widths, field_types,
                       &clrtab[CLR_DLG_TEXT], check_print_field, 0, field_capacities};
    uint8_t button_cols[BUTTON_COUNT] = {0, 0};
    ButtonBar buttons = {BUTTON_COUNT, 0, 3, button_keys, print_dialog.button_cols, button_rows, button_labels,
                         nullptr};
    WNREC* window = nullptr;
    FieldCheck installed_check = nullptr;
};

PrintDialog print_dialog;
FieldSet& fields = print_dialog.fields;
ButtonBar& buttons = print_dialog.buttons;

bool page_length_taken(const char* text) {
    const int32_t lines = decimal_integer(text);
    return lines >= FEWEST_PAGE_LINES && lines <= MOST_PAGE_LINES;
}

// The page length's row: its label, or the limits in the error colour.
void show_lines_row(bool refused) {
    const int row = label_rows[LINES_FIELD], col = label_cols[LINES_FIELD];
    vidputs(refused ? lines_refused.c_str() : lines_label, col, row, 0, clrtab[refused ? CLR_ERROR : CLR_DLG_ACCENT]);
}

// A click on Cancel, as Esc, leaves whatever the field holds.
bool leaving_by_cancel() {
    if (lastkey == KEY_ESC) return true;
    if (lastkey != KEY_MOUSE_LEFT) return false;
    int16_t key = lastkey;
    return button_key(key, &buttons, print_dialog.window) == KEY_ESC;
}

// The fields' check: the installed one, then a page length the reports
// can take.
int check_print_field(int index, FieldSet* set) {
    const FieldCheck installed = print_dialog.installed_check;
    if (installed && installed(index, set)) return 1;
    if (index != LINES_FIELD || leaving_by_cancel()) return 0;
    const bool refused = !page_length_taken(set->texts[index]);
    show_lines_row(refused);
    return refused ? 1 : 0;
}

const char* heading_of(bool loan, char kind) {
    if (kind == REPORT_YEARLY) return loan ? "LOAN YEARLY TOTALS" : "SAVINGS YEARLY TOTALS";
    if (loan) return kind == 'A' ? "LOAN AMORTIZATION" : "LOAN SUMMARY";
    return kind == 'A' ? "SAVINGS AMORTIZATION" : "SAVINGS SUMMARY";
}

// Runs the dialog with its texts as they stand.
void run_print_dialog(CalcState& s) {
    HelpPlace place(PLACE_PRINT_DIALOG);
    WNREC*& dialog = print_dialog.window;
    dialog = wnopen2(DIALOG_WIDTH, DIALOG_HEIGHT, FRAME_DOUBLE, WN_CENTRED, WN_SAVE, "Enter Print Data");
    if (!dialog) {
        lastkey = KEY_ESC;
        return;
    }
    const std::string destination = print_destination();
    std::memset(destination_text, ' ', LONGEST_DESTINATION);
    std::memcpy(destination_text, destination.data(), destination.size());
    destination_text[LONGEST_DESTINATION] = '\0';
    char* texts[] = {s.heading_text, s.first_year_text, s.first_year_periods_text, s.lines_per_page_text,
                     destination_text};
    std::memcpy(print_dialog.field_texts, texts, sizeof texts);
    show_fields(&labels);
    show_fields(&fields);
    show_buttons(&buttons, dialog);
    lastkey = 0;
    for (;;) {
        while (button_key(lastkey, &buttons, dialog) == 0) edit_form(&fields);
        // Proceed from another field, with a page length left from a
        // cancelled dialog.
        if (lastkey == KEY_ESC || page_length_taken(s.lines_per_page_text)) break;
        show_lines_row(true);
        fields.state = LINES_FIELD << 8;
        lastkey = 0;
    }
    // Esc leaves the destination as edited, as it leaves every field.
    set_print_destination(destination_text);
    wnclose(dialog, dialog->link);
    dialog = nullptr;
}

}  // namespace

void report_title(char (&title)[HEADING_WIDTH + 1], bool loan, char kind) {
    std::memset(title, ' ', HEADING_WIDTH);
    title[HEADING_WIDTH] = '\0';
    const char* heading = heading_of(loan, kind);
    std::memcpy(title, heading, std::strlen(heading));
}

void fill_print_texts(CalcState& s, char kind) {
    report_title(s.heading_text, is_loan(s), kind);
    const char* date = date_text(today(), 2);
    std::memcpy(s.first_year_text, date + std::strlen(date) - YEAR_WIDTH, YEAR_WIDTH);
    std::memcpy(s.first_year_periods_text, s.periods_per_year_text, COUNT_WIDTH);
}

void print_setup(CalcState& s, char kind) {
    msgline("", 1, 4, 0, ML_CENTRE, clrtab[CLR_DLG_TITLE]);
    msgline("", 1, 2, 0, ML_CENTRE, clrtab[CLR_DLG_TITLE]);
    fill_print_texts(s, kind);
    run_print_dialog(s);
}

std::unique_ptr<ReportDestination> start_report(CalcState& s, char kind, Report& report, ReportWrite write) {
    print_setup(s, kind);
    for (;;) {
        if (lastkey == KEY_ESC) return nullptr;
        set_report_year(report, s.first_year_text, s.terms.periods_per_year);
        report.page_lines = static_cast<int16_t>(decimal_integer(s.lines_per_page_text));
        OpenResult result = OpenResult::opened;
        std::unique_ptr<ReportDestination> out;
        {
            HelpPlace place(PLACE_OPENING_REPORT);
            out = open_destination(result, write);
        }
        if (out) {
            report.heading = heading_of_entries(s, s.heading_text);
            justify_center(report.heading.title, HEADING_WIDTH);
            begin_report(report, *out, true);
            return out;
        }
        report.status = PRINT_CANCELLED;
        if (result == OpenResult::declined) return nullptr;
        run_print_dialog(s);
    }
}

void print_dialog_reset() { print_dialog = PrintDialog{}; }

void set_print_field_check(FieldCheck validate) { print_dialog.installed_check = validate; }
