// The built programs on a pseudo-terminal that is their controlling
// terminal, run as a shell runs them: how they start (or refuse to), how
// they end, job control, a terminal that stops reading, and idling.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_session.h"
#include "support/vt_screen.h"

namespace {

const std::vector<std::string> XTERM = {"TERM=xterm-256color", "LC_ALL=C.UTF-8"};
const std::string F10 = "\033[21~";
const std::string KEYTEST_READY = "F10 quits.";

bool has(const std::string& bytes, const std::string& part) { return bytes.find(part) != std::string::npos; }

bool shell_modes(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO); }

SessionOptions keytest(std::vector<std::string> env = XTERM) {
    SessionOptions o;
    o.path = KEYTEST_EXE;
    o.env = std::move(env);
    return o;
}

// A program that cannot run says why in one line on standard error, ends
// with status 1 and leaves the terminal alone.
TEST(Session, WithoutAUsableTerminalOneLineOnStandardError) {
    const struct {
        const char* what;
        const char* argv0;
        std::vector<std::string> env;
        bool stdin_terminal, stdout_terminal, controlling;
        std::string message;
    } cases[] = {
        {"input from /dev/null", "AMORTA", XTERM, false, true, true,
         "AMORTA: needs a terminal: standard input is not a terminal\n"},
        {"output into a pipe", "HLPVIEW", XTERM, true, false, true,
         "HLPVIEW: needs a terminal: standard output is not a terminal\n"},
        {"no terminal at all", "AMORTA", XTERM, false, false, false,
         "AMORTA: needs a terminal: standard input is not a terminal\n"},
        {"TERM=dumb", "AMORTA", {"TERM=dumb"}, true, true, true, "AMORTA: the terminal 'dumb' cannot place the cursor\n"},
        {"TERM=nosuch", "/opt/calc/AMORTA", {"TERM=nosuch"}, true, true, true,
         "AMORTA: unknown terminal type 'nosuch'\n"},
        {"TERM unset", "AMORTA", {"TERM"}, true, true, true, "AMORTA: needs a terminal: TERM is not set\n"},
        {"TERM empty", "HLPVIEW", {"TERM="}, true, true, true, "HLPVIEW: needs a terminal: TERM is not set\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o = keytest(c.env);
        o.argv0 = c.argv0;
        o.stdin_terminal = c.stdin_terminal;
        o.stdout_terminal = c.stdout_terminal;
        o.controlling_terminal = c.controlling;
        PtySession s(o);
        EXPECT_EQ(s.event(), "exited 1");
        EXPECT_EQ(s.standard_error(), c.message);
        EXPECT_EQ(s.standard_output(), "");
        EXPECT_EQ(s.output(), "");
        EXPECT_TRUE(shell_modes(s.modes()));
    }
}

// Each way out puts the terminal back: modes, main screen, and the shell's
// prompt in column 1 of a line of its own.
TEST(Session, EveryWayOutRestoresTheTerminal) {
    const struct {
        const char* what;
        std::string keys;
        int sig;
        std::string end;
    } cases[] = {
        {"F10", F10, 0, "exited 0"},
        {"Ctrl-C", "\003", 0, "exited 130"},
        {"SIGTERM", "", SIGTERM, "killed 15"},
        {"SIGHUP", "", SIGHUP, "killed 1"},
        {"SIGQUIT", "", SIGQUIT, "killed 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession s(keytest());
        VtScreen vt(80, 25);
        vt.feed("$ keytest\r\n");
        std::string bytes = s.output_until(KEYTEST_READY);
        bytes += s.output_quiet();
        EXPECT_FALSE(shell_modes(s.modes()));
        if (!c.keys.empty()) s.type(c.keys);
        if (c.sig) s.signal(c.sig);
        EXPECT_EQ(s.event(), c.end);
        vt.feed(bytes + s.output_quiet());
        EXPECT_TRUE(shell_modes(s.modes()));
        EXPECT_FALSE(vt.on_alternate());
        EXPECT_TRUE(vt.cursor_visible());
        EXPECT_EQ(vt.line(), 2);
        EXPECT_EQ(vt.col(), 1);
        EXPECT_EQ(vt.row(1), "$ keytest");
    }
}

TEST(Session, StoppedJobEndsOnKill) {
    PtySession s(keytest());
    s.output_until(KEYTEST_READY);
    s.output_quiet();
    s.type("\032");   // Ctrl-Z
    EXPECT_EQ(s.event(), "stopped " + std::to_string(SIGTSTP));
    EXPECT_TRUE(has(s.output_quiet(), "\033[?1049l"));
    EXPECT_TRUE(shell_modes(s.modes()));
    // kill %1: the shell sends SIGTERM, then SIGCONT so a stopped job sees it.
    s.signal(SIGTERM);
    s.signal(SIGCONT);
    EXPECT_EQ(s.event(), "killed " + std::to_string(SIGTERM));
    EXPECT_TRUE(shell_modes(s.modes()));
}

// bg: the program cannot use the terminal from the background; it stops
// (SIGTTOU) without touching the terminal, and a kill still ends it.
TEST(Session, BackgroundJobWaitsStoppedAndEndsOnKill) {
    PtySession s(keytest());
    s.output_until(KEYTEST_READY);
    s.output_quiet();
    s.type("\032");
    EXPECT_EQ(s.event(), "stopped " + std::to_string(SIGTSTP));
    s.output_quiet();
    s.bg();
    EXPECT_EQ(s.event(), "stopped " + std::to_string(SIGTTOU));
    EXPECT_EQ(s.output_quiet(), "");
    EXPECT_TRUE(shell_modes(s.modes()));
    s.signal(SIGTERM);
    s.signal(SIGCONT);
    EXPECT_EQ(s.event(), "killed " + std::to_string(SIGTERM));
    EXPECT_EQ(s.output_quiet(), "");
    EXPECT_TRUE(shell_modes(s.modes()));
}

TEST(Session, ForegroundAgainTakesTheTerminalBack) {
    for (bool started_in_background : {false, true}) {
        SCOPED_TRACE(started_in_background ? "started with &" : "stopped with Ctrl-Z");
        SessionOptions o = keytest();
        o.background = started_in_background;
        PtySession s(o);
        if (!started_in_background) {
            s.output_until(KEYTEST_READY);
            s.output_quiet();
            s.type("\032");
        }
        std::string stop = std::to_string(started_in_background ? SIGTTOU : SIGTSTP);
        EXPECT_EQ(s.event(), "stopped " + stop);
        // Nothing sent while the shell has the terminal.
        std::string stopped = s.output_quiet();
        if (started_in_background) {
            EXPECT_EQ(stopped, "");
        }
        s.fg();
        std::string back = s.output_until(KEYTEST_READY);
        EXPECT_TRUE(has(back, "\033[?1049h"));
        s.output_quiet();
        EXPECT_FALSE(shell_modes(s.modes()));
        s.type(F10);
        EXPECT_EQ(s.event(), "exited 0");
        EXPECT_TRUE(shell_modes(s.modes()));
    }
}

// A terminal that stops reading (a frozen link, a paused pane): SIGTERM
// still ends the program, idle or caught in the middle of drawing, and the
// modes are put back even though the restore bytes cannot go out.
TEST(Session, TerminationWhileTheTerminalStalls) {
    for (bool drawing : {false, true}) {
        SCOPED_TRACE(drawing ? "drawing" : "idle");
        PtySession s(keytest());
        s.output_until(KEYTEST_READY);
        s.output_quiet();
        s.stall();
        if (drawing) {
            s.type("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        s.signal(SIGTERM);
        EXPECT_EQ(s.event(), "killed " + std::to_string(SIGTERM));
        EXPECT_TRUE(shell_modes(s.modes()));
    }
}

// What the user types after the key that ends the program goes to the shell.
TEST(Session, TypeaheadAfterTheLastKeyIsTheShells) {
    PtySession s(keytest());
    s.output_until(KEYTEST_READY);
    s.output_quiet();
    s.type(F10 + "ls\r");
    EXPECT_EQ(s.event(), "exited 0");
    EXPECT_EQ(s.pending_input(), "ls\r");
}

// Waiting for a key takes no wake-ups at all while nothing happens.
TEST(Session, IdleMeansNoWakeUps) {
    const struct {
        const char* path;
        std::string ready, quit;
    } programs[] = {
        {KEYTEST_EXE, KEYTEST_READY, F10},
        {WINDEMO_EXE, "Quit: Esc", "\033"},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.path);
        SessionOptions o = keytest();
        o.path = p.path;
        PtySession s(o);
        s.output_until(p.ready);
        s.output_quiet();
        long before = s.wakeups();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_EQ(s.wakeups() - before, 0);
        s.type(p.quit);
        EXPECT_EQ(s.event(), "exited 0");
    }
}

TEST(Session, KeytestNamesSpaceAndCodePageLetters) {
    PtySession s(keytest());
    VtScreen vt(80, 25);
    vt.feed(s.output_until(KEYTEST_READY));
    s.type(" ");
    s.type("\xc3\xa9");   // é, code page 437 0x82
    s.type("\xc3\x91");   // Ñ, 0xA5
    vt.feed(s.output_quiet());
    std::string screen = vt.text();
    EXPECT_TRUE(has(screen, "key   32  Space"));
    EXPECT_TRUE(has(screen, "key   130  'é'"));
    EXPECT_TRUE(has(screen, "key   165  'Ñ'"));
    s.type(F10);
    EXPECT_EQ(s.event(), "exited 0");
}

}  // namespace
