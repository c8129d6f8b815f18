// The calculator's print path on the headless screen: a working directory
// of its own, the entry window open as the main loop has it, the print path
// installed, and a key reader that answers from a script and keeps the
// screen it saw at every key.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "support/temp_dir.h"
#include "textwin/windows.h"

// Answers the critical-error box when it waits, keeping the screen it showed.
struct BoxAnswers {
    static inline std::deque<int> keys;
    static inline std::vector<std::string> screens;
    static void give(std::vector<int> answers);
    // How many of the kept screens show text.
    static int showing(const std::string& text);
};

struct Entry {
    int mode;            // 'L' or 'A'
    const char* principal;
    const char* payment;
    const char* count;
    const char* rate;
    const char* type;
};

// 10,000.00 at 12 % in 60 payments of 222.44: a schedule of two pages,
// longer than one output block.
inline constexpr Entry LOAN_60 = {'L', "10000.00", "222.44", "60", "12", "S"};
// Savings paid at the beginning of each period.
inline constexpr Entry SAVINGS_BEGIN = {'A', "1000.00", "100.00", "12", "6", "B"};

class PrintTest : public ScreenTest {
public:
    // The 10,000.00 loan at 12 % in 12 payments of 888.49.
    static constexpr Entry LOAN = {'L', "10000.00", "888.49", "12", "12", "S"};
    // 1,000.00 to start, 100.00 a period at 6 %, 12 periods, paid at the end.
    static constexpr Entry SAVINGS = {'A', "1000.00", "100.00", "12", "6", "E"};

    // Puts the values into calc_state's entry texts as the form would.
    static void enter(const Entry& e);
    // Keys that fill in the print dialog from its first field and press F2.
    static std::vector<int> dialog(const std::string& year, const std::string& periods, const std::string& lines,
                                   const std::string& destination);
    // The key reader answers these, then fails the test if asked for more.
    static void script(std::vector<int> keys);
    // The screens the key reader saw, one per key it gave.
    static const std::vector<std::string>& screens();
    // How many of those screens show text.
    static int screens_showing(const std::string& text);
    // An expected report of the test data.
    static std::string expected(const std::string& name);

protected:
    TempDir dir;
    WNREC* entry_window = nullptr;   // stands for the calculator's window
    void SetUp() override;
    void TearDown() override;
};
