// The calculator's whole entry screen through its real main loop under any
// keys and clicks, on the headless screen; when the keys run out the user
// presses Esc until the calculator ends. Esc closes every box, dialog and
// menu and ends a report, and each input event opens at most one of them,
// so the calculator must end within one Esc per input event and one for
// its own window (F9's comparison window is one of them, F6's plan dialog
// another), with its window closed, the screen it covered given back and no
// report left open. F1 only records the reader's command (headless runs
// nothing), the printer ports lead to the null device and files are made in
// a scratch directory of the run: a typed '/' becomes '_', so a file name
// stays there. The plan dialog saves its plan there too (the settings
// directory is the scratch directory).
//
// Input: byte 0 the mode (bit 0 savings), then the keys, one byte each.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/screen/entry_screen.h"
#include "calc/print/print_path.h"
#include "calc/start/reset.h"
#include "calc/shared/state.h"
#include "calc/screen/type_field.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "testkit/headless.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/reset.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace fs = std::filesystem;

namespace {

int escapes_left = 0;

const int16_t keys[] = {
    KEY_ENTER, KEY_TAB, KEY_SHIFT_TAB, KEY_BACKSPACE, KEY_ESC, KEY_F1, KEY_F2, KEY_F8, KEY_F10, KEY_ALT_M,
    KEY_ALT_X, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_END, KEY_INS, KEY_DEL, KEY_CTRL_Y,
    KEY_CTRL_A, KEY_CTRL_LEFT, KEY_CTRL_RIGHT, KEY_CTRL_PGUP, KEY_CTRL_PGDN, KEY_PGUP, KEY_PGDN, KEY_CTRL_C,
    KEY_F9, KEY_F6,
};

void on_starve() {
    if (escapes_left-- == 0) std::abort();  // the calculator does not end on Esc
    headless_push_key(KEY_ESC);
}

struct Scratch {
    fs::path dir;
    Scratch() {
        std::string path = (fs::temp_directory_path() / "entry-fuzz-XXXXXX").string();
        if (!mkdtemp(path.data())) std::abort();
        dir = path;
        for (const char* port : {"AMORTA_LPT1", "AMORTA_LPT2", "AMORTA_LPT3"}) setenv(port, "/dev/null", 1);
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void empty() {
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    }
};

// Byte b: printable characters as themselves ('/' as '_'), 0x80 up the
// keys of the table, 0xC0 up a left click on a cell of the window's part of
// the screen (most of the plan dialog's too), other bytes as control
// characters. Returns the number of
// input events pushed.
int push_input(uint8_t b) {
    if (b == '/') {
        headless_push_key('_');
    } else if (b >= 32 && b <= 126) {
        headless_push_key(b);
    } else if (b >= 0x80 && b < 0x80 + sizeof keys / sizeof keys[0]) {
        headless_push_key(keys[b - 0x80]);
    } else if (b >= 0xC0) {
        const int col = 20 + (b & 0x3F) % 40, row = 1 + (b * 7) % SCREEN_ROWS;
        headless_push_mouse(col, row, 1);
        headless_push_mouse(col, row, 0);
        return 2;
    } else {
        headless_push_key(b);
    }
    return 1;
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    if (size < 1) return 0;
    headless_begin(true, true);
    textwin_reset();
    calc_reset();
    // As the calculator's start-up sets them.
    install_print_path(check_type_field);
    shadows = 1;
    vidinit(VID_DIRECT, VID_DETECT | VID_MONO_COLOURS);
    if (msfunc(MS_RESET)) msfunc(MS_SHOW);
    const int mode = data[0] & 1 ? MODE_SAVINGS : MODE_LOAN;
    std::vector<Cell> before(video_memory(), video_memory() + SCREEN_COLS * SCREEN_ROWS);

    escapes_left = 1;
    headless_on_starve(on_starve);
    for (size_t k = 1; k < size; ++k) escapes_left += push_input(data[k]);
    // Only while the calculator runs: the fuzzer's own files stay where it
    // was started.
    const fs::path started = fs::current_path();
    fs::current_path(scratch.dir);
    run_calculator(mode);
    fs::current_path(started);
    headless_on_starve(nullptr);

    check(current_backend() == headless_backend());
    check(wncurrent == nullptr && wnlist == nullptr);
    check(!last_report().open);
    for (int k = 0; k < SCREEN_COLS * SCREEN_ROWS; ++k)
        check(video_memory()[k].ch == before[k].ch && video_memory()[k].attr == before[k].attr);
    scratch.empty();
    return 0;
}
