// The terminal backend on a pseudo-terminal: what it sends and what it
// makes of what the terminal sends back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <csignal>
#include <iterator>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal.h"
#include "platform/terminfo.h"
#include "support/pty_program.h"
#include "support/terminal_bytes.h"
#include "support/vt_screen.h"
#include "support/wait_limit.h"

namespace {

constexpr int CELLS = SCREEN_COLS * SCREEN_ROWS;
const std::string SYNC = "<sync>";

class Terminal : public ::testing::Test {
protected:
    int master = -1, slave = -1;
    termios before{};
    Backend* backend = nullptr;
    Cell cells[CELLS];

    void SetUp() override {
        winsize ws{SCREEN_ROWS, SCREEN_COLS, 0, 0};
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
        tcgetattr(slave, &before);
        std::setlocale(LC_CTYPE, "C.UTF-8");
        // The colours come from the description alone.
        unsetenv("COLORTERM");
        unsetenv("XTERM_VERSION");
        std::string why;
        ASSERT_EQ(terminal_open(slave, "xterm-256color", why), 0) << why;
        backend = terminal_started();
        ASSERT_NE(backend, nullptr);
        for (Cell& c : cells) c = {0xB2, 0x70};
    }

    // Ends the terminal started and starts one of type term; the bytes it
    // sent at its start.
    std::string reopen(const char* term) {
        if (terminal_started()) backend->shutdown();
        sent();
        std::string why;
        const bool opened = terminal_open(slave, term, why) == 0;
        backend = terminal_started();
        EXPECT_TRUE(opened) << term << ": " << why;
        return opened ? sent() : "";
    }

    void TearDown() override {
        if (terminal_started()) backend->shutdown();
        close(slave);
        close(master);
    }

    // Everything sent since the last call: the bytes up to a marker written
    // after them.
    std::string sent() {
        if (write(slave, SYNC.data(), SYNC.size()) != static_cast<ssize_t>(SYNC.size())) return "";
        std::string got;
        char buf[4096];
        while (got.size() < SYNC.size() || got.compare(got.size() - SYNC.size(), SYNC.size(), SYNC) != 0) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, WAIT_MS) <= 0) return got + "<timed out>";
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) return got + "<closed>";
            got.append(buf, static_cast<size_t>(n));
        }
        return got.substr(0, got.size() - SYNC.size());
    }

    void present(int col = 41, int row = 4, uint16_t shape = 0x0607) {
        backend->present(cells, col, row, shape);
    }

    void type(const std::string& bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    void resize(int cols, int rows) {
        winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
        ioctl(master, TIOCSWINSZ, &ws);
        raise(SIGWINCH);
        backend->pump(0);
    }

    // Everything typed so far read and decoded (one key or report a look).
    void take_input() {
        backend->pump(WAIT_MS);
        while (backend->pump(0)) {
        }
    }

    int next_key() {
        if (!kb_ready()) return 0;
        uint16_t word = kb_bios_read();
        return (word & 0xFF) ? (word & 0xFF) : 256 + (word >> 8);
    }
};

TEST_F(Terminal, StartsOnTheAlternateScreenWithMouseReporting) {
    std::string start = sent();
    EXPECT_TRUE(has(start, "\033[?1049h"));
    EXPECT_TRUE(has(start, "\033[?1000h"));
    EXPECT_TRUE(has(start, "\033[?1006h"));
    // Buttons only: no report of the pointer's motion.
    EXPECT_FALSE(has(start, "\033[?1002h"));
    EXPECT_FALSE(has(start, "\033[?1003h"));
    EXPECT_TRUE(backend->colour);
    EXPECT_TRUE(backend->mouse);
    termios now{};
    tcgetattr(slave, &now);
    EXPECT_FALSE(now.c_lflag & ICANON);
    EXPECT_FALSE(now.c_lflag & ECHO);
    EXPECT_TRUE(now.c_lflag & ISIG);
}

TEST_F(Terminal, SendsOnlyTheCellThatChanged) {
    present();
    std::string first = sent();
    EXPECT_TRUE(has(first, "\xe2\x96\x93"));       // the shade, as Unicode
    EXPECT_TRUE(has(first, "\033[38;5;16;48;5;248m"));   // black on light grey
    cells[9 * SCREEN_COLS + 44] = {'7', 0x70};
    present();
    std::string one = sent();
    // The cursor is hidden while the frame moves it to the cell and back.
    EXPECT_EQ(one, "\033[?25l\033[10;45H7\033[4;41H\033[?25h");
    EXPECT_LT(one.size(), 40u);
    present();
    EXPECT_EQ(sent(), "");
}

