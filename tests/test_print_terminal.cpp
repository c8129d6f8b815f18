// Reports through the real calculator on a pseudo-terminal, seen as the
// user sees them: the pages of a report on the screen and the keys and
// clicks at their prompt, the critical-error box, and destinations that
// stop reading or go away.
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

const std::string PROMPT = "Hit <Enter> to Continue...";

bool digits(const std::string& row, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k <= to; ++k)
        if (k >= row.size() || !std::isdigit(static_cast<unsigned char>(row[k]))) return false;
    return true;
}

// The period numbers of the schedule lines on the screen, top to bottom: a
// period line has the period ending in column 12, the year in 17 to 20 and
// the period in the year ending in 24.
std::vector<int> periods_shown(const VtScreen& vt) {
    std::vector<int> periods;
    std::istringstream rows(vt.text());
    for (std::string row; std::getline(rows, row);)
        if (digits(row, 11, 11) && digits(row, 16, 19) && digits(row, 23, 23))
            periods.push_back(std::stoi(row.substr(9, 3)));
    return periods;
}

// A page of the schedule waits at its prompt, on the terminal's last row,
// with its heading at the top.
void expect_whole_page(const VtScreen& vt, int rows = 25) {
    EXPECT_NE(vt.row(1).find("LOAN AMORTIZATION"), std::string::npos) << vt.text();
    EXPECT_EQ(vt.row(2).rfind("     Loan Amt:", 0), 0u) << vt.text();
    EXPECT_NE(vt.row(rows).find(PROMPT), std::string::npos) << vt.text();
}

class ScreenReport : public testing::Test {
protected:
    TempDir dir;
    CalcTerminal calc{AMORTA_EXE, dir.path};

    // The first page of a 360-payment schedule on the screen, at its prompt.
    void first_page() {
        ASSERT_TRUE(calc.print_schedule("360", "SCREEN"));
        ASSERT_TRUE(calc.shows(PROMPT)) << calc.screen().text();
    }
    // Waits for the page after the one that ended with period last.
    bool page_after(int last) {
        return calc.wait_screen([&](const VtScreen& vt) {
            const std::vector<int> p = periods_shown(vt);
            return !p.empty() && p.front() == last + 1 && vt.text().find(PROMPT) != std::string::npos;
        });
    }
};

struct ContinueCase {
    const char* name;
    std::string keys;   // typed at the first page's prompt
};

class ContinueKeys : public ScreenReport, public testing::WithParamInterface<ContinueCase> {};

