// The built programs on a pseudo-terminal that is their controlling
// terminal, run as a shell runs them: how they start (or refuse to), how
// they end, job control, a terminal that stops reading, and idling.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_program.h"
#include "support/pty_session.h"
#include "support/temp_dir.h"
#include "support/terminal_bytes.h"
#include "support/vt_screen.h"

namespace {

const std::vector<std::string> XTERM = {"TERM=xterm-256color", "LC_ALL=C.UTF-8"};
const std::string F10 = "\033[21~";
const std::string KEYTEST_READY = "F10 quits.";
const std::string AMORTA_READY = "Press F1 for help";
const std::string ALT_X = "\033x";
const std::string ENTER_ALTERNATE = "\033[?1049h", LEAVE_ALTERNATE = "\033[?1049l";
// xterm's title stack, pushed by the alternate screen's entry and popped by its exit.
const std::string PUSH_TITLE = "\033[22;0;0t", POP_TITLE = "\033[23;0;0t";

bool shell_modes(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO); }

// A left click (press and release) reported in the SGR form at a terminal cell.
std::string click(int col, int row) {
    std::string at = std::to_string(col) + ";" + std::to_string(row);
    return "\033[<0;" + at + "M\033[<0;" + at + "m";
}

SessionOptions amorta(std::vector<std::string> args = {}, std::vector<std::string> env = XTERM) {
    SessionOptions o;
    o.path = AMORTA_EXE;
    o.argv0 = "AMORTA";
    o.args = std::move(args);
    o.env = std::move(env);
    return o;
}

SessionOptions keytest(std::vector<std::string> env = XTERM) {
    SessionOptions o;
    o.path = KEYTEST_EXE;
    o.env = std::move(env);
    return o;
}

