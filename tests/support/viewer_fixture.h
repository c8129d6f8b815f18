// The help viewer on the headless screen, fed with a small help text
// through its loader hook and a script of keys and clicks. The screen is
// kept each time the viewer waits for input, before the next input is given.
#pragma once
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "helpview/viewer.h"
#include "platform/platform.h"
#include "support/screen_fixture.h"

struct Input {
    Input(int k) : key(k) {}   // NOLINT: a key stands for itself in a script
    Input(int k, int c, int r) : key(k), col(c), row(r) {}
    int key;        // 0: a left click at col, row (screen cells), or the bytes
    int col = 0, row = 0;
    std::string bytes;   // raw terminal input, when not empty
};
inline Input click_at(int col, int row) { return {0, col, row}; }
// One notch of the mouse wheel over the middle of the screen, as an xterm
// reports it.
inline Input wheel(bool down) {
    Input in(0);
    in.bytes = down ? "\033[<65;40;12M" : "\033[<64;40;12M";
    return in;
}
// The characters of text as keys, one input each, after the inputs given.
std::vector<Input> typed(std::vector<Input> before, const std::string& text, std::vector<Input> after = {});

struct Shot {
    std::vector<Cell> cells;
    uint8_t style;   // button_style while the viewer waited
    bool cursor_visible;
    // Text of the window's inner area (rows 2-24, columns 2-79), each row
    // without trailing blanks, trailing empty rows dropped.
    std::string inner() const;
    std::string row(int r) const;              // inner row r (1-23), untrimmed
    uint8_t attr(int col, int row) const;      // of inner cell (col, row)
    std::string screen_row(int r) const;       // whole screen row, trimmed
};

std::string trimmed(std::string s);     // without its trailing blanks
std::string first_row(const Shot& s);   // inner row 1, trimmed
// "Line 01\n" ... for the numbers from to to; a form feed ends line ff.
std::string numbered(int from, int to, int ff = 0);
// The small help text most viewer tests read: a title, header entries,
// an index leading on to two topics, and topics reached only by code.
extern const std::string BASIC_HELP;

// Keys pressed on a long topic and the first row shown after them.
struct PagingCase {
    std::vector<int> keys;
    const char* first;
};

class ViewerTest : public ScreenTest {
protected:
    HelpViewer viewer{};
    static inline std::string text;
    // What the loader handed out: a copy of text in a block of exactly its
    // size, so a read past its end shows under the address sanitizer.
    static inline std::unique_ptr<char[]> loaded;
    static inline std::deque<Input> script;
    static inline std::vector<Shot> shots;
    static inline int waits_past_script = 0;   // waits after the script ran out
    static inline int loads = 0;

    void SetUp() override;
    void TearDown() override;
    // Runs helpview on help_text from start with the inputs; the result.
    int view(const std::string& help_text, const char* start, std::vector<Input> inputs);
    static char* load(const char* name, uint16_t* length);
    // Each case's keys, then Esc, on help_text from NDX: its first row at the end.
    void expect_pages(const std::string& help_text, std::span<const PagingCase> cases);

private:
    static void feed();
};
