// The "Printer not ready" box and the reason it gives for each kind of port.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/calc_terminal.h"
#include "support/named_cases.h"
#include "support/temp_dir.h"
#include "support/wait_limit.h"

namespace {

using named_cases::PrintTo;

struct NotReadyCase {
    const char* name;
    const char* port;
    std::vector<std::string> env;   // "$D" stands for the test's directory
    const char* reason;             // the line under "Printer not ready"
    const char* lpstat = nullptr;   // a stand-in for $D/bin/lpstat, or null
};

std::string in_dir(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find("$D")) != std::string::npos;) text.replace(at, 2, dir);
    return text;
}

class PrinterNotReady : public testing::TestWithParam<NotReadyCase> {};

// The spooler's status command is on the search path.
bool spooler_installed() {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = path.find(':', at);
        if (end == std::string::npos) end = path.size();
        if (end > at && access((path.substr(at, end - at) + "/lpstat").c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

// A printer port that cannot print: the box says why and names the setting
// that picks the printer; then the question again, and No says "Print
// Cancelled" and gives the calculator back.
TEST_P(PrinterNotReady, TheBoxSaysWhy) {
    const NotReadyCase& c = GetParam();
    if (std::string(c.reason).find("spooler is not running") != std::string::npos && !spooler_installed())
        GTEST_SKIP() << "the spooler's commands are not installed";
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("bin").c_str(), 0755), 0);
    std::vector<std::string> env = {"AMORTA_LPT1=", "AMORTA_LPT2="};
    for (const std::string& e : c.env) env.push_back(in_dir(e, dir.path));
    if (c.lpstat) write_script(dir.file("bin/lpstat"), c.lpstat);
    CalcTerminal calc(AMORTA_EXE, dir.path, env);
    ASSERT_TRUE(calc.print_schedule("12", c.port));
    ASSERT_TRUE(calc.shows("Ready to Print?")) << calc.screen().text();
    calc.type("Y");
    ASSERT_TRUE(calc.shows("Printer not ready")) << calc.screen().text();
    EXPECT_TRUE(calc.shows(in_dir(c.reason, dir.path))) << calc.screen().text();
    calc.type("\r");
    ASSERT_TRUE(calc.gone("Printer not ready")) << calc.screen().text();
    ASSERT_TRUE(calc.shows("Ready to Print?")) << calc.screen().text();
    calc.type("N");
    ASSERT_TRUE(calc.gone("Ready to Print?")) << calc.screen().text();
    ASSERT_TRUE(calc.shows("Print Cancelled")) << calc.screen().text();
    calc.type("\r");
    ASSERT_TRUE(calc.gone("Print Cancelled")) << calc.screen().text();
    EXPECT_EQ(calc.leave(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PrinterNotReady,
    testing::Values(
        NotReadyCase{"NoSpoolerInstalled", "LPT1", {"PATH=$D/bin"},
                     "No print spooler is installed; AMORTA_LPT1 picks the printer"},
        // The spooler's commands look for a scheduler that is not there.
        NotReadyCase{"SpoolerNotRunning", "LPT1", {"CUPS_SERVER=$D/no-scheduler.sock"},
                     "The print spooler is not running; AMORTA_LPT1 picks the printer"},
        NotReadyCase{"MissingDevice", "LPT1", {"AMORTA_LPT1=$D/lp0"},
                     "No device $D/lp0; AMORTA_LPT1 picks the printer"},
        NotReadyCase{"PortWithoutAPrinter", "LPT2", {}, "LPT2 leads to no printer; AMORTA_LPT2 picks the printer"},
        // The status command says the default printer is idle, but there is
        // no lp to hand the report to.
        NotReadyCase{"SpoolerWithoutLp", "LPT1", {"PATH=$D/bin"},
                     "The print spooler has no lp command; AMORTA_LPT1 picks the printer",
                     "#!/bin/sh\necho 'scheduler is running'\necho 'system default destination: office'\n"
                     "echo 'printer office is idle.'\n"}),
    CaseName());

}  // namespace
