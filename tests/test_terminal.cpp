// The terminal backend on a pseudo-terminal: what it sends and what it
// makes of what the terminal sends back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <csignal>
#include <string>

#include "platform/terminal.h"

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
        ASSERT_TRUE(terminal_open(slave, "xterm-256color"));
        backend = terminal_started();
        ASSERT_NE(backend, nullptr);
        for (Cell& c : cells) c = {0xB2, 0x70};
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
            if (poll(&p, 1, 5000) <= 0) return got + "<timed out>";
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

    int next_key() {
        if (!kb_ready()) return 0;
        uint16_t word = kb_bios_read();
        return (word & 0xFF) ? (word & 0xFF) : 256 + (word >> 8);
    }
};

bool has(const std::string& bytes, const std::string& part) { return bytes.find(part) != std::string::npos; }

TEST_F(Terminal, StartsOnTheAlternateScreenWithMouseReporting) {
    std::string start = sent();
    EXPECT_TRUE(has(start, "\033[?1049h"));
    EXPECT_TRUE(has(start, "\033[?1006h"));
    EXPECT_TRUE(has(start, "\033[?1002h"));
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
    EXPECT_TRUE(has(first, "\033[30;47m"));        // black on white
    cells[9 * SCREEN_COLS + 44] = {'7', 0x70};
    present();
    std::string one = sent();
    EXPECT_EQ(one, "\033[10;45H7\033[4;41H");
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
    backend->pump(1000);
    int x = -1, y = -1;
    EXPECT_EQ(mouse_release(0, &x, &y), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(Terminal, SizeNoticeUntilLargeEnough) {
    present();
    sent();
    resize(80, 24);
    std::string notice = sent();
    EXPECT_TRUE(has(notice, "This program needs a terminal of 80 x 25."));
    EXPECT_TRUE(has(notice, "This one is 80 x 24: please make it larger."));
    cells[0] = {'A', 0x07};
    present();
    EXPECT_FALSE(has(sent(), "A"));
    resize(80, 25);
    std::string back = sent();
    EXPECT_TRUE(has(back, "\033[H\033[2J"));
    EXPECT_TRUE(has(back, "A"));
}

TEST_F(Terminal, KeysFromTheTerminal) {
    type("\033[A\033[1;5Dx\177");
    backend->pump(1000);
    EXPECT_EQ(next_key(), 328);
    EXPECT_EQ(next_key(), 371);
    EXPECT_EQ(next_key(), 'x');
    EXPECT_EQ(next_key(), 8);
    type("\033");
    backend->pump(1000);
    EXPECT_EQ(next_key(), 27);
    EXPECT_EQ(next_key(), 0);
}

TEST_F(Terminal, MonochromeWithNoColor) {
    backend->shutdown();
    sent();
    setenv("NO_COLOR", "1", 1);
    bool opened = terminal_open(slave, "xterm-256color");
    unsetenv("NO_COLOR");
    ASSERT_TRUE(opened);
    backend = terminal_started();
    EXPECT_FALSE(backend->colour);
    sent();
    present();
    std::string mono = sent();
    EXPECT_TRUE(has(mono, "\033[7m"));       // 70h: reverse video
    EXPECT_FALSE(has(mono, "\033[30;47m"));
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

}  // namespace