// Any key or one click shows exactly the next page; a button held and moved
// before its release is still one click. Every page starts with its heading.
TEST_P(ContinueKeys, ShowExactlyTheNextPage) {
    first_page();
    expect_whole_page(calc.screen());
    const int last = periods_shown(calc.screen()).back();
    calc.type(GetParam().keys);
    ASSERT_TRUE(page_after(last)) << calc.screen().text();
    expect_whole_page(calc.screen());
    const int second_last = periods_shown(calc.screen()).back();
    // Enter now shows the third page: the keys above went no further.
    calc.type("\r");
    ASSERT_TRUE(page_after(second_last)) << calc.screen().text();
    expect_whole_page(calc.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Prompt, ContinueKeys,
    testing::Values(ContinueCase{"Enter", "\r"}, ContinueCase{"Letter", "x"},
                    ContinueCase{"Click", xterm::press(40, 12) + xterm::release(40, 12)},
                    ContinueCase{"HeldAndMoved", xterm::press(40, 12) + xterm::drag(41, 12) + xterm::drag(42, 13) +
                                                     xterm::release(42, 13)}),
    CaseName());

// On a terminal of 24 rows, which shows rows 1 to 23 and the prompt row,
// and on one of 23, which shows rows 1 to 22 and the prompt row, every page
// of a 360-payment schedule starts with its heading and no line of it is
// out of view: page by page, every period is seen once, in order.
class ScreenReportRows : public testing::TestWithParam<int> {};

TEST_P(ScreenReportRows, EveryLineInView) {
    const int rows = GetParam();
    TempDir dir;
    CalcTerminal calc{AMORTA_EXE, dir.path, {}, 80, rows};
    ASSERT_TRUE(calc.print_schedule("360", "SCREEN"));
    std::vector<int> seen;
    for (int page = 1; page <= 45 && calc.shows(PROMPT); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        expect_whole_page(calc.screen(), rows);
        const std::vector<int> periods = periods_shown(calc.screen());
        ASSERT_FALSE(periods.empty()) << calc.screen().text();
        seen.insert(seen.end(), periods.begin(), periods.end());
        calc.type("\r");
        if (periods.back() == 360) break;
        ASSERT_TRUE(calc.wait_screen([&](const VtScreen& vt) {
            const std::vector<int> next = periods_shown(vt);
            return !next.empty() && next.front() != periods.front();
        })) << calc.screen().text();
    }
    std::vector<int> all(360);
    for (int k = 0; k < 360; ++k) all[k] = k + 1;
    EXPECT_EQ(seen, all);
    ASSERT_TRUE(calc.shows("Total Payments:")) << calc.screen().text();
}

INSTANTIATE_TEST_SUITE_P(Terminal, ScreenReportRows, testing::Values(24, 23),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Rows"; });

struct StopCase {
    const char* name;
    std::string key;
};

class StopKeys : public ScreenReport, public testing::WithParamInterface<StopCase> {};

// Esc or Ctrl-C at the prompt ends the report and gives the calculator back
// with the results of the whole range (its interest is the loan's: the
// total of payments less the loan); the next Esc leaves.
TEST_P(StopKeys, AtThePromptEndTheReport) {
    first_page();
    calc.type(GetParam().key);
    ASSERT_TRUE(calc.shows("Loan Calculator")) << calc.screen().text();
    ASSERT_TRUE(calc.shows("Total Payments:")) << calc.screen().text();
    EXPECT_EQ(calc.screen().text().find(PROMPT), std::string::npos) << calc.screen().text();
    const std::string results = calc.screen().text();
    EXPECT_NE(results.find("Total Payments:     270,451.76"), std::string::npos) << results;
    EXPECT_NE(results.find("Int in Period:     170,451.76"), std::string::npos) << results;
    EXPECT_NE(results.find("Period Balance:            .00"), std::string::npos) << results;
    EXPECT_EQ(calc.leave(), 0);
}

INSTANTIATE_TEST_SUITE_P(Prompt, StopKeys,
                         testing::Values(StopCase{"Esc", xterm::ESC}, StopCase{"CtrlC", xterm::CTRL_C}), CaseName());

// "Ready to Print?" opens on Yes after "Summary Only" was chosen: Enter
// prints the summary, the same as the file destination gets it.
TEST(ReadyToPrint, OpensOnYesAfterSummaryOnly) {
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
TEST(CriticalErrorBox, HidesTheCursorAndPutsItBack) {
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

// A named pipe with a reader of the test's own whose pipe holds no more
// than a page, so a long report fills it and its writer has to wait.
struct Fifo {
    std::string path;
    int reader = -1;
    explicit Fifo(const std::string& dir) : path(dir + "/PIPE") {
        if (mkfifo(path.c_str(), 0600) != 0) return;
        reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        fcntl(reader, F_SETPIPE_SZ, 4096);
    }
    ~Fifo() { shut(); }
    void shut() {
        if (reader >= 0) close(reader);
        reader = -1;
    }
    // Waits until the writer has put something in: it is in the report.
    bool written_to() const {
        pollfd p{reader, POLLIN, 0};
        return poll(&p, 1, WAIT_MS) == 1 && (p.revents & POLLIN);
    }
    // Reads until the writer closes its end (or gives up after a minute).
    std::string read_to_end() const {
        std::string text;
        char buf[4096];
        for (;;) {
            pollfd p{reader, POLLIN, 0};
            if (poll(&p, 1, 60000) != 1) return text + "[the writer never closed the pipe]";
            const ssize_t n = read(reader, buf, sizeof buf);
            if (n <= 0) return text;
            text.append(buf, static_cast<std::size_t>(n));
        }
    }
};

const std::string BUSY = "Writing Report... Esc Cancels";

// The calculator printing a 999-payment schedule to the pipe, as a file or,
// through AMORTA_LPT1, as the printer; env: more settings.
class PipeDestination : public testing::Test {
protected:
    TempDir dir;
    Fifo fifo{dir.path};
    std::unique_ptr<CalcTerminal> calc;

    void print_to_pipe(bool printer, std::vector<std::string> env = {}) {
        ASSERT_GE(fifo.reader, 0);
        if (printer) env.push_back("AMORTA_LPT1=" + fifo.path);
        calc = std::make_unique<CalcTerminal>(AMORTA_EXE, dir.path, env);
        ASSERT_TRUE(calc->print_schedule("999", printer ? "LPT1" : "PIPE"));
        if (printer) {
            ASSERT_TRUE(calc->shows("Ready to Print?")) << calc->screen().text();
            calc->type("Y");
        }
        ASSERT_TRUE(fifo.written_to()) << calc->screen().text();
    }
    // After the report: the calculator takes keys again, Esc ends it and
    // the terminal is as it was.
    void expect_calculator_goes_on() {
        ASSERT_TRUE(calc->shows("Loan Calculator")) << calc->screen().text();
        ASSERT_TRUE(calc->shows("Total Payments:")) << calc->screen().text();
        EXPECT_EQ(calc->leave(), 0);
        EXPECT_EQ(terminal_left_sane(calc->program()), "");
    }
};

struct PipeCase {
    const char* name;
    bool printer;
    const char* message;   // of the critical-error box
};

class ReaderLeaves : public PipeDestination, public testing::WithParamInterface<PipeCase> {};

// The reader takes a little and goes: the write fails, the user is told in
// the critical-error box, and Cancel gives the calculator back; no signal
// ends the program.
TEST_P(ReaderLeaves, TheUserIsToldAndTheCalculatorGoesOn) {
    print_to_pipe(GetParam().printer);
    char some[100];
    ASSERT_GT(read(fifo.reader, some, sizeof some), 0);
    fifo.shut();
    ASSERT_TRUE(calc->shows(GetParam().message)) << calc->screen().text();
    calc->type("C");
    ASSERT_TRUE(calc->gone(GetParam().message)) << calc->screen().text();
    expect_calculator_goes_on();
}

INSTANTIATE_TEST_SUITE_P(Destinations, ReaderLeaves,
                         testing::Values(PipeCase{"File", false, "General Failure Error"},
                                         PipeCase{"Printer", true, "Printer Error"}),
                         CaseName());

class ReaderStalls : public PipeDestination, public testing::WithParamInterface<PipeCase> {};

// The reader holds the pipe and reads nothing: the dialog is gone and the
// busy text says what goes on. After the stall limit (a second here) the
// critical-error box asks; once the reader reads again, Retry writes the
// rest and the whole report arrives.
TEST_P(ReaderStalls, BoxAfterTheStallLimitRetryWritesTheRest) {
    std::string whole;
    {
        CalcTerminal first(AMORTA_EXE, dir.path);
        ASSERT_TRUE(first.print_schedule("999", "WHOLE.TXT"));
        ASSERT_TRUE(first.shows("Total Payments:")) << first.screen().text();
        whole = read_file(dir.file("WHOLE.TXT"));
        ASSERT_GT(whole.size(), 40000u);
    }
    print_to_pipe(GetParam().printer, {"AMORTA_PRINT_TIMEOUT=1"});
    ASSERT_TRUE(calc->wait_screen([](const VtScreen& vt) {
        return vt.text().find(BUSY) != std::string::npos && vt.text().find("Enter Print Data") == std::string::npos;
    })) << calc->screen().text();
    ASSERT_TRUE(calc->shows(GetParam().message)) << calc->screen().text();
    std::string got;
    std::thread reader([&] { got = fifo.read_to_end(); });
    calc->type("R");
    const bool finished = calc->shows("Total Payments:", 60000);
    reader.join();
    ASSERT_TRUE(finished) << calc->screen().text();
    EXPECT_EQ(got, whole);
    expect_calculator_goes_on();
}

INSTANTIATE_TEST_SUITE_P(Destinations, ReaderStalls,
                         testing::Values(PipeCase{"File", false, "Drive not Ready"},
                                         PipeCase{"Printer", true, "Printer Error"}),
                         CaseName());

// Retry takes the box off the terminal at once: while the destination is
// waited for again the terminal shows the busy text and no box, until the
// stall limit brings the box back. Esc in it then cancels the report, as
// Cancel does.
TEST_F(PipeDestination, RetryTakesTheBoxAwayAtOnceAndEscInItCancels) {
    print_to_pipe(false, {"AMORTA_PRINT_TIMEOUT=3"});
    ASSERT_TRUE(calc->shows("Drive not Ready")) << calc->screen().text();
    calc->type("R");
    // Well within the 3 s before the next box.
    ASSERT_TRUE(calc->wait_screen([](const VtScreen& vt) {
        const std::string t = vt.text();
        return t.find("Drive not Ready") == std::string::npos && t.find("Abort") == std::string::npos &&
               t.find(BUSY) != std::string::npos;
    }, 2000)) << calc->screen().text();
    ASSERT_TRUE(calc->shows("Drive not Ready")) << calc->screen().text();
    calc->type(xterm::ESC);
    ASSERT_TRUE(calc->gone("Drive not Ready")) << calc->screen().text();
    ASSERT_TRUE(calc->gone(BUSY)) << calc->screen().text();
    expect_calculator_goes_on();
}

struct KeyCase {
    const char* name;
    std::string keys;
};

class CancelWhileStalled : public PipeDestination, public testing::WithParamInterface<KeyCase> {};

// Esc or Ctrl-C while the destination takes nothing ends the report long
// before the stall limit; what the reader got is whole lines.
TEST_P(CancelWhileStalled, EndsTheReport) {
    print_to_pipe(false);
    ASSERT_TRUE(calc->shows(BUSY)) << calc->screen().text();
    calc->type(GetParam().keys);
    ASSERT_TRUE(calc->shows("Print Cancelled")) << calc->screen().text();
    calc->type("\r");
    ASSERT_TRUE(calc->gone("Print Cancelled")) << calc->screen().text();
    const std::string got = fifo.read_to_end();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.substr(got.size() - 2), "\r\n");
    expect_calculator_goes_on();
}

INSTANTIATE_TEST_SUITE_P(Keys, CancelWhileStalled,
                         testing::Values(KeyCase{"Esc", xterm::ESC}, KeyCase{"CtrlC", xterm::CTRL_C}),
                         CaseName());

// A resize while the destination takes nothing repaints the screen.
TEST_F(PipeDestination, ResizeWhileStalledRepaints) {
    print_to_pipe(false);
    ASSERT_TRUE(calc->shows(BUSY)) << calc->screen().text();
    const std::size_t before = calc->program().received().size();
    calc->program().resize(100, 30);
    EXPECT_TRUE(calc->program().wait_until(
        [&](const std::string& got) { return got.find(BUSY, before) != std::string::npos; }))
        << "no repaint after the resize";
    calc->type(xterm::ESC);
    ASSERT_TRUE(calc->shows("Print Cancelled")) << calc->screen().text();
    calc->type("\r");
    expect_calculator_goes_on();
}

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

constexpr uid_t OTHER_USER = 65534;   // nobody

enum class Entry { none, file, link };

struct LinkCase {
    const char* name;
    bool shared;         // the directory is sticky and everyone may write to it
    // What stands at report.txt there: nothing, the target, or a link to
    // the target; and whether another user owns it.
    Entry entry;
    bool others;
    bool refused;
};

class ReportFileOwner : public testing::TestWithParam<LinkCase> {};

// In a sticky directory everyone may write to, a link or a file of another
// user is not opened ("Print File Open Error", back to the dialog) and
// keeps what it held; the user's own link, and any link elsewhere, is
// followed.
TEST_P(ReportFileOwner, DecidesWhetherTheReportGoesThere) {
    const LinkCase& c = GetParam();
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
    TempDir dir;
    const std::string place = dir.file("place");
    ASSERT_EQ(mkdir(place.c_str(), 0755), 0);
    if (c.shared) {
        ASSERT_EQ(chmod(place.c_str(), 01777), 0);
    }
    const bool link = c.entry == Entry::link;
    const std::string target = link ? dir.write("target", "kept\n") : place + "/report.txt";
    if (c.entry == Entry::file) write_script(target, "kept\n");
    const std::string report = place + "/report.txt";
    if (link) {
        ASSERT_EQ(symlink(target.c_str(), report.c_str()), 0);
    }
    if (c.others) {
        ASSERT_EQ(lchown(report.c_str(), OTHER_USER, OTHER_USER), 0);
    }

    CalcTerminal calc(AMORTA_EXE, dir.path);
    ASSERT_TRUE(calc.print_schedule("12", "place/report.txt"));
    if (c.refused) {
        ASSERT_TRUE(calc.shows("Print File Open Error")) << calc.screen().text();
        calc.type("\r");
        ASSERT_TRUE(calc.gone("Print File Open Error")) << calc.screen().text();
        ASSERT_TRUE(calc.shows("Prnt to: place/report.txt")) << calc.screen().text();
        calc.type(xterm::ESC);
        ASSERT_TRUE(calc.gone("Enter Print Data")) << calc.screen().text();
        EXPECT_EQ(read_file(target), "kept\n");
    } else {
        ASSERT_TRUE(calc.shows("Total Payments:")) << calc.screen().text();
        const std::string got = read_file(target);
        EXPECT_NE(got.find("LOAN AMORTIZATION"), std::string::npos) << got;
        EXPECT_NE(got.find("Int for Report:"), std::string::npos) << got;
    }
    struct stat link_stat;
    ASSERT_EQ(lstat(report.c_str(), &link_stat), 0);
    EXPECT_EQ(S_ISLNK(link_stat.st_mode), link) << "the link was replaced";
    EXPECT_EQ(link_stat.st_uid, c.others ? OTHER_USER : geteuid());
    EXPECT_EQ(calc.leave(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReportFileOwner,
    testing::Values(LinkCase{"OtherUsersLinkInASharedDirectory", true, Entry::link, true, true},
                    LinkCase{"OtherUsersFileInASharedDirectory", true, Entry::file, true, true},
                    LinkCase{"OwnLinkInASharedDirectory", true, Entry::link, false, false},
                    LinkCase{"OwnFileInASharedDirectory", true, Entry::file, false, false},
                    LinkCase{"NewFileInASharedDirectory", true, Entry::none, false, false},
                    LinkCase{"OtherUsersLinkElsewhere", false, Entry::link, true, false}),
    CaseName());

}  // namespace
