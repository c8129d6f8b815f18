#include "support/viewer_fixture.h"

#include <gtest/gtest.h>

#include "helpview/reset.h"
#include "platform/cp437.h"
#include "testkit/alloc_hook.h"
#include "testkit/headless.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/memory.h"
#include "textwin/video.h"

std::vector<Input> typed(std::vector<Input> before, const std::string& text, std::vector<Input> after) {
    for (char c : text) before.push_back({static_cast<unsigned char>(c)});
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

std::string trimmed(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }
std::string first_row(const Shot& s) { return trimmed(s.row(1)); }

std::string numbered(int from, int to, int ff) {
    std::string out;
    for (int n = from; n <= to; ++n) out += std::string("Line ") + (n < 10 ? "0" : "") + std::to_string(n) + (n == ff ? '\f' : '\n');
    return out;
}

std::string Shot::row(int r) const {
    std::string out;
    for (int c = 2; c <= 79; ++c) cp437_append_utf8(out, cells[r * SCREEN_COLS + c - 1].ch);
    return out;
}

std::string Shot::screen_row(int r) const {
    std::string out;
    for (int c = 1; c <= SCREEN_COLS; ++c) cp437_append_utf8(out, cells[(r - 1) * SCREEN_COLS + c - 1].ch);
    return out.erase(out.find_last_not_of(' ') + 1);
}

uint8_t Shot::attr(int col, int r) const { return cells[r * SCREEN_COLS + col].attr; }

std::string Shot::inner() const {
    std::string out;
    for (int r = 1; r <= 23; ++r) {
        std::string line = row(r);
        out += line.erase(line.find_last_not_of(' ') + 1) + "\n";
    }
    return out.erase(out.find_last_not_of('\n') + 1);
}

void ViewerTest::SetUp() {
    ScreenTest::SetUp();
    reader_reset();
    viewer = help_viewer;
    viewer.loader = load;
    viewer.link_buffer = 250;
    viewer.file = "TEST.HLX";
    shots.clear();
    waits_past_script = 0;
    loads = 0;
    headless_on_starve(feed);
}

void ViewerTest::TearDown() {
    set_alloc_hook(nullptr);
    headless_on_starve(nullptr);
}

char* ViewerTest::load(const char*, uint16_t* length) {
    ++loads;
    loaded.reset(new char[text.size()]);
    text.copy(loaded.get(), text.size());
    *length = static_cast<uint16_t>(text.size());
    return loaded.get();
}

void ViewerTest::feed() {
    const Cell* mem = video_memory();
    shots.push_back({std::vector<Cell>(mem, mem + SCREEN_COLS * SCREEN_ROWS), button_style, headless_cursor().visible});
    if (script.empty()) {
        ++waits_past_script;
        headless_push_key(KEY_ESC);
        return;
    }
    Input in = script.front();
    script.pop_front();
    if (!in.bytes.empty()) {
        headless_push_bytes(in.bytes);
    } else if (in.key) {
        headless_push_key(in.key);
    } else {
        headless_push_mouse(in.col, in.row, 1);
        headless_push_mouse(in.col, in.row, 0);
    }
}

int ViewerTest::view(const std::string& help_text, const char* start, std::vector<Input> inputs) {
    text = help_text;
    script.assign(inputs.begin(), inputs.end());
    shots.clear();
    viewer.start = start;
    viewer.text = nullptr;
    viewer.length = 0;
    return helpview(&viewer);
}

const std::string BASIC_HELP =
    "Sample Help Title\n"
    "@+XYZ Loans\n"
    "@+NDX Index\n"
    "@NDXp TOP\n"
    "Index page\n"
    "~yTopics~u to read\n"
    "@TOPp DEF RET\n"
    "See ~yDefinitions~u or go ~zBack~u.\n"
    "@DEFp RET\n"
    "Definitions text\n"
    "@XYZp\n"
    "Topic XYZ\n"
    "@+QQQ Late\n"
    "@LOAp\n"
    "Topic LOA\n";

void ViewerTest::expect_pages(const std::string& help_text, std::span<const PagingCase> cases) {
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        std::vector<Input> inputs(c.keys.begin(), c.keys.end());
        inputs.push_back(KEY_ESC);
        EXPECT_EQ(view(help_text, "NDX", inputs), HELP_OK);
        ASSERT_EQ(shots.size(), c.keys.size() + 1);
        EXPECT_EQ(first_row(shots.back()), c.first);
    }
}