TEST_F(Terminal, RepeatsOnlyPlainCharacters) {
    present();
    sent();
    for (int c = 0; c < 30; ++c) cells[2 * SCREEN_COLS + c] = {'-', 0x70};
    for (int c = 0; c < 30; ++c) cells[5 * SCREEN_COLS + c] = {0xC4, 0x70};
    present();
    std::string rows = sent();
    EXPECT_TRUE(has(rows, "-\033[29b"));
    // A repeated box-drawing character is sent in full: tmux drops the
    // repeat of a multi-byte character.
    std::string line;
    for (int c = 0; c < 30; ++c) line += "\xe2\x94\x80";
    EXPECT_TRUE(has(rows, line));
}

TEST_F(Terminal, CursorShapeAndVisibility) {
    present();
    sent();
    present(41, 4, 0x0007);
    EXPECT_EQ(sent(), "\033[1 q");
    present(41, 4, 0x2007);
    EXPECT_EQ(sent(), "\033[?25l");
    present(41, 4, 0x0607);
    EXPECT_EQ(sent(), "\033[?25h\033[3 q");
}

TEST_F(Terminal, CentredInALargerTerminal) {
    present();
    sent();
    resize(100, 30);
    std::string repaint = sent();
    EXPECT_TRUE(has(repaint, "\033[H\033[2J"));
    EXPECT_TRUE(has(repaint, "\033[3;11H"));
    type("\033[<0;11;3M\033[<0;11;3m");
    take_input();
    int x = -1, y = -1;
    EXPECT_EQ(mouse_release(0, &x, &y), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(Terminal, SizeNoticeUntilLargeEnough) {
    present();
    sent();
    resize(80, 22);
    std::string notice = sent();
    EXPECT_TRUE(has(notice, "This program needs a terminal of 80 x 23."));
    EXPECT_TRUE(has(notice, "This one is 80 x 22: please make it larger."));
    cells[0] = {'A', 0x07};
    present();
    EXPECT_FALSE(has(sent(), "A"));
    resize(80, 25);
    std::string back = sent();
    EXPECT_TRUE(has(back, "\033[H\033[2J"));
    EXPECT_TRUE(has(back, "A"));
}

// Keys typed while the size notice hides the screen are dropped: the user
// cannot see what they would do.
TEST_F(Terminal, KeysDroppedWhileTheSizeNoticeIsUp) {
    present();
    sent();
    resize(80, 20);
    present();
    sent();
    type("1000\033OQ\033[A");
    take_input();
    EXPECT_EQ(next_key(), 0);
    resize(80, 24);
    present();
    type("7");
    take_input();
    EXPECT_EQ(next_key(), '7');
    EXPECT_EQ(next_key(), 0);
}

// On 24 rows the terminal shows every row of the screen but one: the
// bottom one while it holds only the backdrop; with a prompt there and the
// lines of a page above, the empty row between.
TEST_F(Terminal, TwentyFourRowsShowAllButOne) {
    auto put_text = [this](int row, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) cells[(row - 1) * SCREEN_COLS + i] = {uint8_t(text[i]), 0x07};
    };
    for (int row = 1; row <= 24; ++row) put_text(row, "line " + std::to_string(row));
    resize(80, 24);
    present(1, 25);
    VtScreen vt(80, 24);
    vt.feed(sent());
    for (int row = 1; row <= 24; ++row) EXPECT_TRUE(vt.row(row).starts_with("line " + std::to_string(row))) << row;
    // A report's page: 23 lines, row 24 empty, the prompt on row 25.
    for (int c = 0; c < SCREEN_COLS; ++c) cells[23 * SCREEN_COLS + c] = {' ', 0x07};
    put_text(25, "Hit <Enter> to Continue...");
    present(28, 25);
    vt.feed(sent());
    for (int row = 1; row <= 23; ++row) EXPECT_TRUE(vt.row(row).starts_with("line " + std::to_string(row))) << row;
    EXPECT_TRUE(vt.row(24).starts_with("Hit <Enter> to Continue..."));
    EXPECT_EQ(vt.line(), 24);   // the cursor after the prompt, on the row that shows it
    EXPECT_EQ(vt.col(), 28);
    EXPECT_EQ(screen_rows_shown(), 24);
    resize(80, 25);
    EXPECT_EQ(screen_rows_shown(), 25);
}

// On 23 rows (a tmux pane under its status line in a terminal of 24) all
// but two: the two bottom ones below a screen of 23 lines; with a prompt
// on the bottom row and a report's page of 22 lines above, the two empty
// rows between. Fewer rows show the size notice and count as 23.
TEST_F(Terminal, TwentyThreeRowsShowAllButTwo) {
    auto put_text = [this](int row, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) cells[(row - 1) * SCREEN_COLS + i] = {uint8_t(text[i]), 0x07};
    };
    for (int row = 1; row <= 23; ++row) put_text(row, "line " + std::to_string(row));
    resize(80, 23);
    present(3, 23);
    VtScreen vt(80, 23);
    vt.feed(sent());
    for (int row = 1; row <= 23; ++row) EXPECT_TRUE(vt.row(row).starts_with("line " + std::to_string(row))) << row;
    EXPECT_EQ(vt.line(), 23);
    EXPECT_EQ(vt.col(), 3);
    for (int c = 0; c < SCREEN_COLS; ++c) cells[22 * SCREEN_COLS + c] = {' ', 0x07};
    put_text(25, "Hit <Enter> to Continue...");
    present(28, 25);
    vt.feed(sent());
    for (int row = 1; row <= 22; ++row) EXPECT_TRUE(vt.row(row).starts_with("line " + std::to_string(row))) << row;
    EXPECT_TRUE(vt.row(23).starts_with("Hit <Enter> to Continue..."));
    EXPECT_EQ(vt.line(), 23);
    EXPECT_EQ(vt.col(), 28);
    EXPECT_EQ(screen_rows_shown(), 23);
    resize(80, 22);
    EXPECT_EQ(screen_rows_shown(), 23);
    EXPECT_TRUE(has(sent(), "This program needs a terminal of 80 x 23."));
}

