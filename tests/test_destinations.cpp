#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "calc/destinations.h"
#include "calc/print_job.h"
#include "calc/printer_check.h"
#include "calc/state.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/report_output.h"
#include "support/compute_request.h"
#include "support/named_cases.h"
#include "support/print_fixture.h"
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
        report_write_hook = write;
    }
};

class Destinations : public PrintTest {
protected:
    void TearDown() override {
        report_write_hook = nullptr;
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
    ASSERT_EQ(compute_request(calc_state, schedule_work, true), 0);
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
    compute_request(calc_state, schedule_work, true);
    EXPECT_EQ(screens().size(), 1u);
    EXPECT_EQ(print_job.out, Destination::none);
    EXPECT_EQ(print_job.report_window, nullptr);
    EXPECT_FALSE(file_exists("LPT1"));
}

TEST_F(Destinations, PrinterNotReadyAsksAgain) {
    setenv("AMORTA_LPT2", dir.file("missing-device").c_str(), 1);
    enter(LOAN);
    std::vector<int> keys = dialog("1994", "12", "66", "LPT2");
    keys.insert(keys.end(), {'Y', KEY_ENTER, 'N', KEY_ENTER});
    script(keys);
    compute_request(calc_state, schedule_work, true);
    EXPECT_EQ(screens().size(), keys.size());
    EXPECT_EQ(screens_showing("Printer not ready"), 1);
    EXPECT_EQ(screens_showing("Ready to Print?"), 2);
    // No, as Esc, is told.
    EXPECT_NE(screens().back().find("Print Cancelled"), std::string::npos) << screens().back();
    EXPECT_EQ(print_job.status, PRINT_CANCELLED);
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
    ASSERT_EQ(compute_request(calc_state, schedule_work, true), 0);
    EXPECT_EQ(read_file(device), expected("loan_1994.txt"));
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
    ASSERT_EQ(compute_request(calc_state, schedule_work, true), 0);
    EXPECT_EQ(screens_showing("Print Cancelled"), 1);
    EXPECT_EQ(print_job.status, PRINT_CANCELLED);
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

// The first block of a report: as many whole lines as fit BLOCK bytes.
std::size_t first_block(const std::string& report) { return report.rfind('\n', BLOCK - 1) + 1; }

class WriteFailure : public Destinations, public testing::WithParamInterface<FailureCase> {};

TEST_P(WriteFailure, AnswerOfTheBoxDecides) {
    const FailureCase& c = GetParam();
    enter(LOAN_60);
    script(dialog("1994", "12", "66", "report.txt"));
    FailingWriter::install(1, c.error);
    BoxAnswers::give({c.answer});
    ASSERT_EQ(compute_request(calc_state, schedule_work, true), 0);
    ASSERT_EQ(BoxAnswers::screens.size(), 1u);
    EXPECT_NE(BoxAnswers::screens[0].find(c.message), std::string::npos);
    EXPECT_EQ(print_job.status, c.status);
    const std::string whole = expected("loan_60_page_break.txt");
    if (c.status == PRINT_DONE) {
        EXPECT_EQ(read_file("report.txt"), whole.substr(c.drops_block ? first_block(whole) : 0));
    } else {
        EXPECT_EQ(read_file("report.txt"), "");
        EXPECT_EQ(lastkey, KEY_ESC);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WriteFailure,
    testing::Values(FailureCase{"RetryWritesAgain", ENOSPC, 'R', "Disk Write Error", PRINT_DONE, false},
                    FailureCase{"IgnoreDropsTheBlock", EROFS, 'i', "Write Protected Disk", PRINT_DONE, true},
                    FailureCase{"CancelStopsTheReport", EIO, 'C', "General Failure Error", PRINT_WRITE_ERROR, false}),
    CaseName());

TEST_F(Destinations, AbortEndsTheProgram) {
    enter(LOAN_60);
    script(dialog("1994", "12", "66", "report.txt"));
    EXPECT_EXIT(
        {
            FailingWriter::install(1, ENOSPC);
            BoxAnswers::give({'A'});
            compute_request(calc_state, schedule_work, true);
        },
        testing::ExitedWithCode(CRIT_ABORT_STATUS), "");
}

TEST_F(Destinations, FullDeviceNeverLeavesATruncatedReportUnsaid) {
    enter(LOAN);
    script(dialog("1994", "12", "66", "/dev/full"));
    BoxAnswers::give({'R', 'C'});
    ASSERT_EQ(compute_request(calc_state, schedule_work, true), 0);
    ASSERT_EQ(BoxAnswers::screens.size(), 2u);
    for (const std::string& box : BoxAnswers::screens) EXPECT_NE(box.find("Disk Write Error"), std::string::npos);
    EXPECT_EQ(print_job.status, PRINT_WRITE_ERROR);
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
