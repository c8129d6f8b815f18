#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "calc/print/destinations.h"
#include "calc/print/print_path.h"
#include "calc/print/print_setup.h"
#include "calc/print/printer_check.h"
#include "calc/shared/state.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/report_output.h"
#include "support/destination_fixture.h"
#include "support/compute_request.h"
#include "support/named_cases.h"
#include "support/print_fixture.h"
#include "testkit/headless.h"
#include "textwin/critical_error.h"
#include "textwin/input.h"
#include "textwin/user_break.h"


namespace {

using named_cases::PrintTo;


TEST_F(Destinations, OpenErrorGoesBackToTheDialogWithWhatWasTyped) {
    enter(LOAN);
    std::vector<int> keys = dialog("1994", "12", "66", "no/such/dir/x.txt");
    keys.push_back(KEY_ENTER);
    keys.push_back(KEY_CTRL_Y);
    for (const char c : std::string("ok.txt")) keys.push_back(c);
    keys.push_back(KEY_F2);
    script(keys);
    ASSERT_EQ(compute_request(calc_state, true), 0);
    EXPECT_EQ(screens_showing("Print File Open Error"), 1);
    const std::string& again = screens()[keys.size() - 8];
    EXPECT_NE(again.find("Enter Print Data"), std::string::npos);
    EXPECT_NE(again.find("Prnt to: no/such/dir/x.txt"), std::string::npos);
    // The year and the periods typed the first time still hold.
    EXPECT_EQ(read_file("ok.txt"), expected("loan_1994.txt"));
}

TEST_F(Destinations, EscInTheDialogPrintsNothing) {
    enter(LOAN);
    script({KEY_ESC});
    compute_request(calc_state, true);
    EXPECT_EQ(screens().size(), 1u);
    EXPECT_FALSE(last_report().open);
    EXPECT_EQ(wncurrent, entry_window);
    EXPECT_FALSE(file_exists("LPT1"));
}

TEST_F(Destinations, PrinterNotReadyAsksAgain) {
    setenv("AMORTA_LPT2", dir.file("missing-device").c_str(), 1);
    enter(LOAN);
    std::vector<int> keys = dialog("1994", "12", "66", "LPT2");
    keys.insert(keys.end(), {'Y', KEY_ENTER, 'N', KEY_ENTER});
    script(keys);
    compute_request(calc_state, true);
    EXPECT_EQ(screens().size(), keys.size());
    EXPECT_EQ(screens_showing("Printer not ready"), 1);
    EXPECT_EQ(screens_showing("Ready to Print?"), 2);
    // No, as Esc, is told.
    EXPECT_NE(screens().back().find("Print Cancelled"), std::string::npos) << screens().back();
    EXPECT_EQ(last_report().status, PRINT_CANCELLED);
    EXPECT_FALSE(file_exists("LPT2"));
}

TEST_F(Destinations, DevicePortGetsTheReport) {
    const std::string device = dir.file("device");
    std::fclose(std::fopen(device.c_str(), "w"));
    setenv("AMORTA_LPT3", device.c_str(), 1);
    enter(LOAN);
    std::vector<int> keys = dialog("1994", "12", "66", "LPT3");
    keys.push_back('Y');
    script(keys);
    ASSERT_EQ(compute_request(calc_state, true), 0);
    EXPECT_EQ(read_file(device), expected("loan_1994.txt"));
}


// A length refused and left with Esc stays in the field; the next dialog
// refuses it when Proceed is pressed from another field, on the length's
// row, with the cursor back in it.
TEST_F(Destinations, PageLengthLeftByEscIsRefusedAtProceed) {
    enter(LOAN);
    std::vector<int> keys = {KEY_TAB, KEY_TAB, KEY_TAB, KEY_CTRL_Y, '3', KEY_TAB, KEY_ESC,
                             KEY_TAB, KEY_CTRL_Y, '1', '9', '9', '4', KEY_F2};
    const std::size_t after_proceed = keys.size();
    keys.insert(keys.end(), {KEY_CTRL_Y, '6', '6', KEY_TAB, KEY_CTRL_Y});
    for (const char ch : std::string("report.txt")) keys.push_back(ch);
    keys.push_back(KEY_F2);
    script(keys);
    ASSERT_EQ(compute_request(calc_state, true), 0);
    EXPECT_FALSE(last_report().open);
    print_dialog_reset();
    ASSERT_EQ(compute_request(calc_state, true), 0);
    ASSERT_EQ(screens().size(), keys.size());
    EXPECT_NE(screens()[after_proceed].find(LINES_REFUSED), std::string::npos) << screens()[after_proceed];
    EXPECT_NE(screens()[after_proceed].find("Prnt to: LPT1"), std::string::npos) << "the destination was kept";
    EXPECT_EQ(last_report().page_lines, 66);
    EXPECT_EQ(read_file("report.txt"), expected("loan_1994.txt"));
}

// A click on Cancel leaves the dialog whatever the length holds.
TEST_F(Destinations, ClickOnCancelLeavesARefusedLength) {
    static std::string refused;
    static int waits = 0;
    refused.clear();
    waits = 0;
    enter(LOAN);
    set_key_reader(nullptr);   // keys and clicks as the keyboard and the mouse give them
    for (const int key : std::initializer_list<int>{KEY_TAB, KEY_TAB, KEY_TAB, KEY_CTRL_Y, '3', KEY_TAB})
        headless_push_key(key);
    headless_on_starve([] {
        if (++waits > 1) {
            headless_push_key(KEY_ESC);
            return;
        }
        refused = headless_screen();
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            for (int col = 1; col + 10 <= SCREEN_COLS; ++col)
                if (text(col, row, 11) == "Cancel: Esc") click(col + 3, row);
    });
    ASSERT_EQ(compute_request(calc_state, true), 0);
    headless_on_starve(nullptr);
    EXPECT_EQ(waits, 1) << "the click did not leave the dialog";
    EXPECT_NE(refused.find(LINES_REFUSED), std::string::npos) << refused;
    EXPECT_FALSE(last_report().open);
    EXPECT_EQ(headless_screen().find("Enter Print Data"), std::string::npos);
}


// The screen as the program last sent it out.
std::string presented;

// Retry takes the box off the terminal before the block is tried again:
// the destination may take long to answer, and meanwhile the terminal
// shows the screen the box covered.
TEST_F(Destinations, RetryTakesTheBoxOffTheTerminalBeforeWritingAgain) {
    static std::string before_box, sent_at_retry;
    before_box.clear();
    sent_at_retry.clear();
    presented.clear();
    headless_on_present([] { presented = headless_screen(); });
    enter(LOAN_60);
    script(dialog("1994", "12", "66", "report.txt"));
    FailAtCalls::install({1}, ENOSPC);
    FailAtCalls::watch = [](int call) {
        if (call == 1) before_box = headless_screen();
        if (call == 2) sent_at_retry = presented;
    };
    BoxAnswers::give({'R'});
    ASSERT_EQ(compute_request(calc_state, true), 0);
    headless_on_present(nullptr);
    FailAtCalls::watch = nullptr;
    ASSERT_EQ(BoxAnswers::screens.size(), 1u);
    ASSERT_NE(BoxAnswers::screens[0].find("Disk Write Error"), std::string::npos);
    EXPECT_EQ(sent_at_retry.find("Disk Write Error"), std::string::npos) << sent_at_retry;
    EXPECT_EQ(sent_at_retry.find("Abort"), std::string::npos) << sent_at_retry;
    EXPECT_EQ(sent_at_retry, before_box);
    EXPECT_EQ(read_file("report.txt"), expected("loan_60_page_break.txt"));
}

TEST_F(Destinations, AbortEndsTheProgram) {
    enter(LOAN_60);
    script(dialog("1994", "12", "66", "report.txt"));
    EXPECT_EXIT(
        {
            FailingWriter::install(1, ENOSPC);
            BoxAnswers::give({'A'});
            compute_request(calc_state, true);
        },
        testing::ExitedWithCode(CRIT_ABORT_STATUS), "");
}

TEST_F(Destinations, FullDeviceNeverLeavesATruncatedReportUnsaid) {
    enter(LOAN);
    script(dialog("1994", "12", "66", "/dev/full"));
    BoxAnswers::give({'R', 'C'});
    ASSERT_EQ(compute_request(calc_state, true), 0);
    ASSERT_EQ(BoxAnswers::screens.size(), 2u);
    for (const std::string& box : BoxAnswers::screens) EXPECT_NE(box.find("Disk Write Error"), std::string::npos);
    EXPECT_EQ(last_report().status, PRINT_WRITE_ERROR);
}

// The line under "Printer not ready" fits a box on the screen: a long
// device name loses its start.
TEST_F(Destinations, NotReadyReasonOfALongNameLosesItsStart) {
    const std::string device = "/dev/" + std::string(100, 'x') + "/lp0";
    const std::string line = not_ready_reason(2, PrinterStatus::no_device, device);
    EXPECT_EQ(line.size(), 75u);
    EXPECT_EQ(line.rfind("No device ...xxx", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 38), "xxx/lp0; AMORTA_LPT2 picks the printer");
    EXPECT_EQ(not_ready_reason(2, PrinterStatus::no_device, "/dev/lp0"), "No device /dev/lp0; AMORTA_LPT2 picks the printer");
}

}  // namespace
