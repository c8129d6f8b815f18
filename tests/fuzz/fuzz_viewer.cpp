// The help viewer on an arbitrary expanded help text and an arbitrary
// sequence of keys and clicks, on the headless screen. Input layout:
//   byte 0     options: bits 0-1 the start argument ("NDX", "" for plain
//              text, a word from the input, "RET"); bit 2 a small link
//              buffer; bit 3 a monochrome display; bits 4-5 which of the
//              viewer's first three allocations fails (0: none)
//   byte 1     k, the number of script bytes; then k script bytes: below
//              0xD0 a key from a table, 0xD0 to 0xDF a notch of the mouse
//              wheel (bit 0: down), 0xE0 and up a click, its column from
//              the byte after
//   the rest   the help text (empty: the file is missing)
// Every script ends with Esc. The screen must end as it began: no window
// left, fatal errors back on, the button style and colours put back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "helpview/reader.h"
#include "helpview/reset.h"
#include "helpview/viewer.h"
#include "testkit/alloc_hook.h"
#include "testkit/headless.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/memory.h"
#include "textwin/reset.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

constexpr int16_t KEYS[] = {
    KEY_TAB,       KEY_SHIFT_TAB, KEY_ENTER,     KEY_UP,        KEY_DOWN,      KEY_LEFT,
    KEY_RIGHT,     KEY_HOME,      KEY_END,       KEY_PGUP,      KEY_PGDN,      KEY_CTRL_HOME,
    KEY_CTRL_END,  KEY_CTRL_PGUP, KEY_CTRL_PGDN, KEY_CTRL_LEFT, KEY_CTRL_RIGHT, 'a',
    ' ',           KEY_F1,        KEY_ENTER,     KEY_TAB,       KEY_PGDN,      KEY_ESC,
    'f',           'b',           'g',           'G',           'q',           '/',
    'n',           KEY_BACKSPACE, 'e',           KEY_ENTER,     'n',           KEY_LEFT,
};
constexpr int KEY_COUNT = sizeof KEYS / sizeof KEYS[0];
constexpr uint8_t WHEEL = 0xD0, CLICK = 0xE0;
constexpr int STARVE_LIMIT = 16;

struct Reader {
    const uint8_t* p;
    std::size_t left;
    uint8_t next() {
        if (!left) return 0;
        --left;
        return *p++;
    }
};

std::vector<char> help_text;
char* load(const char*, uint16_t* length) {
    *length = static_cast<uint16_t>(help_text.size());
    if (help_text.empty()) return nullptr;
    char* copy = static_cast<char*>(std::malloc(help_text.size()));   // exactly its size
    std::memcpy(copy, help_text.data(), help_text.size());
    return copy;
}

int fail_at = 0, allocations = 0;
void* failing_alloc(std::size_t bytes) { return ++allocations == fail_at ? nullptr : std::malloc(bytes); }

int starved = 0;
void starve() {
    if (++starved > STARVE_LIMIT) __builtin_trap();   // a wait that Esc does not end
    headless_push_key(KEY_ESC);
}

void push_script(Reader& in, int count) {
    for (int i = 0; i < count; ++i) {
        uint8_t b = in.next();
        if (b < WHEEL) {
            headless_push_key(KEYS[b % KEY_COUNT]);
            continue;
        }
        if (b < CLICK) {
            headless_push_bytes(b & 1 ? "\033[<65;40;12M" : "\033[<64;40;12M");
            continue;
        }
        int col = in.next() % SCREEN_COLS + 1, row = (b - CLICK) % SCREEN_ROWS + 1;
        headless_push_mouse(col, row, 1);
        headless_push_mouse(col, row, 0);
    }
    headless_push_key(KEY_ESC);
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const uint8_t options = in.next();
    const int script = in.next();
    std::string word;
    if ((options & 3) == 2)
        for (int n = in.next() % 8; n > 0; --n) word += static_cast<char>(in.next() | 1);

    headless_begin((options & 8) == 0, true);
    headless_on_starve(starve);
    textwin_reset();
    reader_reset();
    use_reader_colours();
    vidinit(VID_DIRECT, VID_DETECT | VID_MONO_COLOURS);
    if (msfunc(0)) msfunc(1);
    relief = 1;
    starved = 0;
    push_script(in, script);
    help_text.assign(in.p, in.p + std::min<std::size_t>(in.left, 65535));

    uint8_t colours[CLR_COUNT];
    std::memcpy(colours, clrtab, sizeof colours);
    const uint8_t style = button_style;
    help_viewer.loader = load;
    help_viewer.link_buffer = (options & 4) ? static_cast<uint16_t>(data[0] % 24) : 250;
    fail_at = help_text.empty() ? 0 : (options >> 4) & 3;
    allocations = 0;
    set_alloc_hook(failing_alloc);

    const char* const starts[] = {"NDX", "", word.c_str(), "RET"};
    helprun(starts[options & 3], "FUZZ.HLX");

    set_alloc_hook(nullptr);
    std::free(help_viewer.text);
    check(wnlist == nullptr && wncurrent == nullptr);
    check(fatalon == 1 && button_style == style);
    check(std::memcmp(colours, clrtab, sizeof colours) == 0);
    return 0;
}
