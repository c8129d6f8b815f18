// Reports that meet a faulty destination: a full disk, a directory that
// cannot be written or stands where the file should be, a printer whose
// device is missing, a spooler that is not installed, has no lp or dies
// mid-report.
// Each fault is told on the screen, nothing entered or printed before is
// lost, and the next report prints whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "calc/print_path.h"
#include "calc/print_setup.h"
#include "support/compute_request.h"
#include "support/named_cases.h"
#include "support/print_fixture.h"
#include "textwin/input.h"
#include "textwin/windows.h"

namespace {

using named_cases::PrintTo;

// 999 monthly payments: a schedule longer than a pipe holds, so a spooler
// that stops reading makes a later write fail whatever the timing.
constexpr Entry LOAN_999 = {'L', "100000.00", "", "999", "6", "S"};
constexpr uid_t NOBODY = 65534;

// The effective user is nobody while it lives: root would write into a
// directory without write permission all the same.
struct ActingAsNobody {
    bool acting = seteuid(NOBODY) == 0;
    ~ActingAsNobody() {
        if (acting && seteuid(0) != 0) std::abort();
    }
};

struct FaultCase {
    const char* name;
    const Entry& entry;
    // Prepares the fault in the test's directory; the destination to type.
    std::string (*prepare)(const std::string& dir);
    std::vector<int> keys;      // after F2
    std::vector<int> answers;   // for the critical-error box
    const char* message;        // what the user is told, on each box or message
    int times;                  // how often
    int16_t status;
    bool unprivileged;          // a directory's permissions are the fault
    // What else must hold afterwards; null: nothing.
    void (*check)(const std::string& dir, const std::string& report);
};

std::string no_write_directory(const std::string& dir) {
    chmod(dir.c_str(), 0711);
    mkdir((dir + "/locked").c_str(), 0555);
    return "locked/report.txt";
}

std::string directory_named(const std::string& dir) {
    mkdir((dir + "/reports").c_str(), 0755);
    write_script(dir + "/reports/kept.txt", "kept\n");
    return "reports";
}

std::string missing_device(const std::string& dir) {
    setenv("AMORTA_LPT2", (dir + "/no-such-device").c_str(), 1);
    return "LPT2";
}

// The search path holds no spooler commands.
std::string no_spooler(const std::string& dir) {
    mkdir((dir + "/bin").c_str(), 0755);
    setenv("PATH", (dir + "/bin").c_str(), 1);
    return "LPT1";
}

// The status command says the default printer is ready, but no lp is
// there to take the report.
std::string spooler_without_lp(const std::string& dir) {
    mkdir((dir + "/bin").c_str(), 0755);
    write_script(dir + "/bin/lpstat",
                 "#!/bin/sh\necho 'scheduler is running'\necho 'system default destination: office'\n"
                 "echo 'printer office is idle.'\n");
    setenv("PATH", (dir + "/bin").c_str(), 1);
    return "LPT1";
}

// The default printer is ready; lp takes three lines and ends.
std::string spooler_that_dies(const std::string& dir) {
    mkdir((dir + "/bin").c_str(), 0755);
    write_script(dir + "/bin/lpstat",
                 "#!/bin/sh\necho 'scheduler is running'\necho 'system default destination: office'\n"
                 "echo 'printer office is idle.'\n");
    write_script(dir + "/bin/lp", "#!/bin/sh\nIFS= read -r a; IFS= read -r b; IFS= read -r c\n"
                                  "printf '%s\\n' \"$a\" \"$b\" \"$c\" > '" +
                                      dir + "/got'\n");
    setenv("PATH", (dir + "/bin:/usr/bin:/bin").c_str(), 1);
    return "LPT1";
}

std::string first_lines(const std::string& text, int count) {
    std::size_t end = 0;
    for (int k = 0; k < count; ++k) end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

class PrintFaults : public PrintTest, public testing::WithParamInterface<FaultCase> {
protected:
    std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    void TearDown() override {
        setenv("PATH", saved_path.c_str(), 1);
        unsetenv("AMORTA_LPT2");
        PrintTest::TearDown();
    }

    // One amortization request; the print path's status after it.
    int16_t request(const std::string& destination, const std::vector<int>& after) {
        print_dialog_reset();
        std::vector<int> keys = dialog("1994", "12", "66", destination);
        keys.insert(keys.end(), after.begin(), after.end());
        script(keys);
        EXPECT_EQ(compute_request(calc_state, true), 0);
        EXPECT_EQ(screens().size(), keys.size()) << "keys left over or missing";
        return last_report().status;
    }
};

TEST_P(PrintFaults, ToldOnTheScreenNothingLostNextReportWhole) {
    const FaultCase& c = GetParam();
    enter(c.entry);
    ASSERT_EQ(request("earlier.txt", {}), PRINT_DONE);
    const std::string report = read_file("earlier.txt");
    const CalcState entered = calc_state;

    const std::string destination = c.prepare(dir.path);
    BoxAnswers::give(c.answers);
    {
        std::optional<ActingAsNobody> nobody;
        if (c.unprivileged && geteuid() == 0) {
            nobody.emplace();
            if (!nobody->acting) GTEST_SKIP() << "run as root, which writes into any directory, and cannot act "
                                                 "as the unprivileged user nobody";
        }
        EXPECT_EQ(request(destination, c.keys), c.status);
    }
    EXPECT_EQ(screens_showing(c.message) + BoxAnswers::showing(c.message), c.times);
    EXPECT_EQ(BoxAnswers::keys.size(), 0u) << "the box asked less often than the test answers";
    EXPECT_EQ(wncurrent, entry_window);
    EXPECT_EQ(std::string(calc_state.principal_text), std::string(entered.principal_text));
    EXPECT_EQ(std::string(calc_state.payment_text), std::string(entered.payment_text));
    EXPECT_EQ(read_file("earlier.txt"), report);
    if (c.check) c.check(dir.path, report);

    EXPECT_EQ(request("after.txt", {}), PRINT_DONE);
    EXPECT_EQ(read_file("after.txt"), report);
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, PrintFaults,
    testing::Values(
        FaultCase{"FullDisk", LOAN_60, [](const std::string&) { return std::string("/dev/full"); }, {}, {'C'},
                  "Disk Write Error", 1, PRINT_WRITE_ERROR, false, nullptr},
        FaultCase{"DirectoryWithoutWritePermission", LOAN_60, no_write_directory, {KEY_ENTER, KEY_ESC}, {},
                  "Print File Open Error", 1, PRINT_CANCELLED, true,
                  [](const std::string& dir, const std::string&) {
                      EXPECT_FALSE(file_exists(dir + "/locked/report.txt"));
                  }},
        FaultCase{"NameOfADirectory", LOAN_60, directory_named, {KEY_ENTER, KEY_ESC}, {}, "Print File Open Error",
                  1, PRINT_CANCELLED, false,
                  [](const std::string& dir, const std::string&) {
                      EXPECT_EQ(read_file(dir + "/reports/kept.txt"), "kept\n");
                  }},
        FaultCase{"MissingDevice", LOAN_60, missing_device, {'Y', KEY_ENTER, 'N', KEY_ENTER}, {}, "Printer not ready", 1,
                  PRINT_CANCELLED, false,
                  [](const std::string& dir, const std::string&) {
                      EXPECT_FALSE(file_exists(dir + "/no-such-device"));
                  }},
        FaultCase{"SpoolerNotInstalled", LOAN_60, no_spooler, {'Y', KEY_ENTER, 'N', KEY_ENTER}, {}, "Printer not ready", 1,
                  PRINT_CANCELLED, false, nullptr},
        FaultCase{"SpoolerWithoutLp", LOAN_60, spooler_without_lp, {'Y', KEY_ENTER, 'N', KEY_ENTER}, {},
                  "The print spooler has no lp command; AMORTA_LPT1 picks the printer", 1, PRINT_CANCELLED, false,
                  nullptr},
        // Retry meets the same broken pipe; Cancel stops the report. The
        // program is not ended by SIGPIPE on the way.
        FaultCase{"SpoolerDiesMidReport", LOAN_999, spooler_that_dies, {'Y'}, {'R', 'C'}, "Printer Error", 2,
                  PRINT_WRITE_ERROR, false,
                  [](const std::string& dir, const std::string& report) {
                      int fds[2];
                      ASSERT_EQ(pipe(fds), 0);
                      const int capacity = fcntl(fds[0], F_GETPIPE_SZ);
                      close(fds[0]);
                      close(fds[1]);
                      EXPECT_GT(report.size(), static_cast<std::size_t>(capacity) + 4096);
                      EXPECT_EQ(read_file(dir + "/got"), first_lines(report, 3));
                  }}),
    CaseName());

}  // namespace