// A program that cannot run says why in one line on standard error, ends
// with status 1 and leaves the terminal alone: the calculator, and any
// other program on the library under the name it was started by.
TEST(Session, WithoutAUsableTerminalOneLineOnStandardError) {
    const struct {
        const char* what;
        const char* path;
        const char* argv0;
        std::vector<std::string> env;
        bool stdin_terminal, stdout_terminal, controlling;
        std::string message;
    } cases[] = {
        {"AMORTA </dev/null", AMORTA_EXE, "AMORTA", XTERM, false, true, true,
         "AMORTA: needs a terminal: standard input is not a terminal\n"},
        {"AMORTA | cat", AMORTA_EXE, "AMORTA", XTERM, true, false, true,
         "AMORTA: needs a terminal: standard output is not a terminal\n"},
        {"no terminal at all", AMORTA_EXE, "AMORTA", XTERM, false, false, false,
         "AMORTA: needs a terminal: standard input is not a terminal\n"},
        {"TERM=dumb", AMORTA_EXE, "AMORTA", {"TERM=dumb"}, true, true, true,
         "AMORTA: the terminal 'dumb' cannot place the cursor\n"},
        {"TERM=nosuch", AMORTA_EXE, "/opt/calc/AMORTA", {"TERM=nosuch"}, true, true, true,
         "AMORTA: unknown terminal type 'nosuch'\n"},
        {"TERM unset", AMORTA_EXE, "AMORTA", {"TERM"}, true, true, true, "AMORTA: needs a terminal: TERM is not set\n"},
        {"another program's name", KEYTEST_EXE, "HLPVIEW", XTERM, true, false, true,
         "HLPVIEW: needs a terminal: standard output is not a terminal\n"},
        {"TERM empty", KEYTEST_EXE, "HLPVIEW", {"TERM="}, true, true, true, "HLPVIEW: needs a terminal: TERM is not set\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o;
        o.path = c.path;
        o.argv0 = c.argv0;
        o.env = c.env;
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

// The usage text is the program's standard output, terminal or not:
// AMORTA '?' > f, AMORTA '?' | less (plain line ends), and plain AMORTA '?'
// at the prompt.
TEST(Session, UsageTextOnStandardOutput) {
    const struct {
        const char* what;
        bool stdin_terminal, stdout_terminal, controlling;
    } cases[] = {
        {"into a pipe", true, false, true},
        {"no terminal at all", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o = amorta({"x?"});
        o.stdin_terminal = c.stdin_terminal;
        o.stdout_terminal = c.stdout_terminal;
        o.controlling_terminal = c.controlling;
        PtySession s(o);
        EXPECT_EQ(s.event(), "exited 1");
        EXPECT_EQ(s.standard_output(), USAGE_PLAIN);
        EXPECT_EQ(s.standard_error(), "");
        EXPECT_EQ(s.output(), "");
    }
    PtySession s(amorta({"/h"}));
    EXPECT_EQ(s.event(), "exited 1");
    VtScreen vt(80, 25);
    vt.feed(s.output());
    EXPECT_EQ(vt.row(1), "AMORTA 2.1  Velmora Loan and Savings Calculator");
    EXPECT_EQ(vt.row(2), "Usage:");
    EXPECT_EQ(vt.row(8), "          ? = This message.");
    EXPECT_EQ(vt.line(), 9);
    EXPECT_EQ(vt.col(), 1);
    EXPECT_EQ(s.standard_error(), "");
}

// The calculator's ways out: the terminal's modes, the main screen, the
// cursor shown, and the shell's prompt in column 1 of a line of its own.
TEST(Session, EveryWayOutOfTheCalculatorRestoresTheTerminal) {
    const struct {
        const char* what;
        std::string keys;
        int sig;
        std::string end;
        std::string left;   // what the program leaves on the prompt's line before
    } cases[] = {
        {"Esc", "\033", 0, "exited 0", ""},
        {"Alt-X", ALT_X, 0, "exited 0", ""},
        {"Ctrl-C", "\003", 0, "exited 130", "User Break..."},
        {"SIGTERM", "", SIGTERM, "killed 15", ""},
        {"SIGHUP", "", SIGHUP, "killed 1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession s(amorta());
        VtScreen vt(80, 25);
        vt.feed("$ AMORTA\r\n");
        std::string bytes = s.output_until(AMORTA_READY);
        bytes += s.output_idle();
        EXPECT_FALSE(shell_modes(s.modes()));
        if (!c.keys.empty()) s.type(c.keys);
        if (c.sig) s.signal(c.sig);
        EXPECT_EQ(s.event(), c.end);
        bytes += s.output();
        vt.feed(bytes);
        EXPECT_TRUE(shell_modes(s.modes()));
        EXPECT_FALSE(vt.on_alternate());
        EXPECT_EQ(vt.alternate_entries(), 1);
        EXPECT_EQ(count(bytes, PUSH_TITLE), count(bytes, POP_TITLE));
        EXPECT_TRUE(vt.cursor_visible());
        EXPECT_EQ(vt.row(1), "$ AMORTA");
        int prompt = c.left.empty() ? 2 : 3;
        if (!c.left.empty()) {
            EXPECT_EQ(vt.row(2), c.left);
        }
        EXPECT_EQ(vt.line(), prompt);
        EXPECT_EQ(vt.col(), 1);
        EXPECT_EQ(vt.row(prompt), "");
        // Mouse reports off: the last word on them switched them off.
        const size_t on = bytes.rfind("\033[?1000h"), off = bytes.rfind("\033[?1000l");
        EXPECT_TRUE(on == std::string::npos || (off != std::string::npos && off > on));
    }
}

// Every terminal type, with and without an alternate screen and the
// backdrop: no padding text, the alternate screen entered once, and the
// shell's prompt in column 1 of a line that shows nothing of the calculator.
TEST(Session, TheCalculatorOnEveryTerminalType) {
    ASSERT_FALSE(noalt_terminfo().empty());
    for (const TerminalType& t : TERMINAL_TYPES) {
        for (const std::string& keys : {std::string("\033"), std::string("\003")}) {
            for (const std::string option : {"", "N"}) {
                SCOPED_TRACE(std::string(t.term) + (keys == "\003" ? " Ctrl-C" : " Esc") + " option " + option);
                std::vector<std::string> env = {"TERM=" + std::string(t.term), "LC_ALL=C.UTF-8",
                                                "TERMINFO=" + noalt_terminfo()};
                PtySession s(amorta(option.empty() ? std::vector<std::string>{} : std::vector<std::string>{option}, env));
                VtScreen vt(80, 25);
                vt.feed("$ ls\r\nnotes\r\n$ AMORTA\r\n");
                std::string bytes = s.output_until(AMORTA_READY);
                ASSERT_TRUE(has(bytes, AMORTA_READY)) << s.standard_error();
                bytes += s.output_idle();
                s.type(keys);
                EXPECT_EQ(s.event(), keys == "\003" ? "exited 130" : "exited 0");
                bytes += s.output();
                vt.feed(bytes);
                EXPECT_FALSE(has(bytes, "$<"));
                EXPECT_EQ(vt.alternate_entries(), t.alternate ? 1 : 0);
                EXPECT_FALSE(vt.on_alternate());
                EXPECT_TRUE(shell_modes(s.modes()));
                EXPECT_EQ(vt.col(), 1);
                EXPECT_EQ(vt.row(vt.line()), "");
                bool broke = keys == "\003";
                if (t.alternate) {
                    EXPECT_EQ(vt.row(3), "$ AMORTA");
                    EXPECT_EQ(vt.line(), broke ? 5 : 4);
                } else {
                    // The program's own screen, cleared at its end.
                    EXPECT_EQ(vt.row(1), broke ? "User Break..." : "");
                    EXPECT_EQ(vt.line(), broke ? 2 : 1);
                    EXPECT_EQ(count(vt.text(), "User Break..."), broke ? 1 : 0);
                }
            }
        }
    }
}

// F1 hands the terminal to the help reader (here a stand-in that reads a
// line, as any program in the shell's modes does) and takes it back: the
// alternate screen left and entered once each way, everything repainted
// with the cursor hidden while it is drawn, the calculator's modes back.
TEST(Session, TheHelpReaderGetsTheTerminalAndGivesItBack) {
    TempDir dir;
    std::filesystem::copy_file(AMORTA_EXE, dir.file("AMORTA"));
    write_script(dir.file("HLPVIEW"), "#!/bin/sh\nprintf 'reader %s\\n' \"$*\"\nread answer\n");
    dir.write("AMORTA.HLX", "help");
    SessionOptions o = amorta();
    o.path = dir.file("AMORTA");
    PtySession s(o);
    std::string start = s.output_until(AMORTA_READY);
    start += s.output_idle();
    s.type("\033OP");   // F1
    std::string handed = s.output_until("reader AMORTA.HLX");
    handed += s.output_idle();
    EXPECT_TRUE(has(handed, "reader AMORTA.HLX"));
    EXPECT_TRUE(shell_modes(s.modes()));
    EXPECT_EQ(count(handed, LEAVE_ALTERNATE), 1);
    EXPECT_EQ(count(handed, ENTER_ALTERNATE), 0);
    EXPECT_TRUE(has(handed, "\033[?1000l"));   // no mouse reports for the reader
    s.type("\r");
    std::string back = s.output_until(AMORTA_READY);
    back += s.output_idle();
    EXPECT_EQ(count(back, ENTER_ALTERNATE), 1);
    EXPECT_EQ(count(back, LEAVE_ALTERNATE), 0);
    EXPECT_FALSE(shell_modes(s.modes()));
    VtScreen vt(80, 25);
    vt.feed(start + handed);
    int drawn_before = vt.drawn_while_visible();
    vt.feed(back);
    EXPECT_TRUE(vt.on_alternate());
    EXPECT_TRUE(has(vt.text(), "Velmora Loan Calculator 2.1"));
    EXPECT_TRUE(has(vt.text(), "Loan Amount:"));
    EXPECT_EQ(vt.drawn_while_visible(), drawn_before);
    EXPECT_TRUE(vt.cursor_visible());
    s.type("\033");
    EXPECT_EQ(s.event(), "exited 0");
    std::string all = start + handed + back + s.output();
    EXPECT_EQ(count(all, PUSH_TITLE), count(all, POP_TITLE));
    EXPECT_TRUE(shell_modes(s.modes()));
}

// The start-up screen is drawn with the cursor hidden and the cursor shown
// at the end; leaving paints nothing onto the alternate screen.
TEST(Session, CalculatorDrawsWithTheCursorHiddenAndLeavesWithoutARepaint) {
    PtySession s(amorta());
    VtScreen vt(80, 25);
    std::string start = s.output_until(AMORTA_READY);
    start += s.output_idle();
    vt.feed(start);
    EXPECT_EQ(vt.drawn_while_visible(), 0);
    EXPECT_TRUE(vt.cursor_visible());
    s.type("\033");
    EXPECT_EQ(s.event(), "exited 0");
    std::string leaving = s.output();
    EXPECT_EQ(drawn_text(leaving), "");
    EXPECT_LT(leaving.size(), 100u) << leaving;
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
        bytes += s.output_idle();
        EXPECT_FALSE(shell_modes(s.modes()));
        if (!c.keys.empty()) s.type(c.keys);
        if (c.sig) s.signal(c.sig);
        EXPECT_EQ(s.event(), c.end);
        vt.feed(bytes + s.output());
        EXPECT_TRUE(shell_modes(s.modes()));
        EXPECT_FALSE(vt.on_alternate());
        EXPECT_TRUE(vt.cursor_visible());
        EXPECT_EQ(vt.line(), 2);
        EXPECT_EQ(vt.col(), 1);
        EXPECT_EQ(vt.row(1), "$ keytest");
    }
}

// The programs the job-control, stall and idle tests run: the calculator,
// and the key tester, which draws on every key.
struct Program {
    const char* name;
    SessionOptions options;
    std::string ready, quit;
};

std::vector<Program> programs() {
    SessionOptions k = keytest();
    SessionOptions w = keytest();
    w.path = WINDEMO_EXE;
    return {{"AMORTA", amorta(), AMORTA_READY, "\033"}, {"keytest", k, KEYTEST_READY, F10}, {"windemo", w, "Quit: Esc", "\033"}};
}

// Ctrl-Z once the program has drawn its screen: it stops, with every mode
// it changed given back, and what it sent on the way out is returned.
std::string stop_when_drawn(PtySession& s, const Program& p) {
    std::string before = s.output_until(p.ready);
    before += s.output_idle();
    s.type("\032");
    EXPECT_EQ(s.event(), "stopped " + std::to_string(SIGTSTP));
    const std::string leaving = s.output();
    EXPECT_EQ(private_modes_left(before + leaving), "");
    return leaving;
}

// kill %1: the shell sends SIGTERM, then SIGCONT so that a stopped job sees
// it. The job ends at once, sends nothing and leaves the shell's modes.
void kill_job(PtySession& s) {
    s.signal(SIGTERM);
    s.signal(SIGCONT);
    EXPECT_EQ(s.event(), "killed " + std::to_string(SIGTERM));
    EXPECT_EQ(s.output(), "");
    EXPECT_TRUE(shell_modes(s.modes()));
}

// Ctrl-Z, then kill %1: the shell sends SIGTERM, then SIGCONT so that a
// stopped job sees it. The job ends at once, without stopping again for
// the terminal.
TEST(Session, StoppedJobEndsOnKill) {
    for (const Program& p : programs()) {
        SCOPED_TRACE(p.name);
        PtySession s(p.options);
        EXPECT_TRUE(has(stop_when_drawn(s, p), LEAVE_ALTERNATE));
        EXPECT_TRUE(shell_modes(s.modes()));
        kill_job(s);
    }
}

// bg: the program cannot use the terminal from the background; it stops
// (SIGTTOU) without touching the terminal, and a kill still ends it.
TEST(Session, BackgroundJobWaitsStoppedAndEndsOnKill) {
    for (const Program& p : programs()) {
        SCOPED_TRACE(p.name);
        PtySession s(p.options);
        stop_when_drawn(s, p);
        s.bg();
        EXPECT_EQ(s.event(), "stopped " + std::to_string(SIGTTOU));
        EXPECT_EQ(s.output(), "");
        EXPECT_TRUE(shell_modes(s.modes()));
        kill_job(s);
    }
}

// Started with '&', or stopped with Ctrl-Z: fg gives the terminal back
// and the program takes it with a full repaint.
TEST(Session, ForegroundAgainTakesTheTerminalBack) {
    for (const Program& p : programs()) {
        for (bool started_in_background : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (started_in_background ? " started with &" : " stopped with Ctrl-Z"));
            SessionOptions o = p.options;
            o.background = started_in_background;
            PtySession s(o);
            if (started_in_background) {
                EXPECT_EQ(s.event(), "stopped " + std::to_string(SIGTTOU));
                // Nothing sent while the shell has the terminal.
                EXPECT_EQ(s.output(), "");
            } else {
                stop_when_drawn(s, p);
            }
            s.fg();
            std::string back = s.output_until(p.ready);
            EXPECT_EQ(count(back, ENTER_ALTERNATE), 1);
            back += s.output_idle();
            VtScreen vt(80, 25);
            vt.feed(back);
            EXPECT_TRUE(has(vt.text(), p.ready));
            EXPECT_FALSE(shell_modes(s.modes()));
            s.type(p.quit);
            EXPECT_EQ(s.event(), "exited 0");
            EXPECT_TRUE(shell_modes(s.modes()));
        }
    }
}

// A terminal that stops reading (a frozen link, a paused pane): SIGTERM
// still ends the program, idle or caught in the middle of drawing, and the
// modes are put back even though the restore bytes cannot go out.
TEST(Session, TerminationWhileTheTerminalStalls) {
    for (const Program& p : programs()) {
        for (bool drawing : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (drawing ? " drawing" : " idle"));
            PtySession s(p.options);
            s.output_until(p.ready);
            s.output_idle();
            s.stall();
            if (drawing) s.type_until_blocked();
            s.signal(SIGTERM);
            EXPECT_EQ(s.event(), "killed " + std::to_string(SIGTERM));
            EXPECT_TRUE(shell_modes(s.modes()));
        }
    }
}

// What the user types after the key that ends the program goes to the shell.
TEST(Session, TypeaheadAfterTheLastKeyIsTheShells) {
    const struct {
        const char* name;
        SessionOptions options;
        std::string ready, quit;
    } cases[] = {
        {"AMORTA Alt-X", amorta(), AMORTA_READY, ALT_X},
        {"keytest F10", keytest(), KEYTEST_READY, F10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtySession s(c.options);
        s.output_until(c.ready);
        s.output_idle();
        s.type(c.quit + "ls\r");
        EXPECT_EQ(s.event(), "exited 0");
        EXPECT_EQ(s.pending_input(), "ls\r");
    }
}

// Waiting for a key takes no wake-ups at all while nothing happens.
TEST(Session, IdleMeansNoWakeUps) {
    for (const Program& p : programs()) {
        SCOPED_TRACE(p.name);
        PtySession s(p.options);
        s.output_until(p.ready);
        s.output_idle();
        long before = s.wakeups();
        ASSERT_GE(before, 0) << "no wake-up count";
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_EQ(s.wakeups() - before, 0);
        s.type(p.quit);
        EXPECT_EQ(s.event(), "exited 0");
    }
}

// Clicks act only on the screen the user sees: not while the size notice
// hides it, not in the blank margin around it in a larger terminal.
TEST(Session, ClicksOnlyOnTheVisibleScreen) {
    // The calculator's "Exit: Esc" legend, at screen column 46, row 3.
    const int exit_col = 46, exit_row = 3;
    {
        SCOPED_TRACE("size notice");
        SessionOptions o = amorta();
        o.rows = 22;
        PtySession s(o);
        s.output_until("please make it larger.");
        s.output_idle();
        s.type(click(exit_col, exit_row));
        s.output_idle();
        EXPECT_EQ(s.event(0), "none");
        s.resize(80, 25);
        s.output_until(AMORTA_READY);
        s.output_idle();
        s.type(click(exit_col, exit_row));
        EXPECT_EQ(s.event(), "exited 0");
    }
    {
        SCOPED_TRACE("margin");
        // windemo's "Quit: Esc" legend sits on the screen's bottom row; a
        // click below it in a taller terminal is in the margin.
        SessionOptions o = keytest();
        o.path = WINDEMO_EXE;
        o.cols = 100;
        o.rows = 31;
        PtySession s(o);
        VtScreen vt(100, 31);
        std::string bytes = s.output_until("Quit: Esc");
        bytes += s.output_idle();
        vt.feed(bytes);
        int quit_row = 0, quit_col = 0;
        for (int r = 1; r <= 31 && !quit_row; ++r) {
            std::string row = vt.row(r);
            size_t at = row.find("Quit: Esc");
            if (at == std::string::npos) continue;
            quit_row = r;
            quit_col = 1;
            for (size_t k = 0; k < at; ++k) quit_col += (static_cast<unsigned char>(row[k]) & 0xC0) != 0x80;
        }
        ASSERT_GT(quit_row, 0);
        for (int r = quit_row + 1; r <= 31; ++r) s.type(click(quit_col + 2, r));
        s.output_idle();
        EXPECT_EQ(s.event(0), "none");
        s.type(click(quit_col + 2, quit_row));
        EXPECT_EQ(s.event(), "exited 0");
    }
}

// While the size notice hides the calculator, what is typed is dropped, not
// acted on unseen; Ctrl-Z still stops the program and Ctrl-C still ends it.
TEST(Session, TheSizeNoticeDropsKeys) {
    SessionOptions o = amorta();
    o.rows = 20;
    PtySession s(o);
    EXPECT_TRUE(has(s.output_until("please make it larger."), "please make it larger."));
    s.output_idle();
    s.type("10000.00\t\t\t12\t12.00\033OQ");   // a loan and F2
    ASSERT_TRUE(s.input_read()) << "the program never read its input";
    s.type("\032");
    EXPECT_EQ(s.event(), "stopped " + std::to_string(SIGTSTP));
    s.fg();
    s.resize(80, 25);
    VtScreen vt(80, 25);
    vt.feed(s.output_until(AMORTA_READY));
    vt.feed(s.output_idle());
    EXPECT_TRUE(has(vt.text(), "Loan Amount: ______________")) << vt.text();
    EXPECT_FALSE(has(vt.text(), "888.49"));
    EXPECT_FALSE(has(vt.text(), "DATA IN ERROR"));
    s.resize(80, 20);
    EXPECT_TRUE(has(s.output_until("please make it larger."), "please make it larger."));
    s.type("\003");
    EXPECT_EQ(s.event(), "exited 130");
    EXPECT_TRUE(has(s.output(), "User Break..."));
}

// Ctrl-Z and Ctrl-C make the terminal throw away what was typed and not
// read yet: a key the program was woken for may be gone by the time it
// reads. Each Ctrl-Z here follows a key at once, so some land in that gap;
// the program must come back drawn every time, and still end on Ctrl-C.
TEST(Session, KeysThrownAwayByTheTerminalNeverHoldTheProgram) {
    PtySession s(amorta());
    s.output_until(AMORTA_READY);
    s.output_idle();
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        s.type("\t");
        s.type("\032");
        ASSERT_EQ(s.event(), "stopped " + std::to_string(SIGTSTP));
        s.fg();
        VtScreen vt(80, 25);
        vt.feed(s.output_until(AMORTA_READY));
        vt.feed(s.output_idle());
        ASSERT_TRUE(has(vt.text(), "Loan Amount:")) << vt.text();
    }
    s.type("\t");
    s.type("\003");
    EXPECT_EQ(s.event(), "exited 130");
}

TEST(Session, KeytestNamesSpaceAndCodePageLetters) {
    PtySession s(keytest());
    VtScreen vt(80, 25);
    vt.feed(s.output_until(KEYTEST_READY));
    s.type(" ");
    s.type("\xc3\xa9");   // é, code page 437 0x82
    s.type("\xc3\x91");   // Ñ, 0xA5
    s.type("\xc3\xa0");   // à, 0x85: '`' with the eighth bit, no Alt key
    vt.feed(s.output_idle());
    std::string screen = vt.text();
    EXPECT_TRUE(has(screen, "key   32  Space"));
    // Letters with the eighth bit are Alt keys through the meta bit too.
    EXPECT_TRUE(has(screen, "key   130  'é'  (outside text fields Alt-I)")) << screen;
    EXPECT_TRUE(has(screen, "key   165  'Ñ'  (outside text fields Alt-Q)")) << screen;
    EXPECT_TRUE(has(screen, "key   133  'à'")) << screen;
    EXPECT_FALSE(has(screen, "'à'  (outside"));
    s.type(F10);
    EXPECT_EQ(s.event(), "exited 0");
}

// rxvt's Shift-F11 and Shift-F12 are the PC's extended keys 0x87 and 0x88.
TEST(Session, RxvtShiftF11AndShiftF12ReachTheProgram) {
    PtySession s(keytest({"TERM=rxvt", "LC_ALL=C.UTF-8"}));
    VtScreen vt(80, 25);
    vt.feed(s.output_until(KEYTEST_READY));
    s.type("\033[23$");
    s.type("\033[24$");
    vt.feed(s.output_idle());
    EXPECT_TRUE(has(vt.text(), "key   391  scan 135"));
    EXPECT_TRUE(has(vt.text(), "key   392  scan 136"));
    s.type(F10);
    EXPECT_EQ(s.event(), "exited 0");
}

}  // namespace
