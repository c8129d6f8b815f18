#include "calc/screen/key_reader.h"

#include "calc/screen/help_key.h"

#include <cstring>

#include "calc/shared/help_places.h"
#include "platform/platform.h"
#include "textwin/help_place.h"
#include "textwin/input.h"

namespace {

// The held-button code given last, or 0. While the button stays down the
// same code goes out again only after a wait for the mouse or a key, so a
// loop that reads keys while a button is held does not spin.
int last_held = 0;

ChartOpener chart_opener = nullptr;

constexpr int NO_CHART_HZ = 1000, NO_CHART_MS = 250;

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

void key_reader_reset() {
    last_held = 0;
    chart_opener = nullptr;
}

void set_chart_opener(ChartOpener open) { chart_opener = open; }

int get_key() {
    int code = next_input();
    while (code == KEY_F7 && std::strcmp(help_place(), PLACE_ENTRY_SCREEN) == 0) {
        if (chart_opener) chart_opener();
        else speaker_tone(NO_CHART_HZ, NO_CHART_MS);
        code = next_input();
    }
    if (code != KEY_F1) return code;
    run_help();
    return KEY_NONE;
}
