#include "calc/screen/entry_screen.h"

#include "calc/shared/busy_text.h"
#include "calc/screen/compare_window.h"
#include "calc/screen/chart_screen.h"
#include "calc/screen/compute.h"
#include "calc/screen/entry_layout.h"
#include "calc/screen/help_key.h"
#include "calc/screen/key_reader.h"
#include "calc/screen/plan_dialog.h"
#include "calc/screen/plan_window.h"
#include "calc/print/print_path.h"
#include "calc/print/schedule_hooks.h"
#include "calc/shared/settings.h"
#include "calc/shared/state.h"
#include "textwin/dialogs.h"
#include "textwin/help_place.h"
#include "textwin/input.h"
#include "textwin/lend.h"
#include "textwin/video.h"

namespace {

// The calculator window while run_calculator runs, else null.
WNREC* calc_window = nullptr;

// The mode's prompt until a compute succeeds, then empty until Reset; while
// it is empty the second legend shows in its place.
const char* prompt = "";

// The results shown are those of the last compute, which succeeded.
bool results_shown = false;
void open_chart() { show_chart(calc_state); }

// Whether the last compute succeeded, so that F7 has a chart to show:
// not before a compute, after Reset or after DATA IN ERROR (the key
// reader beeps at F7 then).
void set_computed(bool computed) { set_chart_opener(computed ? open_chart : nullptr); }

bool loan() { return is_loan(calc_state); }


void busy_text(const char* text) {
    centre_line(text, ROW_PROMPT, CLR_ATTENTION);
    vidflush();  // the work that follows keeps the program from waiting for a key
}

void reset() {
    prompt = mode_prompt(loan());
    set_computed(false);
    reset_entries(calc_state);
    close_plan_window();
    show_plan_marker(calc_window, calc_state);
    draw_separators();
    show_entry_labels();
    show_entry_fields();
    show_notice();
    lastkey = 0;
    vidcursor(1, CUR_KEEP);
}

void show_heading() {
    centre_line(mode_title(loan()), ROW_TITLE, CLR_DLG_TITLE);
    centre_line("", ROW_LEGEND1, CLR_DLG_TITLE);
    centre_line(prompt, ROW_PROMPT, *prompt ? CLR_DLG_ACCENT : CLR_DLG_TEXT);
    Lend<uint8_t> flat(button_style, 0);
    show_buttons(&legend1, calc_window);
    if (!*prompt) show_buttons(&legend2, calc_window);
}

// The legends turn their clicks and keys into F2, Esc, F8 or F10.
void read_entries() {
    entry_form.state = 0;
    edit_form(&entry_form);
    button_key(lastkey, &legend1, calc_window);
    if (!*prompt) button_key(lastkey, &legend2, calc_window);
}

struct Report {
    bool amortization = false, summary = false;
};

Report ask_report() {
    HelpPlace place(PLACE_PRINT_FORMAT);
    lastkey = static_cast<int16_t>(pickmenu(2, WN_CENTRED, "Print Format Desired...?", " ~Amortization Schedule ", 'A',
                                            " ~Summary Only ", 'S'));
    return {lastkey == 'A', lastkey == 'S'};
}

void compute(bool print_key) {
    const Report report = print_key ? ask_report() : Report{};
    blank_results();
    LoanTerms terms;
    const int failed = prepare_compute(calc_state, terms);
    show_entry_fields();  // written back, or the fallbacks of a failed compute
    set_computed(false);
    if (failed) {
        results_shown = false;
        close_plan_window();
        centre_line(compute_refusal(), ROW_ERROR, CLR_ERROR);
        return;
    }
    LoanResults results;
    run_schedule(calc_state, terms, results, report.amortization);
    show_entry_fields();  // the payments a larger payment made
    prompt = "";
    centre_line(prompt, ROW_PROMPT, CLR_DLG_TEXT);
    finish_results(calc_state);
    show_results();
    results_shown = true;
    compare_computed();
    set_computed(true);
    show_plan_window(calc_window, calc_state);
    if (report.summary) print_summary(calc_state, terms, results);
}

// Acts on the key that ended a pass; false when the user leaves.
bool act_on_key(int key) {
    switch (key) {
    case KEY_ESC: case KEY_ALT_X:
        close_plan_window();
        wnclose(calc_window, nullptr);
        calc_window = nullptr;
        lastkey = 0;
        return false;
    case KEY_F10:
        // The plan goes with the entries; a saved one stays in its file.
        calc_state.plan = LoanPlan{};
        vidclear();
        reset();
        results_shown = false;
        compare_drop(calc_window);
        return true;
    case KEY_F6:
        close_plan_window();
        if (run_plan_dialog(calc_state)) {
            show_plan_marker(calc_window, calc_state);
            compute(false);
        } else if (results_shown) {
            show_plan_window(calc_window, calc_state);
        }
        return true;
    case KEY_F9:
        compare_key(calc_window, results_shown);
        show_plan_marker(calc_window, calc_state);  // the held mark draws the frame again
        return true;
    case KEY_ALT_M:
        close_plan_window();
        wnmove(calc_window);
        if (results_shown) show_plan_window(calc_window, calc_state);
        return true;
    case KEY_F2: case KEY_F8: compute(key == KEY_F8); return true;
    default: return true;
    }
}

}  // namespace

void entry_screen_reset() {
    calc_window = nullptr;
    plan_window_reset();
    plan_dialog_reset();
    prompt = "";
    results_shown = false;
    compare_reset();
    set_chart_opener(nullptr);
}

void run_calculator(int mode) {
    calc_state.mode = mode == MODE_LOAN ? MODE_LOAN : MODE_SAVINGS;
    set_mode_labels(loan());
    con_gotoxy(installed_settings.window_column, 1);
    calc_window = wnopen2(CALC_WIDTH, CALC_HEIGHT, FRAME_DOUBLE, WN_AT_CURSOR, WN_SAVE, "");
    if (!calc_window) return;
    set_key_reader(get_key);
    set_help_runner(run_help);
    HelpPlace place(PLACE_ENTRY_SCREEN);
    calc_busy_text = busy_text;
    reset();
    do {
        show_heading();
        read_entries();
    } while (act_on_key(lastkey));
    calc_busy_text = nullptr;
}
