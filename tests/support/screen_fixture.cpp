#include "support/screen_fixture.h"

#include "platform/cp437.h"
#include "platform/platform.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/reset.h"
#include "textwin/video.h"

void ScreenTest::SetUp() {
    headless_begin(colour, mouse);
    textwin_reset();
    vidinit(method, adapter);
    if (msfunc(0)) msfunc(1);
}

std::string ScreenTest::text(int col, int row, int len) {
    std::string out;
    for (int i = 0; i < len; ++i) cp437_append_utf8(out, headless_char(col + i, row));
    return out;
}

std::string ScreenTest::row_text(int row) {
    std::string out = headless_row(row);
    return out.erase(out.find_last_not_of(' ') + 1);
}

uint8_t ScreenTest::ch(int col, int row) { return headless_char(col, row); }

uint8_t ScreenTest::attr(int col, int row) { return headless_attr(col, row); }

uint8_t ScreenTest::console_attr() {
    const HeadlessCursor at = headless_cursor();
    con_putch('#');
    return headless_attr(at.col, at.row);
}

void ScreenTest::set_area(int left, int top, int right, int bottom) {
    vidstate.left = static_cast<uint8_t>(left);
    vidstate.top = static_cast<uint8_t>(top);
    vidstate.right = static_cast<uint8_t>(right);
    vidstate.bottom = static_cast<uint8_t>(bottom);
    con_window(left, top, right, bottom);
}

void ScreenTest::click(int col, int row, int button) {
    headless_push_mouse(col, row, button);
    headless_push_mouse(col, row, 0);
}

void ScreenTest::settle() { wait_input(1); }

Cells snapshot() {
    const Cell* mem = video_memory();
    return Cells(mem, mem + SCREEN_COLS * SCREEN_ROWS);
}

int differences(const Cells& a, const Cells& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i].ch != b[i].ch || a[i].attr != b[i].attr;
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}
