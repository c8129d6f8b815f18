// The calculator with the help reader beside it, as installed, on a
// pseudo-terminal under a shell with job control: F1 and what can go wrong
// with it, signals and Ctrl-Z while the help runs, and the reader's load.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "helpformat/hlxfile.h"
#include "support/process_state.h"
#include "support/pty_session.h"
#include "support/temp_dir.h"
#include "support/terminal_bytes.h"
#include "support/vt_screen.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> XTERM = {"TERM=xterm-256color", "LC_ALL=C.UTF-8"};
const std::string AMORTA_READY = "Press F1 for help";
const std::string LEAVE_ALTERNATE = "\033[?1049l";
const std::string F1 = "\033OP";

bool shell_modes(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO); }

// A screen's text without the row that holds label.
std::string without_row(const std::string& screen, const std::string& label) {
    const size_t at = screen.find(label);
    if (at == std::string::npos) return screen;
    const size_t start = screen.rfind('\n', at) + 1, end = screen.find('\n', at);
    return screen.substr(0, start) + screen.substr(end + 1);
}

// The calculator, the help reader and a small help file side by side, as
// installed; F1 in the first field there shows HELP_INDEX.
const std::string HELP_INDEX = "The help index";

struct InstalledPair {
    TempDir base;
    std::string dir;   // base, or a directory below it
    explicit InstalledPair(const std::string& below = "") : dir(base.path + below) {
        fs::create_directories(dir);
        for (const auto& [from, to] : {std::pair{AMORTA_EXE, "AMORTA"}, std::pair{HLPVIEW_EXE, "HLPVIEW"}}) {
            fs::copy_file(from, file(to));
            fs::permissions(file(to), fs::perms::owner_all);
        }
        // Long enough for the progress bar to fill as it loads.
        // F1 in the first field asks for the amount's topic: here the index.
        std::string text = "Test Help\n@+NDX amount\n@NDXp\n" + HELP_INDEX + "\n";
        for (int line = 1; line <= 200; ++line) text += "Line " + std::to_string(line) + " of the index page.\n";
        const std::vector<uint8_t> packed = hlx_pack(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        std::ofstream(file("AMORTA.HLX"), std::ios::binary)
            .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    SessionOptions options(const std::string& name = "AMORTA") const {
        SessionOptions o;
        o.path = file(name);
        o.argv0 = name;
        o.env = XTERM;
        return o;
    }
};

// The calculator showing the help after F1, both waiting for a key; what
// was sent so far.
std::string open_help(PtySession& s) {
    std::string bytes = s.output_until(AMORTA_READY);
    bytes += s.output_idle();
    s.type("\033OP");
    bytes += s.output_until(HELP_INDEX);
    return bytes + s.output_idle();
}

// The terminal as a shell wants it back: its modes, the main screen, the
// cursor shown and mouse reports off.
void expect_shell_terminal(PtySession& s, const std::string& bytes) {
    VtScreen vt(80, 25);
    vt.feed(bytes);
    EXPECT_TRUE(shell_modes(s.modes()));
    EXPECT_FALSE(vt.on_alternate());
    EXPECT_TRUE(vt.cursor_visible());
    const size_t on = bytes.rfind("\033[?1000h"), off = bytes.rfind("\033[?1000l");
    EXPECT_TRUE(on == std::string::npos || (off != std::string::npos && off > on));
}

// Another program writes over the terminal behind the programs' backs
// (the screen cleared, a line of its own): Ctrl-L draws the whole screen
// again from what the program holds, in the calculator and in the help
// reader it runs, and is no key to either, which go on as before.
TEST(Session, CtrlLRepaintsWhatAnotherProgramWroteOver) {
    InstalledPair pair;
    PtySession s(pair.options());
    VtScreen vt(80, 25);
    vt.feed(s.output_until(AMORTA_READY));
    vt.feed(s.output_idle());
    const auto scribble_then_repaint = [&](const char* where) {
        SCOPED_TRACE(where);
        const std::string shown = vt.text();
        const int col = vt.col(), line = vt.line();
        s.write_behind("\033[2J\033[3;5HSCRIBBLED OVER");
        vt.feed(s.output_until("SCRIBBLED OVER"));
        ASSERT_NE(vt.text(), shown);
        s.type("\x0c");
        vt.feed(s.output_idle());
        EXPECT_EQ(vt.text(), shown);
        EXPECT_EQ(vt.col(), col);
        EXPECT_EQ(vt.line(), line);
    };
    scribble_then_repaint("the calculator");
    s.type(F1);
    vt.feed(s.output_until(HELP_INDEX));
    vt.feed(s.output_idle());
    scribble_then_repaint("the help reader");
    s.type("\033");
    vt.feed(s.output_until(AMORTA_READY));
    vt.feed(s.output_idle());
    EXPECT_TRUE(has(vt.text(), "Payment Amount: ______________")) << vt.text();
    s.type("\033");
    EXPECT_EQ(s.event(), "exited 0");
}

// A fatal signal to the calculator alone while the help runs ends the
// reader first: nothing of either is left running, the terminal is put
// back once, after both, and nothing is drawn after.
TEST(Session, FatalSignalDuringHelpEndsTheReaderFirst) {
    for (int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
        SCOPED_TRACE(strsignal(sig));
        InstalledPair pair;
        PtySession s(pair.options());
        const std::string before = open_help(s);
        s.signal_program(sig);
        EXPECT_EQ(s.event(), "killed " + std::to_string(sig));
        EXPECT_FALSE(group_exists(s.pid())) << "the reader is still running";
        const std::string after = s.output();
        EXPECT_EQ(count(after, LEAVE_ALTERNATE), 1);
        const size_t left = after.rfind(LEAVE_ALTERNATE);
        EXPECT_EQ(drawn_text(after.substr(left == std::string::npos ? 0 : left)), "");
        expect_shell_terminal(s, before + after);
    }
}

// SIGKILL cannot be caught: the reader learns of the calculator's end from
// the system, puts the terminal back and ends too.
TEST(Session, KilledCalculatorTakesTheReaderWithIt) {
    InstalledPair pair;
    PtySession s(pair.options());
    const std::string before = open_help(s);
    s.signal_program(SIGKILL);
    EXPECT_EQ(s.event(), "killed " + std::to_string(SIGKILL));
    for (int waited = 0; group_exists(s.pid()); waited += 5) {
        ASSERT_LT(waited, 5000) << "the reader is still running";
        poll(nullptr, 0, 5);
    }
    const std::string after = s.output();
    EXPECT_EQ(count(after, LEAVE_ALTERNATE), 1);
    const size_t on = after.rfind("\033[?1000h"), off = after.rfind("\033[?1000l");
    EXPECT_TRUE(off != std::string::npos && (on == std::string::npos || off > on));
}

// Ctrl-Z in the help, again and again with fg at once: each time the job
// stops only once the terminal has the shell's modes and screen back, and
// fg gives the help its screen again; the calculator is still there after.
TEST(Session, CtrlZDuringHelpStopsBothAndFgContinuesBoth) {
    InstalledPair pair;
    PtySession s(pair.options());
    std::string bytes = open_help(s);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        s.type("\032");
        ASSERT_EQ(s.event(), "stopped " + std::to_string(SIGTSTP));
        const std::string stopped = s.output();
        expect_shell_terminal(s, bytes + stopped);
        s.fg();
        bytes = s.output_until(HELP_INDEX);
        bytes += s.output_idle();
        EXPECT_FALSE(shell_modes(s.modes()));
    }
    s.type("\033");
    s.output_until(AMORTA_READY);
    s.output_idle();
    s.type("\033");
    EXPECT_EQ(s.event(), "exited 0");
}

// Ctrl-C in the help ends the reader and leaves nothing on the shell's
// screen once the calculator ends.
TEST(Session, CtrlCDuringHelpLeavesNothingBehind) {
    InstalledPair pair;
    PtySession s(pair.options());
    VtScreen vt(80, 25);
    vt.feed("$ AMORTA\r\n");
    std::string bytes = open_help(s);
    s.type("\003");
    bytes += s.output_until(AMORTA_READY);
    bytes += s.output_idle();
    s.type("\033");
    EXPECT_EQ(s.event(), "exited 0");
    vt.feed(bytes + s.output());
    EXPECT_FALSE(vt.on_alternate());
    EXPECT_EQ(count(vt.text(), "User Break..."), 0) << vt.text();
    EXPECT_EQ(vt.row(1), "$ AMORTA");
    EXPECT_EQ(vt.line(), 2);
    EXPECT_EQ(vt.row(2), "");
}

// Ctrl-C while the reader is held up loading (here by a terminal that
// takes nothing more, so the load waits at its progress box) ends it as
// soon as it can go on: "User Break...", status 130, and not one more cell
// of the progress bar drawn.
TEST(Session, CtrlCDuringAHeldUpLoadEndsTheReaderAtOnce) {
    InstalledPair pair;
    SessionOptions o = pair.options("HLPVIEW");
    o.args = {"AMORTA"};
    o.stalled = true;
    PtySession s(o);
    s.wait_blocked();
    s.signal(SIGINT);
    const std::string bytes = s.output_until("User Break...");
    EXPECT_EQ(s.event(), "exited 130");
    const std::string drawn = drawn_text(bytes + s.output());
    EXPECT_TRUE(has(drawn, "Loading File...")) << "the reader ended before its load began";
    EXPECT_FALSE(has(drawn, "\u2588")) << "the load went on: " << drawn.substr(drawn.find_first_not_of('x'));
}

// When F1 cannot show help, a box on the calculator's screen says why; a
// key closes it and the calculator goes on as it was.
TEST(Session, F1WithoutHelpSaysWhyInABox) {
    const struct {
        const char* what;
        void (*spoil)(const InstalledPair& pair);
        const char* box;
    } cases[] = {
        {"no reader", [](const InstalledPair& p) { fs::remove(p.file("HLPVIEW")); }, "Help Reader Not Found"},
        {"a reader that cannot start",
         [](const InstalledPair& p) { write_script(p.file("HLPVIEW"), "not a program at all\n"); },
         "Help Reader Cannot Start: Exec format error"},
        {"no help file", [](const InstalledPair& p) { fs::remove(p.file("AMORTA.HLX")); }, "Help File Not Found"},
        {"a directory for the help file",
         [](const InstalledPair& p) {
             fs::remove(p.file("AMORTA.HLX"));
             fs::create_directory(p.file("AMORTA.HLX"));
         },
         "Help File Not Found: not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstalledPair pair;
        c.spoil(pair);
        PtySession s(pair.options());
        VtScreen vt(80, 25);
        vt.feed(s.output_until(AMORTA_READY));
        vt.feed(s.output_idle());
        const std::string calculator = vt.text();
        s.type(F1);
        vt.feed(s.output_until(c.box));
        vt.feed(s.output_idle());
        EXPECT_TRUE(has(vt.text(), "Hit Any Key to Continue"));
        EXPECT_TRUE(has(vt.text(), "Loan Amount:"));   // over the calculator's screen
        s.type("\r");
        vt.feed(s.output_idle());
        // The field F1 left shows its re-formatted text; the rest is as before.
        EXPECT_TRUE(without_row(vt.text(), "Loan Amount:") == without_row(calculator, "Loan Amount:"))
            << "the screen is not the calculator's again";
        s.type("\033");
        EXPECT_EQ(s.event(), "exited 0");
    }
}

// Installed in a directory of any length, F1 shows the help.
TEST(Session, F1FromADeepDirectoryShowsTheHelp) {
    std::string deep;
    for (char c : {'a', 'b', 'c'}) deep += "/" + std::string(90, c);
    InstalledPair pair(deep);
    PtySession s(pair.options());
    open_help(s);
    s.type("\033");
    s.output_until(AMORTA_READY);
    s.output_idle();
    s.type("\033");
    EXPECT_EQ(s.event(), "exited 0");
}

}  // namespace
