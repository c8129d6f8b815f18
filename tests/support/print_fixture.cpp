#include "support/print_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "calc/print_path.h"
#include "calc/reset.h"
#include "calc/settings.h"
#include "calc/state.h"
#include "testkit/headless.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

std::deque<int> keys;
std::vector<std::string> seen;

int scripted_key() {
    seen.push_back(headless_screen());
    if (keys.empty()) {
        ADD_FAILURE() << "the program asked for a key the script does not have";
        return KEY_ESC;
    }
    const int key = keys.front();
    keys.pop_front();
    return key;
}

template <int N>
void put(char (&field)[N], const char* value) {
    const int width = N - 1, length = static_cast<int>(std::strlen(value));
    std::memset(field, ' ', width);
    std::memcpy(field + width - length, value, length);
}

void type_into(std::vector<int>& out, const std::string& text, std::size_t width) {
    out.push_back(KEY_CTRL_Y);
    for (const char c : text) out.push_back(static_cast<unsigned char>(c));
    if (text.size() < width) out.push_back(KEY_TAB);
}

void box_waits() {
    BoxAnswers::screens.push_back(headless_screen());
    if (BoxAnswers::keys.empty()) {
        std::fputs("the critical-error box waits for an answer the test does not have\n", stderr);
        std::abort();
    }
    headless_push_key(BoxAnswers::keys.front());
    BoxAnswers::keys.pop_front();
}

// How many of the screens show text.
int count_showing(const std::vector<std::string>& screens, const std::string& text) {
    int n = 0;
    for (const std::string& s : screens) n += s.find(text) != std::string::npos;
    return n;
}

}  // namespace

void BoxAnswers::give(std::vector<int> answers) {
    keys.assign(answers.begin(), answers.end());
    screens.clear();
    headless_on_starve(box_waits);
}

int BoxAnswers::showing(const std::string& text) { return count_showing(screens, text); }

void PrintTest::SetUp() {
    ScreenTest::SetUp();
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    calc_reset();
    shadows = 1;
    std::memcpy(installed_settings.print_destination, "LPT1                    ", DESTINATION_WIDTH);
    install_print_path();
    script({});
    con_gotoxy(23, 1);
    entry_window = wnopen2(33, 21, 2, 0, 1, "");
    ASSERT_NE(entry_window, nullptr);
}

void PrintTest::TearDown() { ASSERT_EQ(chdir("/"), 0); }

void PrintTest::enter(const Entry& e) {
    calc_init(calc_state, e.mode);
    reset_entries(calc_state);
    put(calc_state.principal_text, e.principal);
    put(calc_state.payment_text, e.payment);
    put(calc_state.num_payments_text, e.count);
    put(calc_state.rate_text, e.rate);
    put(calc_state.type_code, e.type);
}

std::vector<int> PrintTest::dialog(const std::string& year, const std::string& periods, const std::string& lines,
                                   const std::string& destination) {
    std::vector<int> out = {KEY_TAB};
    type_into(out, year, 4);
    type_into(out, periods, 3);
    type_into(out, lines, 3);
    out.push_back(KEY_CTRL_Y);
    for (const char c : destination) out.push_back(static_cast<unsigned char>(c));
    out.push_back(KEY_F2);
    return out;
}

void PrintTest::script(std::vector<int> list) {
    keys.assign(list.begin(), list.end());
    seen.clear();
    set_key_reader(scripted_key);
}

const std::vector<std::string>& PrintTest::screens() { return seen; }

int PrintTest::screens_showing(const std::string& text) { return count_showing(seen, text); }

std::string PrintTest::expected(const std::string& name) {
    const std::string text = read_file(std::string(TEST_DATA_DIR) + "/reports/" + name);
    EXPECT_FALSE(text.empty()) << name;
    return text;
}
