// The mouse driver: position, buttons held, release counts and the pointer's
// show/hide counter, fed by the backends through mouse_event.
#include <algorithm>

#include "platform/backend.h"
#include "platform/mouse_driver.h"
#include "platform/platform.h"

namespace {

constexpr int BUTTONS = 3;          // left, right, middle
constexpr int UNIT = 8;             // driver units per cell
constexpr int WHEEL_KEPT = 127;     // notches counted while nobody asks

struct Release {
    int count = 0;
    int x = 0, y = 0;
};

struct MouseDriver {
    int x = (SCREEN_COLS / 2) * UNIT;
    int y = (SCREEN_ROWS / 2) * UNIT;
    int held = 0;                   // bit 1 << button
    int pointer = -1;               // shown while 0; hide decrements
    int wheel = 0;                  // notches not yet asked for
    Release releases[BUTTONS];
};

MouseDriver driver;

}  // namespace

int mouse_reset() {
    driver = MouseDriver{};
    Backend* b = current_backend();
    return b && b->mouse ? BUTTONS : 0;
}

void mouse_show() {
    if (driver.pointer < 0) ++driver.pointer;
}

void mouse_hide() { --driver.pointer; }

int mouse_status(int* x, int* y) {
    *x = driver.x;
    *y = driver.y;
    return driver.held;
}

int mouse_release(int button, int* x, int* y) {
    if (button < 0 || button >= BUTTONS) {
        *x = driver.x;
        *y = driver.y;
        return 0;
    }
    Release& r = driver.releases[button];
    int count = r.count;
    *x = r.x;
    *y = r.y;
    r.count = 0;
    return count;
}

void mouse_set_position(int x, int y) {
    driver.x = std::clamp(x, 0, SCREEN_COLS * UNIT - 1);
    driver.y = std::clamp(y, 0, SCREEN_ROWS * UNIT - 1);
}

void mouse_event(int col, int row, int buttons) {
    mouse_set_position((col - 1) * UNIT, (row - 1) * UNIT);
    for (int b = 0; b < BUTTONS; ++b) {
        int bit = 1 << b;
        if ((driver.held & bit) && !(buttons & bit)) {
            Release& r = driver.releases[b];
            ++r.count;
            r.x = driver.x;
            r.y = driver.y;
        }
    }
    driver.held = buttons & ((1 << BUTTONS) - 1);
}

void mouse_wheel_event(int notches) { driver.wheel = std::clamp(driver.wheel + notches, -WHEEL_KEPT, WHEEL_KEPT); }

int mouse_wheel_turns() {
    const int notches = driver.wheel;
    driver.wheel = 0;
    return notches;
}

bool mouse_pointer_shown() { return driver.pointer == 0; }
