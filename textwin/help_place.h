// Where the user is, for a program's help key: the name of the place (a
// screen, menu, dialog or box) that the code running it has set, and the
// field of the form being edited. The library names only its own boxes;
// a program names its places and decides what help each one has.
#pragma once

// The critical-error box (criterr) while it waits for an answer.
inline constexpr const char* HELP_PLACE_CRITICAL_ERROR = "critical error";

// The place now, or "" when none has been set.
const char* help_place();

// The field edit_form is editing (0 for the form's first), or -1 when no
// form is being edited. A menu, question or box opened from a field's key
// reader clears it while it runs.
int help_place_field();

// Sets the place for as long as it lives, and gives the one before back
// when it ends; places opened inside it stack on it in the same way.
class HelpPlace {
public:
    explicit HelpPlace(const char* place);
    ~HelpPlace();
    HelpPlace(const HelpPlace&) = delete;
    HelpPlace& operator=(const HelpPlace&) = delete;

private:
    const char* outer_place;
    int outer_field;
};

// The field of edit_form, for as long as it lives; the one before comes
// back when it ends.
class HelpField {
public:
    explicit HelpField(int field);
    ~HelpField();
    HelpField(const HelpField&) = delete;
    HelpField& operator=(const HelpField&) = delete;

private:
    int outer_field;
};

// The program's help for the place now, for boxes that read the keyboard
// directly rather than through the program's key reader (criterr): F1
// there runs it, and the box goes on as it was. Null: F1 does nothing.
using HelpRunner = void (*)();
void set_help_runner(HelpRunner runner);
HelpRunner help_runner();

// Program start: no place, no field, no runner.
void help_place_reset();
