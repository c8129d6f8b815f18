// The calculator's key reader and the check of the type field.
#include "calc/entry_screen.h"
#include "calc/settings.h"
#include "calc/state.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

// The held-button code given last, or 0. While the button stays down the
// same code goes out again only after a wait for the mouse or a key, so a
// loop that reads keys while a button is held does not spin.
int last_held = 0;

int next_input() {
    for (bool waited = false;; waited = true) {
        int code = kbpoll();
        if (code == 0) code = mspoll();
        if (code != 0 && (waited || code != last_held)) {
            last_held = held_code(code) ? code : 0;
            return code;
        }
        input_idle();
    }
}

// The help reader over the whole screen, in a cleared window that keeps
// what it covers; whatever the reader does, the screen comes back as it was.
void run_help() {
    WNREC* before = wncurrent;
    WNREC* w = wnopen(1, 1, vidstate.cols, vidstate.rows, WN_SAVE, clrtab[CLR_NORMAL], clrtab[CLR_NORMAL], nullptr);
    if (!w) return;
    vidclear();
    const char* argv[] = {help_command.program.c_str(), help_command.help_file.c_str(), nullptr};
    platform_run_program(argv);
    wnclose(w, before);
}

bool mode_letter(char c) { return is_loan(calc_state) ? c == 'S' || c == '7' : c == 'B' || c == 'E'; }

}  // namespace

int get_key() {
    const int code = next_input();
    if (code != KEY_F1) return code;
    run_help();
    return 0;
}

int check_type_field(int index, FieldSet* set) {
    if (lastkey == KEY_ESC) return 0;
    if (set->types[index] != (FMT_CHOICE | FMT_UPPER)) return 0;
    return mode_letter(set->texts[index][0]) ? 0 : 1;
}
