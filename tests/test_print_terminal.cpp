// Reports through the real calculator on a pseudo-terminal, seen as the
// user sees them: "Ready to Print?" after Summary Only, and the cursor
// under the critical-error box.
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

// "Ready to Print?" opens on Yes after "Summary Only" was chosen: Enter
// prints the summary, the same as the file destination gets it.
TEST(PrintTerminal, ReadyToPrintOpensOnYesAfterSummaryOnly) {
    TempDir dir;
    const std::string device = dir.write("lp0", "");
    CalcTerminal calc(AMORTA_EXE, dir.path, {"AMORTA_LPT3=" + device});
    ASSERT_TRUE(calc.shows("Press F1 for help")) << calc.screen().text();
    calc.type("100000.00\t\t\t360" "8.25");   // a field typed full moves on
    ASSERT_TRUE(calc.shows("8.25")) << calc.screen().text();
    for (const std::string destination : {"SUMMARY.TXT", "LPT3"}) {
        SCOPED_TRACE(destination);
        calc.type(xterm::F8);
        ASSERT_TRUE(calc.shows("Print Format Desired")) << calc.screen().text();
        calc.type("S");
        ASSERT_TRUE(calc.shows("Enter Print Data")) << calc.screen().text();
        // Ctrl-PgDn: the last field, the destination, wherever the dialog opens.
        calc.type("\033[6;5~" + xterm::CTRL_Y + destination);
        ASSERT_TRUE(calc.shows("Prnt to: " + destination)) << calc.screen().text();
        calc.type(xterm::F2);
        if (destination == "LPT3") {
            ASSERT_TRUE(calc.shows("Ready to Print?")) << calc.screen().text();
            calc.type("\r");
        }
        ASSERT_TRUE(calc.wait_screen([](const VtScreen& vt) {
            const std::string t = vt.text();
            return t.find("Total Payments:") != std::string::npos && t.find("Enter Print Data") == std::string::npos &&
                   t.find("Ready to Print?") == std::string::npos;
        })) << calc.screen().text();
        // The box goes before the report is written: the calculator has
        // written it once it waits for the next key.
        ASSERT_TRUE(calc.program().wait_idle()) << calc.screen().text();
    }
    EXPECT_EQ(calc.screen().text().find("Print Cancelled"), std::string::npos) << calc.screen().text();
    const std::string summary = read_file(dir.file("SUMMARY.TXT"));
    EXPECT_NE(summary.find("LOAN SUMMARY"), std::string::npos) << summary;
    EXPECT_EQ(read_file(device), summary);
    EXPECT_EQ(calc.leave(), 0);
}

// The critical-error box shows no cursor; once answered, the cursor is
// back as the calculator had it.
TEST(PrintTerminal, CriticalErrorBoxHidesTheCursorAndPutsItBack) {
    TempDir dir;
    CalcTerminal calc{AMORTA_EXE, dir.path};
    ASSERT_TRUE(calc.print_schedule("12", "/dev/full"));
    ASSERT_TRUE(calc.wait_screen([](const VtScreen& vt) {
        return vt.text().find("Disk Write Error") != std::string::npos && !vt.cursor_visible();
    })) << "cursor " << (calc.screen().cursor_visible() ? "shown" : "hidden") << " at " << calc.screen().col()
        << "," << calc.screen().line() << "\n" << calc.screen().text();
    calc.type("C");
    ASSERT_TRUE(calc.gone("Disk Write Error")) << calc.screen().text();
    ASSERT_TRUE(calc.wait_screen([](const VtScreen& vt) { return vt.cursor_visible(); })) << calc.screen().text();
    EXPECT_EQ(calc.leave(), 0);
}

}  // namespace
