#include "support/calc_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>

#include "calc/screen/entry_screen.h"
#include "calc/shared/state.h"
#include "calc/start/reset.h"
#include "platform/platform.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/video.h"

namespace {

std::deque<Step> pending;
std::vector<Seen> seen;
int escapes = 0;

constexpr int MAX_ESCAPES = 8;

void on_starve() {
    const HeadlessCursor cursor = headless_cursor();
    seen.push_back({screen_dump(), cursor.col, cursor.row});
    if (!pending.empty()) {
        Step step = std::move(pending.front());
        pending.pop_front();
        step();
        return;
    }
    if (++escapes > MAX_ESCAPES) {
        std::fputs("calc session: the calculator does not end on Esc\n", stderr);
        std::abort();
    }
    headless_push_key(KEY_ESC);
}

}  // namespace

Step type(const std::string& text) {
    return [text] { headless_push_keys(text); };
}

Step press(int code) {
    return [code] { headless_push_key(code); };
}

Step press_at(int col, int row) {
    return [col, row] { ScreenTest::click(col, row); };
}

Step fill_entries(EntryValues v) {
    return [v] {
        const char* texts[] = {v.amount, v.payment, "", v.count, v.rate};
        for (int k = 0; k < 5; ++k) {
            if (k && !(k == 4 && std::strlen(v.count) == COUNT_WIDTH)) headless_push_keys("\t");
            if (k == 2) continue;  // the escrow or fees stay
            headless_push_key(KEY_CTRL_Y);
            headless_push_keys(texts[k]);
        }
    };
}

Step keep_then(Kept& kept, int key) {
    return [&kept, key] {
        kept.cells = snapshot();
        kept.cursor = headless_cursor();
        headless_push_key(key);
    };
}

std::string screen_dump() {
    std::string out;
    for (int row = 1; row <= SCREEN_ROWS; ++row) out += ScreenTest::row_text(row) + '\n';
    while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
    return out;
}

void CalcScreenTest::SetUp() {
    ScreenTest::SetUp();
    calc_reset();
    shadows = 1;
}

void CalcScreenTest::TearDown() {
    set_key_reader(nullptr);
    pending.clear();
}

std::vector<Seen> CalcScreenTest::drive(const std::function<void()>& body, std::vector<Step> steps) {
    pending.assign(steps.begin(), steps.end());
    seen.clear();
    escapes = 0;
    headless_on_starve(on_starve);
    body();
    headless_on_starve(nullptr);
    // A step that never ran would also skip the checks it holds.
    EXPECT_TRUE(pending.empty()) << pending.size() << " steps never ran";
    return seen;
}

std::vector<Seen> CalcScreenTest::run(int mode, std::vector<Step> steps) {
    return drive([mode] { run_calculator(mode); }, std::move(steps));
}
