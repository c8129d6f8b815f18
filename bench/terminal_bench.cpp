// The terminal backend on a pseudo-terminal: bytes sent for typical
// updates, each against the cells that changed; and the calculator's
// window moved a row, against what curses sends for the same move.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <signal.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "calculator_window.h"
#include "platform/terminal.h"
#include "pty_run.h"

namespace {

constexpr int CELLS = SCREEN_COLS * SCREEN_ROWS;

struct Pty {
    int master = -1, slave = -1;
    Backend* backend = nullptr;
};

Pty& pty() {
    static Pty p = [] {
        Pty t;
        winsize ws{SCREEN_ROWS, SCREEN_COLS, 0, 0};
        if (openpty(&t.master, &t.slave, nullptr, nullptr, &ws) != 0) std::abort();
        fcntl(t.master, F_SETFL, fcntl(t.master, F_GETFL) | O_NONBLOCK);
        std::setlocale(LC_CTYPE, "C.UTF-8");
        std::string why;
        if (terminal_open(t.slave, "xterm-256color", why) != 0) std::abort();
        t.backend = terminal_started();
        return t;
    }();
    return p;
}

// Everything the backend has written since the last call.
long take_bytes() {
    char buf[4096];
    long total = 0;
    for (;;) {
        ssize_t n = read(pty().master, buf, sizeof buf);
        if (n <= 0) return total;
        total += n;
    }
}

// A screen like the calculator's: a shaded backdrop, a framed window with
// labels and fields, a key legend.
void typical_screen(Cell* cells) {
    for (int i = 0; i < CELLS; ++i) cells[i] = {0xB2, 0x70};
    for (int r = 3; r <= 21; ++r)
        for (int c = 6; c <= 75; ++c) {
            Cell& cell = cells[(r - 1) * SCREEN_COLS + c - 1];
            bool edge = r == 3 || r == 21 || c == 6 || c == 75;
            cell = {static_cast<uint8_t>(edge ? 0xCD : ' '), static_cast<uint8_t>(edge ? 0x3F : 0x30)};
            if (!edge && c < 30 && r % 2 == 0) cell = {static_cast<uint8_t>('A' + c % 26), 0x3E};
            if (!edge && c >= 40 && c < 60 && r % 2 == 0) cell = {'0', 0x70};
        }
    for (int c = 1; c <= SCREEN_COLS; ++c) cells[24 * SCREEN_COLS + c - 1] = {static_cast<uint8_t>("F1 Help F2 Compute "[c % 19]), 0x70};
}

struct Screen {
    Cell cells[CELLS];
    int col = 41, row = 4;
    uint16_t shape = 0x0607;
    void present() { pty().backend->present(cells, col, row, shape); }
    void reset() {
        typical_screen(cells);
        output_invalidate();
        present();
        take_bytes();
    }
};

void report(benchmark::State& st, long bytes, long cells) {
    st.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    st.counters["changed_cells"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kAvgIterations);
    st.counters["bytes_per_cell"] = cells ? static_cast<double>(bytes) / static_cast<double>(cells) : 0;
}

// One cell of a field changes; the cursor stays where it is.
void one_changed_cell(benchmark::State& st) {
    Screen s;
    s.reset();
    long bytes = 0, cells = 0;
    for (auto _ : st) {
        Cell& cell = s.cells[9 * SCREEN_COLS + 44];
        cell.ch = cell.ch == '7' ? '8' : '7';
        s.present();
        bytes += take_bytes();
        ++cells;
    }
    report(st, bytes, cells);
}
BENCHMARK(one_changed_cell);

// Ten characters typed into a field: each changes a cell and moves the cursor.
void ten_characters_typed(benchmark::State& st) {
    Screen s;
    s.reset();
    long bytes = 0, cells = 0;
    for (auto _ : st) {
        st.PauseTiming();
        s.reset();
        st.ResumeTiming();
        s.row = 10;
        for (int i = 0; i < 10; ++i) {
            s.cells[9 * SCREEN_COLS + 40 + i] = {static_cast<uint8_t>('1' + i % 9), 0x70};
            s.col = 42 + i;
            s.present();
            bytes += take_bytes();
            ++cells;
        }
    }
    report(st, bytes, cells);
}
BENCHMARK(ten_characters_typed);

// Everything drawn again, as after a resume or a child program.
void full_repaint(benchmark::State& st) {
    Screen s;
    s.reset();
    long bytes = 0, cells = 0;
    for (auto _ : st) {
        output_invalidate();
        s.present();
        bytes += take_bytes();
        cells += CELLS;
    }
    report(st, bytes, cells);
}
BENCHMARK(full_repaint);

// The calculator's window at top (1-based) over the backdrop, the cursor in
// its first field, as the entry screen shows it.
void calculator_at(Screen& s, int top) {
    for (Cell& cell : s.cells) cell = {0xB1, 0x70};
    for (int r = 0; r < WINDOW_ROWS; ++r)
        for (int c = 0; c < WINDOW_COLS; ++c) {
            const bool top_edge = r == 0, bottom_edge = r == WINDOW_ROWS - 1, side = c == 0 || c == WINDOW_COLS - 1;
            uint8_t ch = 0;
            if (top_edge || bottom_edge) ch = side ? (top_edge ? (c ? 0xBB : 0xC9) : (c ? 0xBC : 0xC8)) : 0xCD;
            else if (side) ch = 0xBA;
            else ch = WINDOW_TEXT[r - 1][c - 1] == '-' ? 0xC4 : static_cast<uint8_t>(WINDOW_TEXT[r - 1][c - 1]);
            s.cells[(top + r - 1) * SCREEN_COLS + WINDOW_LEFT - 1 + c] = {ch, 0x1F};
        }
    s.col = WINDOW_LEFT + 31;
    s.row = top + 6;
}

// The cells a step changes: the window one row down from the top.
long cells_a_step() {
    Screen a, b;
    calculator_at(a, 1);
    calculator_at(b, 2);
    long n = 0;
    for (int i = 0; i < CELLS; ++i) n += a.cells[i].ch != b.cells[i].ch || a.cells[i].attr != b.cells[i].attr;
    return n;
}

// The window moved a row down and back up, step by step (the calculator's
// Alt-M with the arrow keys).
void window_moved_a_row(benchmark::State& st) {
    Screen s;
    calculator_at(s, 1);
    output_invalidate();
    s.present();
    take_bytes();
    long bytes = 0, steps = 0;
    int top = 1;
    for (auto _ : st) {
        top = top == 1 ? 2 : 1;
        calculator_at(s, top);
        s.present();
        bytes += take_bytes();
        ++steps;
    }
    report(st, bytes, steps * cells_a_step());
}
BENCHMARK(window_moved_a_row);

// The same in minimal_curses, on a pseudo-terminal of its own: the bytes
// it writes for each arrow key, a step down and one back up each time.
void window_moved_a_row_curses(benchmark::State& st) {
    char* argv[] = {const_cast<char*>(MINIMAL_CURSES), nullptr};
    int master = -1;
    const pid_t pid = start_on_pty(argv, master);
    if (pid < 0 || read_until_quiet(master, 300) <= 0) {
        st.SkipWithError("minimal_curses did not draw its screen");
        return;
    }
    long bytes = 0, steps = 0;
    for (auto _ : st) {
        for (const char* key : {"\033OB", "\033OA"}) {
            if (write(master, key, std::strlen(key)) != static_cast<ssize_t>(std::strlen(key))) break;
            const long sent = read_until_quiet(master, 100);
            if (sent < 0) break;
            bytes += sent;
            ++steps;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(master);
    if (steps == 0) return;
    const double per_step = static_cast<double>(bytes) / static_cast<double>(steps);
    st.counters["bytes"] = per_step;
    st.counters["changed_cells"] = static_cast<double>(cells_a_step());
    st.counters["bytes_per_cell"] = per_step / static_cast<double>(cells_a_step());
}
BENCHMARK(window_moved_a_row_curses)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    pty();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (Backend* b = terminal_started()) b->shutdown();
    return 0;
}