// A window of 35 columns over the backdrop, its rows from top, no two rows
// alike in any column; rows of 25 counted from the top of the screen.
void draw_window(Cell* cells, int top, int lines) {
    for (int i = 0; i < CELLS; ++i) cells[i] = {0xB2, 0x70};
    for (int k = 0; k < lines; ++k)
        for (int c = 0; c < 35; ++c)
            cells[(top + k - 1) * SCREEN_COLS + 22 + c] = {uint8_t(c == 0 || c == 34 ? 0xBA : 'A' + (k * 3 + c) % 26), 0x1F};
}

// The text a screen row shows, as the terminal model reads it back.
std::string row_text(const Cell* cells, int row) {
    std::string text;
    for (int c = 0; c < SCREEN_COLS; ++c) text += cp437_utf8(cells[(row - 1) * SCREEN_COLS + c].ch);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A window moved up or down: the terminal, scrolled where its description
// has the means (a scroll region, or lines deleted and inserted) and the
// rest drawn, shows the screen exactly, its scroll region given back whole
// and the cursor where it belongs; fewer bytes go than the cells that
// changed, each of which would take one at least; nothing goes into the
// history of a terminal without an alternate screen.
TEST_F(Terminal, RowsThatMoveAreScrolled) {
    struct Case {
        const char* term;
        int cols, rows;
        int from, to, lines;   // the window's top row before and after, its height
        bool scrolls;          // the description has the means, and a scroll sends less
    } cases[] = {
        {"xterm-256color", 80, 25, 2, 3, 23, true},      // the calculator one row down
        {"xterm-256color", 80, 25, 3, 2, 23, true},      // and back up
        {"xterm-256color", 80, 25, 1, 3, 23, true},      // two rows at once
        {"xterm-256color", 80, 25, 5, 1, 20, true},      // four rows up to the top
        {"xterm-256color", 100, 30, 3, 5, 21, true},     // centred in a larger terminal
        {"xterm-256color", 80, 24, 1, 2, 23, true},      // on 24 rows
        {"xterm-256color", 80, 23, 2, 4, 20, true},      // on 23 rows
        {"tmux-256color", 80, 25, 2, 3, 23, true},
        {"tmux-256color", 80, 25, 3, 1, 23, true},
        {"screen", 80, 25, 5, 8, 17, true},
        {"screen", 80, 24, 1, 2, 20, true},
        {"linux", 80, 25, 6, 2, 19, true},
        {"vt220", 80, 25, 2, 3, 23, true},
        // No scroll region: lines deleted and inserted, below the screen too.
        {"ansi", 80, 25, 2, 3, 23, true},
        {"ansi", 80, 25, 7, 4, 19, true},
        // Five rows of the backdrop to draw cost more than the short window.
        {"ansi", 80, 25, 9, 4, 12, false},
        {"ansi", 100, 30, 3, 1, 20, true},
        // A scroll region but no line deletion, and no alternate screen:
        // down through the region, up too but not from the top row.
        {"vt100", 80, 25, 3, 5, 18, true},
        {"vt100", 80, 25, 8, 6, 12, true},
        {"vt100", 80, 25, 3, 1, 18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.term << " " << c.cols << "x" << c.rows << ", rows " << c.from << " to "
                                        << c.to);
        VtScreen vt(c.cols, c.rows);
        vt.feed(reopen(c.term));
        resize(c.cols, c.rows);
        draw_window(cells, c.from, c.lines);
        present(24, c.from + 1);
        vt.feed(sent());
        Cell before[CELLS];
        std::copy(std::begin(cells), std::end(cells), before);
        draw_window(cells, c.to, c.lines);
        // Drawn anew, each cell that changed takes the bytes of its character.
        int changed = 0;
        for (int i = 0; i < CELLS; ++i)
            if (cells[i].ch != before[i].ch || cells[i].attr != before[i].attr)
                changed += static_cast<int>(cp437_utf8(cells[i].ch).size());
        present(24, c.to + 1);
        const std::string moved = sent();
        vt.feed(moved);
        // The screen centred; on fewer than 25 rows the rows left out are
        // the backdrop's below the window.
        const int shown = std::min(c.rows, SCREEN_ROWS), top = (c.rows - shown) / 2 + 1;
        const std::string margin((c.cols - SCREEN_COLS) / 2, ' ');
        for (int r = 1; r <= c.rows; ++r) {
            const int screen_row = r - top + 1;
            const std::string want = screen_row < 1 || screen_row > shown ? "" : margin + row_text(cells, screen_row);
            ASSERT_EQ(vt.row(r), want) << "terminal row " << r << ":\n" << vt.text();
        }
        EXPECT_EQ(vt.line(), top + c.to);
        EXPECT_EQ(vt.col(), static_cast<int>(margin.size()) + 24);
        EXPECT_EQ(vt.region_top(), 1);
        EXPECT_EQ(vt.region_bottom(), c.rows);
        EXPECT_EQ(vt.scrolled(), 0);
        if (c.scrolls) {
            EXPECT_GE(vt.lines_scrolled(), std::abs(c.to - c.from));
            EXPECT_LT(static_cast<int>(moved.size()), changed);
        } else {
            EXPECT_EQ(vt.lines_scrolled(), 0);
        }
    }
}

// A scroll region left set (a frame cut short by a signal) does not outlast
// the program: leaving sets the whole screen as the region again, on each
// terminal whose description sets one.
TEST_F(Terminal, LeavingGivesTheWholeScreenBackAsTheScrollRegion) {
    for (const char* term : {"xterm-256color", "tmux-256color", "screen", "vt100", "linux", "ansi"}) {
        SCOPED_TRACE(term);
        VtScreen vt(80, 25);
        vt.feed(reopen(term));
        present();
        vt.feed(sent());
        vt.feed("\033[5;12r");
        ASSERT_EQ(vt.region_bottom(), 12);
        backend->shutdown();
        const std::string leave = sent();
        vt.feed(leave);
        if (std::string(term) == "ansi") {
            EXPECT_FALSE(has(leave, "\033[r"));   // it has no scroll region to set
            continue;
        }
        EXPECT_EQ(vt.region_top(), 1);
        EXPECT_EQ(vt.region_bottom(), 25);
    }
}

TEST_F(Terminal, KeysFromTheTerminal) {
    type("\033[A\033[1;5Dx\177");
    backend->pump(WAIT_MS);
    EXPECT_EQ(next_key(), 328);
    EXPECT_EQ(next_key(), 371);
    EXPECT_EQ(next_key(), 'x');
    EXPECT_EQ(next_key(), 8);
    // A lone ESC is the Esc key once the escape delay is over: not at the
    // first look, but when the program waits.
    type("\033");
    backend->pump(WAIT_MS);
    EXPECT_EQ(next_key(), 0);
    backend->pump(WAIT_MS);
    EXPECT_EQ(next_key(), 27);
    EXPECT_EQ(next_key(), 0);
}

TEST_F(Terminal, MonochromeWithNoColor) {
    backend->shutdown();
    sent();
    setenv("NO_COLOR", "1", 1);
    std::string why;
    const bool opened = terminal_open(slave, "xterm-256color", why) == 0;
    unsetenv("NO_COLOR");
    ASSERT_TRUE(opened) << why;
    backend = terminal_started();
    EXPECT_FALSE(backend->colour);
    sent();
    present();
    std::string mono = sent();
    EXPECT_TRUE(has(mono, "\033[7m"));       // 70h: reverse video
    EXPECT_FALSE(has(mono, "\033[38;5;16;48;5;248m"));
}

// What each attribute is sent as, on the terminal's own description: with
// xterm's (8 colours) the focused button's bright white on light grey,
// 1.26:1 in xterm's colours, goes out as blue on white; with 256 colours
// bright white with the blink bit stays on the normal red (7.44:1 against
// 2.98:1 on the bright one).
TEST_F(Terminal, PensChosenForTheTerminalsColours) {
    reopen("xterm");
    for (Cell& c : cells) c = {'A', 0x7F};
    present();
    const std::string eight = sent();
    EXPECT_TRUE(has(eight, "\033[34;47m")) << eight.substr(0, 80);
    EXPECT_FALSE(has(eight, "\033[1;37;47m"));

    reopen("xterm-256color");
    for (Cell& c : cells) c = {'A', 0xCF};
    present();
    const std::string palette = sent();
    EXPECT_TRUE(has(palette, "\033[38;5;231;48;5;124m")) << palette.substr(0, 80);
    EXPECT_FALSE(has(palette, "48;5;203"));
}

TEST_F(Terminal, ShutdownRestoresTheTerminal) {
    present();
    sent();
    backend->shutdown();
    std::string leave = sent();
    EXPECT_TRUE(has(leave, "\033[?1006l"));
    EXPECT_TRUE(has(leave, "\033[?1000l"));
    EXPECT_TRUE(has(leave, "\033[?25h"));
    EXPECT_TRUE(has(leave, "\033[?1049l"));
    EXPECT_LT(leave.find("\033[?1000l"), leave.find("\033[?1049l"));
    termios now{};
    tcgetattr(slave, &now);
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(terminal_started(), nullptr);
}

// Every terminal type, each of the ways a program ends: the bytes hold no
// padding text, the alternate screen (where there is one) is entered once
// and left, the program's last screen is not painted onto an alternate
// screen about to be left, and the shell's prompt starts in column 1 of a
// line that shows nothing of the program's.
TEST_F(Terminal, EveryTerminalLeavesTheShellALineOfItsOwn) {
    ASSERT_FALSE(noalt_terminfo().empty());
    enum Ending { cleared, top_line_kept, full_screen_kept };
    for (const TerminalType& t : TERMINAL_TYPES) {
        for (Ending ending : {cleared, top_line_kept, full_screen_kept}) {
            SCOPED_TRACE(std::string(t.term) + " ending " + std::to_string(ending));
            setenv("TERMINFO", noalt_terminfo().c_str(), 1);
            std::string bytes = reopen(t.term);
            unsetenv("TERMINFO");
            ASSERT_NE(backend, nullptr);
            VtScreen vt(SCREEN_COLS, SCREEN_ROWS);
            vt.feed("$ ls\r\nnotes\r\n$ AMORTA\r\n");   // the shell's screen before
            for (Cell& c : cells) c = {0xB2, 0x70};
            present();
            cells[5 * SCREEN_COLS + 9] = {0xC9, 0x1F};
            present();
            bytes += sent();
            // The last screen, not shown before the end.
            Cell last = ending == full_screen_kept ? Cell{0xB1, 0x17} : Cell{' ', 0x07};
            for (Cell& c : cells) c = last;
            if (ending == top_line_kept)
                for (int i = 0; i < 13; ++i) cells[i] = {static_cast<uint8_t>("User Break..."[i]), 0x07};
            backend->shutdown();
            std::string leaving = sent();
            bytes += leaving;
            vt.feed(bytes);

            EXPECT_FALSE(has(bytes, "$<"));
            EXPECT_FALSE(has(bytes, std::string(1, '\0')));
            EXPECT_EQ(vt.alternate_entries(), t.alternate ? 1 : 0);
            EXPECT_FALSE(vt.on_alternate());
            EXPECT_EQ(vt.col(), 1);
            EXPECT_EQ(vt.row(vt.line()), "");
            if (t.alternate) {
                EXPECT_EQ(drawn_text(leaving), "");
                EXPECT_EQ(vt.line(), 4);
                EXPECT_EQ(vt.row(3), "$ AMORTA");
            } else if (ending == cleared) {
                EXPECT_EQ(drawn_text(leaving), "");
                EXPECT_EQ(vt.line(), 1);
                EXPECT_EQ(vt.text(), std::string(SCREEN_ROWS, '\n'));
            } else if (ending == top_line_kept) {
                EXPECT_EQ(vt.line(), 2);
                EXPECT_EQ(vt.row(1), "User Break...");
            } else {
                EXPECT_EQ(vt.line(), SCREEN_ROWS);
                EXPECT_EQ(vt.scrolled(), 1);
                EXPECT_TRUE(has(vt.row(SCREEN_ROWS - 1), "\xe2\x96\x92\xe2\x96\x92"));
            }
        }
    }
}

TEST_F(Terminal, PaddingSpecificationsAreTakenOut) {
    const struct {
        const char* cap;
        const char* sent;
    } cases[] = {
        {"\033[H\033[J$<50>", "\033[H\033[J"},
        {"\033(B$<4>", "\033(B"},
        {"\033[?5h$<200/>\033[?5l", "\033[?5h\033[?5l"},
        {"\033[K$<3*>", "\033[K"},
        {"\033[m$<2.5*/>x", "\033[mx"},
        {"cost $<5 or $<> or $x>", "cost $<5 or $<> or $x>"},   // no specification: kept
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(strip_padding(c.cap), c.sent) << c.cap;
}

TEST_F(Terminal, AlternateScreenEnteredOnceAroundAChildProgram) {
    std::string start = reopen("xterm-256color");
    EXPECT_EQ(count(start, "\033[?1049h"), 1);
    present();
    sent();
    terminal_leave();
    std::string leave = sent();
    terminal_enter();
    std::string back = sent();
    EXPECT_EQ(count(leave, "\033[?1049l"), 1);
    EXPECT_EQ(count(back, "\033[?1049h"), 1);
    EXPECT_EQ(count(leave + back, "\033[22;0;0t"), count(leave + back, "\033[23;0;0t"));  // xterm's title stack
    EXPECT_TRUE(has(back, "\xe2\x96\x93"));   // repainted
}

// What the user typed after the key that ends the program is the shell's:
// nothing reads or flushes it on the way out.
TEST_F(Terminal, TypeaheadIsLeftForTheShell) {
    present();
    sent();
    type("qls\r");
    EXPECT_EQ(next_key(), 'q');
    backend->shutdown();
    sent();
    int flags = fcntl(slave, F_GETFL);
    fcntl(slave, F_SETFL, flags | O_NONBLOCK);
    char buf[64];
    ssize_t n = read(slave, buf, sizeof buf);
    fcntl(slave, F_SETFL, flags);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "ls\r");
}

TEST_F(Terminal, MouseOnlyOnTheScreenTheUserSees) {
    struct Case {
        const char* what;
        int cols, rows;
        std::string reports;
        int releases;      // left-button releases the driver counts
        int x, y;          // where the driver has the pointer
        bool prompt = false;  // text on the top and bottom rows: row 24 (and 23) left out
    } cases[] = {
        {"click on the screen", 100, 30, "\033[<0;12;4M\033[<0;12;4m", 1, 8, 8},
        {"click in the margin", 100, 30, "\033[<0;5;2M\033[<0;5;2m", 0, 320, 96},
        {"motion in the margin", 100, 30, "\033[<35;95;29M", 0, 320, 96},
        {"press on the screen, let go in the margin", 100, 30, "\033[<0;11;3M\033[<0;5;3m", 1, 0, 0},
        {"click on the size notice", 80, 22, "\033[<0;40;12M\033[<0;40;12m", 0, 320, 96},
        // On 24 rows with the bottom one left out, and with the one above it.
        {"click on 24 rows", 80, 24, "\033[<0;12;24M\033[<0;12;24m", 1, 88, 184},
        {"click on 24 rows below the row left out", 80, 24, "\033[<0;12;24M\033[<0;12;24m", 1, 88, 192, true},
        // On 23 rows rows 24 and 25 left out; with text on the top and
        // bottom rows, the two empty rows above the bottom one.
        {"click on 23 rows", 80, 23, "\033[<0;12;23M\033[<0;12;23m", 1, 88, 176},
        {"click on 23 rows below the rows left out", 80, 23, "\033[<0;12;23M\033[<0;12;23m", 1, 88, 192, true},
        {"click on 23 rows above the rows left out", 80, 23, "\033[<0;12;22M\033[<0;12;22m", 1, 88, 168, true},
    };
    present();
    sent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mouse_reset();
        resize(c.cols, c.rows);
        cells[0] = {c.prompt ? uint8_t('H') : uint8_t(0xB2), 0x70};
        cells[CELLS - 1] = {c.prompt ? uint8_t('?') : uint8_t(0xB2), 0x70};
        present();
        sent();
        type(c.reports);
        take_input();
        int x = -1, y = -1;
        EXPECT_EQ(mouse_release(0, &x, &y), c.releases);
        EXPECT_EQ(mouse_status(&x, &y), 0);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// Every private mode the program changes comes back as the terminal had it:
// at the end, around a child program, on each terminal type. xterm is asked
// for ESC-prefixed Alt keys; the cursor's blinking is never switched. Alt
// keys arrive on every one.
TEST_F(Terminal, PrivateModesGivenBackExactly) {
    const struct {
        const char* term;
        bool meta_escape, style_blinks;
    } terms[] = {
        {"xterm", true, true}, {"xterm-256color", true, true}, {"rxvt", false, false},
        {"screen", false, false}, {"linux", false, false}, {"vt220", false, false},
    };
    for (const auto& t : terms) {
        SCOPED_TRACE(t.term);
        std::string start = reopen(t.term);
        ASSERT_NE(backend, nullptr);
        EXPECT_EQ(has(start, "\033[?1036h"), t.meta_escape);
        // Alt-X and Alt-M as each sends them: ESC-prefixed, or through the
        // meta bit (bytes that start no UTF-8 character).
        type("\033x\033m\xed\xf8");
        take_input();
        for (int code : {301, 306, 306, 301}) EXPECT_EQ(next_key(), code);
        present(41, 4, 0x0607);
        present(41, 4, 0x0007);
        std::string running = sent();
        terminal_leave();
        std::string child = sent();
        EXPECT_EQ(private_modes_left(start + running + child, t.style_blinks), "") << "around a child";
        terminal_enter();
        present(41, 4, 0x2007);
        std::string back = sent();
        EXPECT_EQ(has(back, "\033[?1036h"), t.meta_escape);
        backend->shutdown();
        std::string all = start + running + child + back + sent();
        EXPECT_EQ(private_modes_left(all, t.style_blinks), "") << "at the end";
        EXPECT_FALSE(has(all, "\033[?12l") || has(all, "\033[?12h") || has(all, "\033[?12;")) << "cursor blinking switched";
    }
}

TEST_F(Terminal, RxvtShiftF11AndShiftF12) {
    reopen("rxvt");
    type("\033[23$\033[24$");
    backend->pump(WAIT_MS);
    EXPECT_EQ(next_key(), 256 + 0x87);
    EXPECT_EQ(next_key(), 256 + 0x88);
}

TEST_F(Terminal, CursorHiddenWhileAFrameMovesIt) {
    present();
    sent();
    for (int r = 5; r <= 10; ++r)
        for (int c = 20; c <= 40; ++c) cells[(r - 1) * SCREEN_COLS + c - 1] = {0xC4, 0x1F};
    present(41, 4);
    std::string box = sent();
    EXPECT_EQ(box.rfind("\033[?25l", 0), 0u);
    EXPECT_EQ(count(box, "\033[?25h"), 1);
    EXPECT_TRUE(box.ends_with("\033[6A\033[?25h"));   // back up to row 4, column 41, then shown
    // Typing at the cursor moves it no further than the character does.
    cells[3 * SCREEN_COLS + 40] = {'7', 0x70};
    present(42, 4);
    EXPECT_EQ(sent(), "\033[38;5;16;48;5;248m7");
}

}  // namespace
