#include "platform/row_moves.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr int MOST_ROWS = SCREEN_ROWS;

const Cell* row_of(const Cell* cells, int row) { return cells + (row - 1) * SCREEN_COLS; }

static_assert(sizeof(Cell) == 2, "a row compares as bytes");

bool same_row(const Cell* a, const Cell* b) { return std::memcmp(a, b, SCREEN_COLS * sizeof(Cell)) == 0; }

// What sending the cells of next that differ from shown costs; all of them
// when shown is null.
int row_cost(const Cell* next, const Cell* shown, CellCost cell_cost) {
    int n = 0;
    for (int c = 0; c < SCREEN_COLS; ++c)
        if (!shown || next[c].ch != shown[c].ch || next[c].attr != shown[c].attr) n += cell_cost(next[c]);
    return n;
}

}  // namespace

RowMove best_row_move(const Cell* shown, const Cell* next, int n, CellCost cell_cost, MoveCost move_cost) {
    if (n > MOST_ROWS) n = MOST_ROWS;
    // moved[r][s]: next row r is shown row s; sent[r]: the cost of row r
    // without a move, whole[r] drawn whole; before[r] and whole_before[r]
    // the same for the rows above it.
    bool moved[MOST_ROWS + 1][MOST_ROWS + 1] = {};
    int sent[MOST_ROWS + 1] = {}, before[MOST_ROWS + 2] = {}, whole_before[MOST_ROWS + 2] = {};
    // Only what can pay for a scroll is worked out: at least two changed
    // rows (not a progress bar's step or a typed key), and a changed row
    // that some other shown row holds; the costs only then.
    bool differs[MOST_ROWS + 1] = {};
    int changed = 0;
    for (int r = 1; r <= n; ++r)
        if ((differs[r] = !same_row(row_of(next, r), row_of(shown, r)))) ++changed;
    if (changed < 2) return RowMove{};
    bool any_moved = false;
    for (int r = 1; r <= n; ++r)
        for (int s = 1; s <= n; ++s) {
            moved[r][s] = s != r && same_row(row_of(next, r), row_of(shown, s));
            any_moved = any_moved || (moved[r][s] && differs[r]);
        }
    if (!any_moved) return RowMove{};
    for (int r = 1; r <= n; ++r) {
        sent[r] = row_cost(row_of(next, r), row_of(shown, r), cell_cost);
        before[r + 1] = before[r] + sent[r];
        whole_before[r + 1] = whole_before[r] + row_cost(row_of(next, r), nullptr, cell_cost);
    }
    auto sum = [&](int from, int to) { return before[to + 1] - before[from]; };
    auto whole = [&](int from, int to) { return whole_before[to + 1] - whole_before[from]; };
    RowMove best;
    int best_saved = 0;
    // The most saved, then the fewest rows scrolled.
    auto consider = [&](int first, int last, int by, int saved) {
        saved -= move_cost(RowMove{first, last, by});
        if (saved > best_saved || (saved == best_saved && saved > 0 && last - first < best.last - best.first)) {
            best_saved = saved;
            best = {first, last, by};
        }
    };
    for (int d = 1; d < n; ++d) {
        // Down by d: a run a..b of rows that show what rows d above them
        // show now; the region from top - d (the rows drawn whole, above
        // top) to the last changed row of the run, or to its end.
        for (int a = d + 1; a <= n; ++a) {
            if (!moved[a][a - d]) continue;
            int b = a;
            while (b < n && moved[b + 1][b + 1 - d]) ++b;
            for (int top = a; top <= b; ++top) {
                int bottom = b;
                while (bottom > top && sent[bottom] == 0) --bottom;
                for (int last : {bottom, b}) consider(top - d, last, d, sum(top - d, last) - whole(top - d, top - 1));
            }
            a = b;
        }
        // Up by d: a run a..b of rows that show what rows d below them show
        // now; the region from the first changed row of the run, or from
        // its start, to the rows drawn whole, below bottom.
        for (int a = 1; a + d <= n; ++a) {
            if (!moved[a][a + d]) continue;
            int b = a;
            while (b + 1 + d <= n && moved[b + 1][b + 1 + d]) ++b;
            for (int bottom = b; bottom >= a; --bottom) {
                int top = a;
                while (top < bottom && sent[top] == 0) ++top;
                for (int first : {top, a}) consider(first, bottom + d, -d, sum(first, bottom + d) - whole(bottom + 1, bottom + d));
            }
            a = b;
        }
    }
    return best;
}

void apply_row_move(Cell* shown, int n, const RowMove& m) {
    if (m.by == 0 || m.first < 1 || m.last > n || m.first >= m.last) return;
    const size_t row_bytes = SCREEN_COLS * sizeof(Cell);
    Cell* top = shown + (m.first - 1) * SCREEN_COLS;
    const int span = m.last - m.first + 1, by = m.by > 0 ? m.by : -m.by;
    if (by >= span) return;
    if (m.by > 0) std::memmove(top + by * SCREEN_COLS, top, (span - by) * row_bytes);
    else std::memmove(top, top + by * SCREEN_COLS, (span - by) * row_bytes);
}
