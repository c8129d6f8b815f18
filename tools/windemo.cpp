// Try-out of the window library in a real terminal: overlapping windows,
// a form with a key legend, a pick menu and a message box.
// F2 shows the pick menu, F5 moves the form with the arrow keys (Esc stops),
// F6 raises the lowest window, Esc ends.
#include <cstdio>

#include "platform/platform.h"
#include "textwin/dialogs.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

// Opens three overlapping sample windows and a form above them, then runs the form until Esc. The
// form, its labels and its key legend are described by file-level tables that the library calls
// are given by pointer. What is typed stays in the text buffers, from which the message box later
// quotes it. Commands end the editing, are carried out, and lead back to a fresh round that raises
// and redraws the form.
constexpr int FIELD_WIDTH = 14;
constexpr uint16_t TEXT_FIELD = 0x10;    // upper case while typing
constexpr uint16_t AMOUNT_FIELD = 0x3A;  // two decimals, blank zeros, thousands
constexpr int BACKDROP = 0xB2;

struct Sample {
    int left, top, right, bottom, frame;
    uint8_t attr;
    const char* title;
    const char* line;
};

constexpr Sample samples[] = {
    {3, 2, 40, 12, 1, 0x1F, " First ", "A window with a single frame."},
    {20, 6, 60, 16, 2, 0x2F, " Second ", "Overlaps the first; closes first."},
    {44, 3, 77, 20, 2, 0x4F, " Third ", "Wakes on top when raised."},
};
// Sizes the window array in main and bounds both loops over it, so a new row in the table needs no
// other change.
constexpr int SAMPLE_COUNT = sizeof samples / sizeof samples[0];

WNREC* open_sample(const Sample& s) {
    WNREC* w = wnopen(s.left, s.top, s.right, s.bottom, static_cast<uint16_t>(WN_SAVE | s.frame), s.attr,
                      s.attr, s.title);
    vidclear();
    vidputs(s.line, 2, 2, 0, s.attr);
    vidputs("F6 raises the lowest window.", 2, 4, 0, s.attr);
    return w;
}

// Writable buffers of FIELD_WIDTH characters plus the closing null, used by the form in place.
char name_text[FIELD_WIDTH + 1] = "              ";
char amount_text[FIELD_WIDTH + 1] = "              ";
// Parallel tables: entry i of each describes field i, and the count of 2 in form must match their
// length.
char* field_texts[] = {name_text, amount_text};
uint8_t field_cols[] = {12, 12};
uint16_t field_rows[] = {2, 4};
uint8_t field_widths[] = {FIELD_WIDTH, FIELD_WIDTH};
uint16_t field_types[] = {TEXT_FIELD, AMOUNT_FIELD};
FieldSet form = {2, field_texts, field_cols, field_rows, field_widths, field_types, nullptr, nullptr, 0};

char name_label[] = "Name:";
char amount_label[] = "Amount:";
char* label_texts[] = {name_label, amount_label};
uint8_t label_cols[] = {3, 3};
uint16_t label_rows[] = {2, 4};
// The colour is not set here; main fills in attr before the labels are shown.
FieldSet labels = {2, label_texts, label_cols, label_rows, nullptr, nullptr, nullptr, nullptr, 0};

const int16_t legend_keys[] = {KEY_F2, KEY_ESC};
uint8_t legend_cols[] = {0, 0};
uint8_t legend_rows[] = {7, 7};
const char* const legend_labels[] = {" ~Proceed: F2 ", " ~Quit: Esc "};
ButtonBar legend = {2, 0, 3, legend_keys, legend_cols, legend_rows, legend_labels, nullptr};

// The letters are the values that proceed gives its menu items; others count as no choice. The
// precision of 14 equals FIELD_WIDTH, so the longest message, 17 + 14 characters, fits.
void show_choice(int choice) {
    char message[64];
    if (choice == 'A') std::snprintf(message, sizeof message, "Amortization for %.14s", name_text);
    else if (choice == 'S') std::snprintf(message, sizeof message, "Summary of %.14s", amount_text);
    else std::snprintf(message, sizeof message, "Nothing chosen");
    msgbox(message, clrtab[CLR_DLG_TEXT]);
}

void proceed() {
    int choice = pickmenu(2, WN_CENTRED, "Print Format Desired...?", " ~Amortization Schedule ", 'A',
                          " ~Summary Only ", 'S');
    show_choice(choice);
}

// Raises the lowest of the sample windows that are still on the stack.
void raise_lowest(WNREC* const* windows) {
    // The walk starts at the top window, so the last match is the lowest. With First, Second and
    // Third opened in that order, F6 raises First, and the next F6 raises Second.
    WNREC* lowest = nullptr;
    for (WNREC* w = wnlist; w; w = w->link)
        for (int i = 0; i < SAMPLE_COUNT; ++i)
            if (w == windows[i]) lowest = w;
    if (lowest) wntop(lowest);
}

void run_form(WNREC* formwin, WNREC* const* windows) {
    for (;;) {
        // Needed on each round, since F6 may have put a sample window over the form.
        wntop(formwin);
        show_fields(&form);
        show_buttons(&legend, formwin);
        int16_t key = 0;
        while (!button_key(key, &legend, formwin)) {
            edit_form(&form);
            key = lastkey;
            // These two keys are not in the legend, so they need their own way out of the editing
            // loop.
            if (key == KEY_F5 || key == KEY_F6) break;
        }
        if (key == KEY_ESC) return;
        if (key == KEY_F2) proceed();
        if (key == KEY_F5) wnmove(formwin);
        if (key == KEY_F6) raise_lowest(windows);
    }
}

}  // namespace

int main() {
    vidinit(VID_DIRECT, VID_DETECT | VID_MONO_COLOURS);
    shadows = 1;
    if (msfunc(MS_RESET)) msfunc(MS_SHOW);
    vidfill(BACKDROP, 0x70);
    WNREC* windows[SAMPLE_COUNT];
    for (int i = 0; i < SAMPLE_COUNT; ++i) windows[i] = open_sample(samples[i]);
    WNREC* formwin = wnopen(24, 8, 58, 16, WN_SAVE | 2, clrtab[CLR_DLG_FRAME], clrtab[CLR_DLG_TITLE], " Form ");
    // The text colour is set before the clear, as wnopen was given only the frame and title
    // colours.
    vidstate.attr = clrtab[CLR_DLG_TEXT];
    con_textattr(vidstate.attr);
    vidclear();
    labels.attr = &clrtab[CLR_DLG_ACCENT];
    // The labels are drawn just this once; run_form redraws only the fields and the legend.
    show_fields(&labels);
    vidputs("F5 moves, F6 raises", 8, 6, 0, clrtab[CLR_DLG_TEXT]);
    run_form(formwin, windows);
    while (wnlist) wnclose(wnlist, nullptr);
    msfunc(MS_HIDE);
    vidclear();
    platform_shutdown();
    return 0;
}
