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

#include "calc/destinations.h"
#include "calc/print_path.h"
#include "calc/print_setup.h"
#include "calc/printer_check.h"
#include "calc/state.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/report_output.h"
#include "support/compute_request.h"
#include "support/named_cases.h"
#include "support/print_fixture.h"
#include "testkit/headless.h"
#include "textwin/critical_error.h"
#include "textwin/input.h"
#include "textwin/user_break.h"

namespace {

using named_cases::PrintTo;

constexpr std::size_t BLOCK = 4096;

// The write under the report: fails the first `failures` times with
// `error`, and runs `first` before its first call.
struct FailingWriter {
    static inline int failures = 0;
    static inline int error = 0;
    static inline void (*first)() = nullptr;
    static int write(int fd, const char* data, std::size_t length, int ms, std::size_t* written) {
        if (first) {
            auto run = first;
            first = nullptr;
            run();
        }
        if (failures > 0) {
            --failures;
            *written = 0;
            return error;
        }
        return report_write(fd, data, length, ms, written);
    }
    static void install(int count, int err, void (*before)() = nullptr) {
        failures = count;
        error = err;
        first = before;
        set_report_write(write);
    }
};

class Destinations : public PrintTest {
protected:
    void TearDown() override {
        set_report_write(nullptr);
        PrintTest::TearDown();
    }
};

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

struct PageLengthCase {
    const char* name;
    std::vector<int> typed;   // into the blanked field, up to leaving it
    int taken;                // the page length the report gets; 0: refused
};

class PageLength : public Destinations, public testing::WithParamInterface<PageLengthCase> {};

constexpr const char* LINES_LABEL = "Lines Per Page...........: ";
constexpr const char* LINES_REFUSED = "Lines Per Page (7 to 255): ";

// The dialog takes the page lengths the settings file and amortacfg take,
// 7 to 255. Another is refused on the field's row, the cursor stays in the
// field, and the report waits for a length it can take.
TEST_P(PageLength, TakesSevenTo255) {
    const PageLengthCase& c = GetParam();
    enter(LOAN);
    std::vector<int> keys = {KEY_TAB, KEY_CTRL_Y, '1', '9', '9', '4', KEY_CTRL_Y, '1', '2', KEY_TAB, KEY_CTRL_Y};
    keys.insert(keys.end(), c.typed.begin(), c.typed.end());
    const std::size_t after_leaving = keys.size();
    if (!c.taken) keys.insert(keys.end(), {KEY_CTRL_Y, '6', '6', KEY_TAB});
    const std::size_t after_correcting = keys.size();
    keys.push_back(KEY_CTRL_Y);
    for (const char ch : std::string("report.txt")) keys.push_back(ch);
    keys.push_back(KEY_F2);
    script(keys);
    ASSERT_EQ(compute_request(calc_state, true), 0);
    ASSERT_EQ(screens().size(), keys.size());
    const std::string& left = screens()[after_leaving];
    EXPECT_NE(left.find(c.taken ? LINES_LABEL : LINES_REFUSED), std::string::npos) << left;
    EXPECT_EQ(last_report().page_lines, c.taken ? c.taken : 66);
    if (!c.taken) {
        const std::string& corrected = screens()[after_correcting];
        EXPECT_NE(corrected.find(LINES_LABEL), std::string::npos) << corrected;
        EXPECT_EQ(corrected.find(LINES_REFUSED), std::string::npos) << corrected;
        EXPECT_EQ(read_file("report.txt"), expected("loan_1994.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, PageLength,
                         testing::Values(PageLengthCase{"Zero", {'0', KEY_TAB}, 0},
                                         PageLengthCase{"Three", {'3', KEY_TAB}, 0},
                                         PageLengthCase{"Six", {'6', KEY_TAB}, 0},
                                         PageLengthCase{"Blank", {KEY_TAB}, 0},
                                         PageLengthCase{"FullFieldAbove", {'2', '5', '6'}, 0},
                                         PageLengthCase{"ProceedFromTheField", {'3', KEY_F2}, 0},
                                         PageLengthCase{"UpFromTheField", {'3', KEY_UP}, 0},
                                         PageLengthCase{"Seven", {'7', KEY_TAB}, 7},
                                         PageLengthCase{"Most", {'2', '5', '5'}, 255}),
                         CaseName());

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

struct CancelCase {
    const char* name;
    void (*press)();
};

class CancelWhilePrinting : public Destinations, public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelWhilePrinting, StopsAtOnceKeepingWhatWasWritten) {
    install_userbreak();
    enter(LOAN_60);
    std::vector<int> keys = dialog("1994", "12", "66", "report.txt");
    keys.push_back(KEY_ENTER);
    script(keys);
    FailingWriter::install(0, 0, GetParam().press);
    ASSERT_EQ(compute_request(calc_state, true), 0);
    EXPECT_EQ(screens_showing("Print Cancelled"), 1);
    EXPECT_EQ(last_report().status, PRINT_CANCELLED);
    const std::string written = read_file("report.txt"), whole = expected("loan_60_page_break.txt");
    EXPECT_GT(written.size(), BLOCK);
    EXPECT_LT(written.size(), whole.size());
    EXPECT_EQ(written, whole.substr(0, written.size()));
    EXPECT_NE(written.back(), '\f');
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n") << "the last line is cut";
    // Ctrl-C ends the program again once the report is over.
    EXPECT_EXIT(platform_user_break(), testing::ExitedWithCode(USER_BREAK_STATUS), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, CancelWhilePrinting,
                         testing::Values(CancelCase{"Esc", [] { headless_push_key(KEY_ESC); }},
                                         CancelCase{"CtrlC", [] { platform_user_break(); }}),
                         CaseName());

struct FailureCase {
    const char* name;
    int error;
    int answer;
    const char* message;
    int16_t status;
    bool drops_block;      // the first block is missing from the report
};

// A report's blocks as they go out: as many whole lines as fit BLOCK bytes
// each.
std::vector<std::string> blocks_of(const std::string& report) {
    std::vector<std::string> blocks;
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = report.size() - at <= BLOCK ? report.size() : report.rfind('\n', at + BLOCK - 1) + 1;
        blocks.push_back(report.substr(at, end - at));
        at = end;
    }
    return blocks;
}

std::size_t lines_in(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// What the user is told at the end of a report that went on past Ignore.
std::string not_written(std::size_t lines, std::size_t of) {
    return std::to_string(lines) + " of " + std::to_string(of) + " lines were not written";
}

class WriteFailure : public Destinations, public testing::WithParamInterface<FailureCase> {};

TEST_P(WriteFailure, AnswerOfTheBoxDecides) {
    const FailureCase& c = GetParam();
    enter(LOAN_60);
    std::vector<int> keys = dialog("1994", "12", "66", "report.txt");
    if (c.drops_block) keys.push_back(KEY_ENTER);   // the end says what is missing
    script(keys);
    FailingWriter::install(1, c.error);
    BoxAnswers::give({c.answer});
    ASSERT_EQ(compute_request(calc_state, true), 0);
    ASSERT_EQ(BoxAnswers::screens.size(), 1u);
    EXPECT_NE(BoxAnswers::screens[0].find(c.message), std::string::npos);
    EXPECT_EQ(last_report().status, c.status);
    EXPECT_EQ(screens().size(), keys.size());
    const std::string whole = expected("loan_60_page_break.txt");
    const std::vector<std::string> blocks = blocks_of(whole);
    ASSERT_EQ(blocks.size(), 2u);
    if (c.status == PRINT_DONE) {
        EXPECT_EQ(read_file("report.txt"), c.drops_block ? blocks[1] : whole);
    } else {
        EXPECT_EQ(read_file("report.txt"), "");
        EXPECT_EQ(lastkey, KEY_ESC);
    }
    if (c.drops_block) {
        const std::string& end = screens().back();
        EXPECT_NE(end.find("Report Incomplete"), std::string::npos) << end;
        EXPECT_NE(end.find(not_written(lines_in(blocks[0]), lines_in(whole))), std::string::npos) << end;
    }
    EXPECT_EQ(screens_showing("Report Incomplete"), c.drops_block ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WriteFailure,
    testing::Values(FailureCase{"RetryWritesAgain", ENOSPC, 'R', "Disk Write Error", PRINT_DONE, false},
                    FailureCase{"IgnoreDropsTheBlock", EROFS, 'i', "Write Protected Disk", PRINT_DONE, true},
                    FailureCase{"CancelStopsTheReport", EIO, 'C', "General Failure Error", PRINT_WRITE_ERROR, false},
                    // The box stands before "Writing Report... Esc Cancels":
                    // its keys cancel there too.
                    FailureCase{"EscCancels", EIO, KEY_ESC, "General Failure Error", PRINT_WRITE_ERROR, false},
                    FailureCase{"CtrlCCancels", ENOSPC, KEY_CTRL_C, "Disk Write Error", PRINT_WRITE_ERROR, false}),
    CaseName());

// The write under the report fails at the given calls (1 the first) with
// error, else writes; watch, when set, sees each call first.
struct FailAtCalls {
    static inline std::vector<int> failing;
    static inline int error = 0;
    static inline int calls = 0;
    static inline void (*watch)(int call) = nullptr;   // runs before each call
    static int write(int fd, const char* data, std::size_t length, int ms, std::size_t* written) {
        ++calls;
        if (watch) watch(calls);
        if (std::find(failing.begin(), failing.end(), calls) != failing.end()) {
            *written = 0;
            return error;
        }
        return report_write(fd, data, length, ms, written);
    }
    static void install(std::vector<int> at, int err) {
        failing = std::move(at);
        error = err;
        calls = 0;
        set_report_write(write);
    }
};

// A reader of the test's own on a named pipe, gone before the report's
// first write: every write meets a broken pipe.
struct GoneReader {
    static inline int fd = -1;
    static void leave() {
        close(fd);
        fd = -1;
    }
};

struct IgnoreCase {
    const char* name;
    // Sets the fault up in dir; the destination to type and the message of
    // the box.
    std::string (*prepare)(const std::string& dir);
    const char* message;
    std::vector<int> failing_blocks;   // 1 the first; empty: every block
    const char* file;                  // what to read back afterwards, or null
};

class IgnoreHolds : public Destinations, public testing::WithParamInterface<IgnoreCase> {};

// One Ignore holds for the rest of the report: the box asks once, however
// many blocks fail after it, the blocks that could be written are there,
// and the end tells how many lines are missing.
TEST_P(IgnoreHolds, AsksOnceAndTellsWhatIsMissing) {
    const IgnoreCase& c = GetParam();
    // 360 payments: a report of some 30 KB, eight blocks.
    enter({'L', "100000.00", "", "360", "8.25", "S"});
    script(dialog("1994", "12", "66", "whole.txt"));
    ASSERT_EQ(compute_request(calc_state, true), 0);
    const std::string whole = read_file("whole.txt");
    const std::vector<std::string> blocks = blocks_of(whole);
    ASSERT_GE(blocks.size(), 7u);

    std::vector<int> keys = dialog("1994", "12", "66", c.prepare(dir.path));
    keys.push_back(KEY_ENTER);
    print_dialog_reset();
    script(keys);
    BoxAnswers::give({'I'});
    ASSERT_EQ(compute_request(calc_state, true), 0);
    ASSERT_EQ(BoxAnswers::screens.size(), 1u);
    EXPECT_NE(BoxAnswers::screens[0].find(c.message), std::string::npos) << BoxAnswers::screens[0];
    EXPECT_EQ(last_report().status, PRINT_DONE);
    EXPECT_EQ(screens().size(), keys.size());

    std::string written;
    std::size_t missing = 0;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const bool fails = c.failing_blocks.empty() || std::find(c.failing_blocks.begin(), c.failing_blocks.end(),
                                                                 static_cast<int>(k + 1)) != c.failing_blocks.end();
        if (fails) missing += lines_in(blocks[k]);
        else written += blocks[k];
    }
    const std::string& end = screens().back();
    EXPECT_NE(end.find("Report Incomplete"), std::string::npos) << end;
    EXPECT_NE(end.find(not_written(missing, lines_in(whole))), std::string::npos) << end;
    if (c.file) {
        EXPECT_EQ(read_file(c.file), written);
    }

    // The next report meets the same fault and asks again.
    c.prepare(dir.path);
    print_dialog_reset();
    script(keys);
    BoxAnswers::give({'I'});
    ASSERT_EQ(compute_request(calc_state, true), 0);
    EXPECT_EQ(BoxAnswers::screens.size(), 1u);
    EXPECT_EQ(screens().size(), keys.size());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, IgnoreHolds,
    testing::Values(IgnoreCase{"FullDisk", [](const std::string&) { return std::string("/dev/full"); },
                               "Disk Write Error", {}, nullptr},
                    IgnoreCase{"BrokenPipe",
                               [](const std::string& dir) {
                                   const std::string fifo = dir + "/PIPE";
                                   if (!file_exists(fifo)) {
                                       EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
                                   }
                                   GoneReader::fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
                                   FailingWriter::install(0, 0, GoneReader::leave);
                                   return std::string("PIPE");
                               },
                               "General Failure Error", {}, nullptr},
                    // A later failure is dropped unasked; the rest is written.
                    IgnoreCase{"SomeBlocksFail",
                               [](const std::string&) {
                                   FailAtCalls::install({1, 3, 4}, ENOSPC);
                                   return std::string("report.txt");
                               },
                               "Disk Write Error", {1, 3, 4}, "report.txt"}),
    CaseName());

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
TEST(NotReadyReason, LongNamesLoseTheirStart) {
    const std::string device = "/dev/" + std::string(100, 'x') + "/lp0";
    const std::string line = not_ready_reason(2, PrinterStatus::no_device, device);
    EXPECT_EQ(line.size(), 75u);
    EXPECT_EQ(line.rfind("No device ...xxx", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 38), "xxx/lp0; AMORTA_LPT2 picks the printer");
    EXPECT_EQ(not_ready_reason(2, PrinterStatus::no_device, "/dev/lp0"), "No device /dev/lp0; AMORTA_LPT2 picks the printer");
}

}  // namespace
