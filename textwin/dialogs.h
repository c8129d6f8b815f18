// Small dialogs built on the windows and the button bar: a message on a
// line, a message box, a pick menu and a yes/no question.
#pragma once
#include <cstdint>

// Flags of msgline.
inline constexpr uint16_t ML_WAIT = 0x01;    // wait for a key, then blank the field
inline constexpr uint16_t ML_BEEP = 0x02;
inline constexpr uint16_t ML_LEFT = 0x40;    // the justify bits of the number formats
inline constexpr uint16_t ML_RIGHT = 0x80;
inline constexpr uint16_t ML_CENTRE = 0xC0;

inline constexpr int MSGLINE_MAX = 128;      // widest field of msgline
inline constexpr int PICK_MAX = 6;           // buttons of a pick menu

// x, y 0: the cursor's column or row; width 0: the current area's width.
// Leaves the cursor just after the last non-blank character of the field.
void msgline(const char* text, int x, int y, int width, uint16_t flags, uint8_t attr);
// A centred box with the message over "Hit Any Key to Continue"; detail,
// when given, is a line between them that says more. The box is as wide as
// its longest line, which must fit the screen.
void msgbox(const char* text, uint8_t attr, const char* detail = nullptr);
// pickmenu(count, placement, prompt, label1, key1, label2, key2, ...):
// count (1 to 6) pairs of a label (const char*) and its key (int). Returns
// the chosen button's key, 0 for Esc, -1 when the window did not open.
int pickmenu(int count, int placement, const char* prompt, ...);
// 1 when the answer is Yes; lastkey holds 'Y', 'N', or 27 for Esc and Cancel.
// The question opens on its first button (Yes when yesfirst) each time and
// leaves the pick menus' highlight as it found it.
int askyesno(const char* prompt, int yesfirst, int cancel);

// The pick menus' shared bar back to its start: first button highlighted.
void pickmenu_reset();
