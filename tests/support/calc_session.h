// Drives the calculator's real main loop on the headless screen. Each step
// runs when the program next waits for input and none is left; the screen
// as the user saw it then is kept. After the last step the session presses
// Esc until the calculator ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "testkit/headless.h"

using Step = std::function<void()>;

// What the user saw while the program waited: the screen and the cursor
// (absolute, 1-based).
struct Seen {
    std::string screen;
    int col, row;
};

Step type(const std::string& text);  // characters as keys
Step press(int code);                 // one key code
Step press_at(int col, int row);      // a left click at the absolute cell

// The four values of the entry form, each field emptied (Ctrl-Y) and typed
// again from the amount on; "" leaves a field empty. A full field (three
// digits of the count) passes to the next by itself; the escrow or fees
// stay as they are.
struct EntryValues {
    const char *amount, *payment, *count, *rate;
};
Step fill_entries(EntryValues v);

// What the screen held at a step, cells and cursor, before its key (none
// for KEY_NONE).
struct Kept {
    Cells cells;
    HeadlessCursor cursor{};
};
Step keep_then(Kept& kept, int key);

class CalcScreenTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the calculator in mode with the steps; returns what was seen,
    // [0] at the first wait and [k] after step k.
    std::vector<Seen> run(int mode, std::vector<Step> steps);
    // The same around any body that waits for keys (the whole program).
    std::vector<Seen> drive(const std::function<void()>& body, std::vector<Step> steps);
};

// The whole screen, rows ended by '\n', trailing blanks dropped, and the
// blank rows at the end.
std::string screen_dump();
