// Data-entry forms, the field editor and push-button bars. Descriptors are
// static data owned by the caller; the engine completes their position
// tables on first use and keeps the resume state and the current button.
#pragma once
#include <cstdint>

#include "textwin/numtext.h"
#include "textwin/windows.h"

struct FieldSet;
// Called when the user leaves a field: 0 accepts it, anything else makes the
// user edit it again from its start (the key that left it is dropped).
using FieldCheck = int (*)(int index, FieldSet* set);

struct FieldSet {
    int16_t count;
    char** texts;        // fixed-width fields, edited in place
    uint8_t* cols;       // or null; 0 after the first: right after the previous
    uint16_t* rows;      // or null; 0 after the first: the previous row;
                         // high byte k: a field of k + 1 lines
    uint8_t* widths;     // or null; 0: the text's length
    uint16_t* types;     // or null; an edited form must have them
    uint8_t* attr;       // or null: the window's attribute
    FieldCheck validate; // or null
    uint16_t state;      // resume position: field << 8 | cursor (at most 255)
    // Or null; 0: the field's width x lines. A field of one line whose text
    // is longer than its width holds this many characters and scrolls
    // sideways under the cursor (see edit_field).
    uint16_t* capacities = nullptr;
};

struct ButtonBar {
    uint8_t count;
    uint8_t current;            // 1-based highlighted button; 0: no cursor
    uint8_t match;              // 1 letters, 2 Alt-keys, 3 both, 0 neither
    const int16_t* keys;
    uint8_t* cols;              // or null; first 0: spread on first display
    uint8_t* rows;              // or null; first 0: rows 1, 2, 3 ...
    const char* const* labels;  // or null: not shown; a null label: no button
    const int16_t* ignore;      // zero-terminated, or null
};

// Bits of button_style.
inline constexpr uint8_t BUTTON_FRAME = 0x03;
inline constexpr uint8_t BUTTON_SHADOW = 0x04;
// Labels are shown as they are: no hot letter, a "~" is a "~".
inline constexpr uint8_t BUTTON_LITERAL = 0x08;

extern bool insert_mode;
extern uint8_t button_style;

void show_fields(FieldSet* set);
// Edits text at col, row (0: the cursor's) from pos; width 0: the text's
// length. capacity: the characters the field holds, 0 for width x lines;
// a one-line field holding more than width shows width of them at a time,
// scrolled so that the cursor stays in view, and its start again when the
// user leaves it. Returns the position the cursor left the field at.
int edit_field(int pos, char* text, int col, int row, int width, uint16_t type, uint8_t attr, int capacity = 0);
void edit_form(FieldSet* set);

void show_buttons(ButtonBar* bar, WNREC* w);
int button_key(int16_t& key, ButtonBar* bar, WNREC* w);
// The cells a label takes on the screen, one more with a shadow.
int button_width(const char* label, int shadow);
// Index of key in a zero-terminated list, or -1.
int find_key(const int16_t* list, int key);
