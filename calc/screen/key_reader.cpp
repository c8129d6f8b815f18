#include "calc/screen/key_reader.h"

#include "calc/screen/help_key.h"
#include "textwin/input.h"

namespace {

// The held-button code given last, or 0. While the button stays down the
// same code goes out again only after a wait for the mouse or a key, so a
// loop that reads keys while a button is held does not spin.
int last_held = 0;

int next_input() {
    for (bool waited = false;; waited = true) {
        int code = kbpoll();
        if (code == KEY_NONE) code = mspoll();
        if (code != KEY_NONE && (waited || code != last_held)) {
            last_held = held_code(code) ? code : 0;
            return code;
        }
        input_idle();
    }
}

}  // namespace

void key_reader_reset() { last_held = 0; }

int get_key() {
    const int code = next_input();
    if (code != KEY_F1) return code;
    run_help();
    return KEY_NONE;
}
