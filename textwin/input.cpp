// Key codes from the keyboard and the mouse driver.
#include "textwin/input.h"

#include "platform/platform.h"

int16_t lastkey;
uint8_t msactive;
uint8_t mscol, msrow;

namespace {

constexpr int UNIT = 8;       // driver units per cell
// The driver's button numbers for its release data.
constexpr int DRIVER_LEFT = 0, DRIVER_RIGHT = 1, DRIVER_MIDDLE = 2;

KeyReader key_reader = kbwait;
uint8_t date_record[4];
int wheel_notches = 0;        // asked of the driver, not yet given out
int wheel_keys = 0;           // WheelKeys alive: mspoll gives the wheel

// Cells count from 1: driver units 0 to 7 are cell 1, and 16 is cell 3.
void store_position(int x, int y) {
    mscol = static_cast<uint8_t>(x / UNIT + 1);
    msrow = static_cast<uint8_t>(y / UNIT + 1);
}

// The position is stored even when the count is 0. mspoll stops at the first nonzero count, so
// mscol and msrow then hold the place of that release.
int release_query(int button) {
    int x, y;
    int count = mouse_release(button, &x, &y);
    store_position(x, y);
    return count;
}

// The key code of a key word, 0 for none.
int code_of(uint16_t word) {
    const int ch = word & 0xFF;
    return ch ? ch : word ? 256 + (word >> 8) : 0;
}

// The key being read goes to a field that takes letters (read_text_key).
bool letters_taken = false;

// A key read as the program's wait-for-key: a field that takes letters
// or not, whatever the one being read around it took.
int read_key_taking(bool letters) {
    const bool before = letters_taken;
    letters_taken = letters;
    const int code = key_reader();
    letters_taken = before;
    return code;
}

// The next key as a field that takes letters reads it, or as everywhere
// else; *also, when not null, the Alt key a character read as a letter is
// elsewhere. Ctrl-L repaints and is passed over.
int poll_key(bool letters, int* also) {
    uint16_t word, alt;
    while (kb_take(&word, &alt)) {
        if (alt && !letters) word = alt;
        const int code = code_of(word);
        if (code == KEY_CTRL_L) {
            platform_repaint();
        } else if (code) {
            if (also) *also = letters ? code_of(alt) : 0;
            return code;
        }
    }
    return 0;
}

}  // namespace

int kbpoll() { return poll_key(letters_taken, nullptr); }

int kbpoll_text(int* alt) {
    if (alt) *alt = 0;
    return poll_key(true, alt);
}

int kbread() {
    for (;;) {
        while (!kb_ready()) input_idle();
        int ch = kb_dos_getch();
        const int code = ch ? ch : 256 + kb_dos_getch();
        if (code != KEY_CTRL_L) return code;
        platform_repaint();
    }
}

namespace {

// One notch of the wheel: KEY_WHEEL_UP, KEY_WHEEL_DOWN, or KEY_NONE when it
// has not turned (or there is no mouse).
int mswheel() {
    if (!msactive) return KEY_NONE;
    if (wheel_notches == 0) wheel_notches = mouse_wheel_turns();
    if (wheel_notches == 0) return KEY_NONE;
    const bool up = wheel_notches < 0;
    wheel_notches += up ? 1 : -1;
    return up ? KEY_WHEEL_UP : KEY_WHEEL_DOWN;
}

int wait_key(bool wheel) {
    for (;;) {
        int code = kbpoll();
        if (code == KEY_NONE && wheel) code = mswheel();
        if (code == KEY_NONE) code = mspoll();
        if (code != KEY_NONE && !held_code(code)) return code;
        input_idle();
    }
}

}  // namespace

int kbwait() { return wait_key(false); }

int kbwait_wheel() { return wait_key(true); }

void input_idle() { wait_input(-1); }

int kbletter(int code) {
    // The table runs in scan code order from Alt-Q; its blanks fill the gaps between keyboard
    // rows, and a code in a gap gives a blank, not 0.
    static constexpr char letters[] = "QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
    if (code >= KEY_ALT_FIRST && code <= KEY_ALT_LAST) return letters[code - KEY_ALT_FIRST];
    // The codes run from 1 to 9 and then 0, so 0 needs its own line: 376 - 327 = 49 is '1'.
    if (code >= KEY_ALT_DIGIT_FIRST && code < KEY_ALT_DIGIT_LAST) return code - 327;
    if (code == KEY_ALT_DIGIT_LAST) return '0';
    return 0;
}

int msfunc(int op) {
    switch (op) {
    case MS_RESET: {
        int buttons = mouse_reset();
        // With no buttons reported msactive becomes 0, which keeps mspoll and mswheel from asking
        // the driver.
        msactive = static_cast<uint8_t>(buttons);
        wheel_notches = 0;
        return buttons;
    }
    case MS_SHOW:
        msactive = 1;
        mouse_show();
        return 0;
    case MS_HIDE:
        msactive = 0;
        mouse_hide();
        return 0;
    case MS_STATUS: {
        int x, y;
        int buttons = mouse_status(&x, &y);
        store_position(x, y);
        return buttons;
    }
    case MS_LEFT_RELEASES: return release_query(DRIVER_LEFT);
    case MS_MIDDLE_RELEASES: return release_query(DRIVER_MIDDLE);
    case MS_RIGHT_RELEASES: return release_query(DRIVER_RIGHT);
    default: return 0;
    }
}

int mspoll() {
    if (!msactive) return 0;
    if (wheel_keys > 0)
        if (const int notch = mswheel(); notch != KEY_NONE) return notch;
    if (msfunc(MS_LEFT_RELEASES)) return KEY_MOUSE_LEFT;
    if (msfunc(MS_MIDDLE_RELEASES)) return KEY_MOUSE_MIDDLE;
    if (msfunc(MS_RIGHT_RELEASES)) return KEY_MOUSE_RIGHT;
    switch (msfunc(MS_STATUS)) {
    case MS_LEFT: return KEY_MOUSE_LEFT_HELD;
    case MS_MIDDLE: return KEY_MOUSE_MIDDLE_HELD;
    case MS_RIGHT: return KEY_MOUSE_RIGHT_HELD;
    default: return 0;
    }
}

// The record is static and rewritten by each call; 2024 is stored as 20 and 24.
const uint8_t* today() {
    int year, month, day;
    system_date(&year, &month, &day);
    date_record[0] = static_cast<uint8_t>(year / 100);
    date_record[1] = static_cast<uint8_t>(year % 100);
    date_record[2] = static_cast<uint8_t>(month);
    date_record[3] = static_cast<uint8_t>(day);
    return date_record;
}

void set_key_reader(KeyReader reader) { key_reader = reader ? reader : kbwait; }

int read_key() { return read_key_taking(false); }

int read_text_key() { return read_key_taking(true); }

MouseHide::MouseHide() {
    if (msactive) {
        msfunc(MS_HIDE);
        // MS_HIDE has just cleared msactive; setting it again tells the destructor that there is a
        // mouse to show.
        msactive = 1;
    }
}

WheelKeys::WheelKeys() {
    // Notches turned before the place began are not for it.
    if (wheel_keys++ == 0) {
        wheel_notches = 0;
        if (msactive) mouse_wheel_turns();
    }
}

WheelKeys::~WheelKeys() { --wheel_keys; }

MouseHide::~MouseHide() {
    if (msactive) msfunc(MS_SHOW);
}

void input_reset() {
    lastkey = 0;
    msactive = 0;
    mscol = msrow = 0;
    wheel_notches = 0;
    wheel_keys = 0;
    key_reader = kbwait;
    letters_taken = false;
}
