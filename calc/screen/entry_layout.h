// What the calculator window shows: its rows, the labels and fields of the
// two entry screens, the results area and the two key legends.
#pragma once

#include "settings/record.h"
#include "textwin/forms.h"

// Rows of the calculator window's inner area (CALC_WIDTH, 33 columns, by
// 21 rows).
inline constexpr int CALC_HEIGHT = 21;
inline constexpr int ROW_TITLE = 1, ROW_LEGEND1 = 2, ROW_PROMPT = 4, ROW_ERROR = 20;

extern FieldSet entry_form;
extern ButtonBar legend1;  // [Compute: F2] [Exit: Esc ]
extern ButtonBar legend2;  // [ Print: F8 ] [Reset: F10]

// Program start: the legends spread again on their next display, the entry
// form at its first field.
void entry_layout_reset();

// Puts the mode's texts into the labels that differ between loan and savings.
void set_mode_labels(bool loan);
const char* mode_title(bool loan);
const char* mode_prompt(bool loan);

// The four horizontal lines of rows 3, 5, 15 and 19.
void draw_separators();
void show_entry_labels();
void show_entry_fields();
// The three lines of the notice on rows 16 to 18.
void show_notice();
// The results labels and fields of rows 16 to 18, 20 and 21.
void show_results();
// Blanks rows 16 to 18, 20 and 21; row 19 keeps its line.
void blank_results();
// text centred on row of the current window, the rest of the row blanked.
void centre_line(const char* text, int row, int colour);
