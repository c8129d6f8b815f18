// The terminal backend's output: the 80 x 25 cells, centred in the
// terminal (on 23 or 24 rows all but those screen_view.h leaves out), or a
// notice of the size needed while the terminal is too small.
// Only cells that changed since the last present are sent, with the
// shortest cursor motion and pen change; rows that moved up or down as a
// whole are moved by the terminal's own scrolling where its description
// has the means. curses is not used for output, as it sends more (it
// resets the pen after every update). The cursor is hidden while a frame
// moves it about.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/cell_bytes.h"
#include "platform/colour_depth.h"
#include "platform/key_decode.h"
#include "platform/row_moves.h"
#include "platform/screen_view.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/terminal_escapes.h"
#include "platform/terminal_layout.h"
#include "platform/terminal_modes.h"
#include "platform/terminfo.h"

namespace {

constexpr int CELLS = SCREEN_COLS * SCREEN_ROWS;
constexpr uint16_t CURSOR_HIDDEN = 0x2000;
constexpr int MAX_REWRITE = 3;   // unchanged cells rewritten rather than skipped
// The bytes of a scroll and the cursor's moves about it; setting a scroll
// region and setting it back costs the second more, lines inserted after
// those deleted the third.
constexpr int SCROLL_COST = 12, REGION_COST = 18, LINES_COST = 8;

struct Output {
    Cell view[CELLS];             // the rows to show, one after another
    Cell shown[CELLS];            // what the terminal shows of them
    bool blank[SCREEN_ROWS] = {}; // rows a scroll left blank: shown is not on them
    ScreenRows hidden = 0;        // the screen rows left out
    bool valid = false;           // shown is on the terminal
    bool notice_shown = false;
    bool cleared = false;         // the terminal was cleared at the way out
    TermLayout layout{};
    int term_cols = 0, term_rows = 0;
    Pen pen;
    bool pen_known = false;
    bool acs_on = false;
    int col = 0, row = 0;         // the terminal's cursor, 0 unknown
    bool moved = false;           // the frame being drawn moved the cursor
    int visible = -1;             // cursor shown: 1, hidden: 0, unknown: -1
    int style = -1;               // DECSCUSR shape sent, -1 unknown
    std::string buf;
};

Output out;

struct Caps {
    std::string clear, civis, cnorm, smacs, rmacs;
    char acs[128] = {};           // line-drawing letter to the terminal's byte
    bool rep = false;             // CSI n b repeats the last character
    // Scrolling: a scroll region with lines scrolled up (ind, indn) or down
    // (ri, rin) at its edge, or lines deleted and inserted (dl, il).
    bool region = false, up = false, down = false, lines = false;
};

Caps caps;

void read_caps() {
    caps = Caps{};
    caps.clear = clear_sequence();
    caps.civis = terminfo_sequence("civis");
    caps.cnorm = without_cursor_blink(terminfo_sequence("cnorm"));
    if (caps.cnorm.empty()) caps.cnorm = "\033[?25h";
    caps.smacs = terminfo_sequence("smacs");
    caps.rmacs = terminfo_sequence("rmacs");
    std::string acsc = terminfo_string("acsc");
    if (!caps.smacs.empty() && !caps.rmacs.empty())
        for (size_t i = 0; i + 1 < acsc.size(); i += 2)
            if (static_cast<unsigned char>(acsc[i]) < 128)
                caps.acs[static_cast<unsigned char>(acsc[i])] = acsc[i + 1];
    caps.rep = terminfo_find("rep") != nullptr;
    auto has = [](const char* name) { return terminfo_find(name) != nullptr; };
    caps.region = has("csr");
    caps.up = has("ind") || has("indn");
    caps.down = has("ri") || has("rin");
    caps.lines = (has("dl") || has("dl1")) && (has("il") || has("il1"));
}

int colours() { return terminal_state().colours; }

// The pen and bytes of every attribute and character on this terminal.
CellBytes looks;

const Pen& pen_of(Cell cell) { return looks.pen[cell.attr]; }
const Glyph& glyph(Cell cell) { return cell_glyph(looks, cell.ch, cell.attr); }

void set_pen(const Pen& pen) {
    if (out.pen_known && out.pen == pen) return;
    append_pen_change(out.buf, out.pen, out.pen_known, pen);
    out.pen = pen;
    out.pen_known = true;
}

void set_acs(bool on) {
    if (out.acs_on == on) return;
    out.buf += on ? caps.smacs : caps.rmacs;
    out.acs_on = on;
}

void move_to(int col, int row) {
    if (col == out.col && row == out.row) return;
    const size_t before = out.buf.size();
    append_cursor_move(out.buf, out.col, out.row, col, row);
    out.moved = out.moved || out.buf.size() != before;
    out.col = col;
    out.row = row;
}

// Writes a glyph at the cursor; with wrap off the cursor stays in the last column.
void put(const Glyph& g, const Pen& pen) {
    set_pen(pen);
    set_acs(g.acs);
    out.buf.append(g.bytes, g.size);
    if (out.col > 0 && out.col < out.term_cols) ++out.col;
    else out.col = 0;
}

bool same(Cell a, Cell b) { return a.ch == b.ch && a.attr == b.attr; }

// Cell i of the view shows cell on the terminal already.
bool showing(int i, Cell cell) { return out.valid && !out.blank[i / SCREEN_COLS] && same(out.shown[i], cell); }

bool blank_char(uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

// A cell the user sees: a character, or a blank in a colour, reversed or underlined.
bool shows_something(Cell cell) {
    if (colours() != 0) return !blank_char(cell.ch) || shown_background(cell.attr, colours()) != 0;
    TermStyle mono = mono_style(cell.attr);
    return !mono.hidden && (!blank_char(cell.ch) || mono.reverse || mono.underline);
}

// How many cells from i on, in the same row, equal cells[i] and need sending.
int run_length(const Cell* cells, int i) {
    int n = 1;
    while ((i + n) % SCREEN_COLS != 0 && same(cells[i + n], cells[i]) && !showing(i + n, cells[i]))
        ++n;
    return n;
}

// Cells left unchanged between the cursor and cell i of its row are cheaper
// rewritten than skipped when there are few of them and the pen stays.
bool rewrite_gap(int i, int term_col) {
    int gap = term_col - out.col;
    bool same_row = out.col >= out.layout.col && out.row == out.layout.row + i / SCREEN_COLS;
    if (!same_row || gap <= 0 || gap > MAX_REWRITE) return false;
    for (int k = i - gap; k < i; ++k) {
        const Glyph& g = glyph(out.shown[k]);
        if (!(pen_of(out.shown[k]) == out.pen) || g.size != 1 || g.acs != out.acs_on) return false;
    }
    for (int k = i - gap; k < i; ++k) put(glyph(out.shown[k]), out.pen);
    return true;
}

void send_cell(const Cell* cells, int i) {
    int col = out.layout.col + i % SCREEN_COLS, row = out.layout.row + i / SCREEN_COLS;
    if (!rewrite_gap(i, col)) move_to(col, row);
    put(glyph(cells[i]), pen_of(cells[i]));
}

// Cells from i on that repeat cells[i]: sent as one repeat when shorter.
// Only plain ASCII is repeated: tmux, among others, announces the repeat
// but drops it after a multi-byte character.
int send_repeats(const Cell* cells, int i) {
    if (!caps.rep || !glyph(cells[i]).repeatable) return 0;
    const int n = run_length(cells, i) - 1;
    if (n <= 0) return 0;
    const int digits = n < 10 ? 1 : n < 100 ? 2 : 3;   // in CSI n b, a row's run at most
    if (3 + digits >= n) return 0;
    out.buf += "\033[";
    out.buf += std::to_string(n);
    out.buf += 'b';
    out.col += n;
    if (out.col > out.term_cols) out.col = 0;
    for (int k = 1; k <= n; ++k) out.shown[i + k] = cells[i + k];
    return n;
}

int view_cells() { return out.layout.rows_shown * SCREEN_COLS; }

// True when any cell was sent. Rows that did not change are passed over whole.
bool send_cells(const Cell* cells) {
    bool sent = false;
    for (int start = 0; start < view_cells(); start += SCREEN_COLS) {
        if (out.valid && !out.blank[start / SCREEN_COLS] &&
            std::memcmp(out.shown + start, cells + start, SCREEN_COLS * sizeof(Cell)) == 0)
            continue;
        for (int i = start; i < start + SCREEN_COLS; ++i) {
            if (showing(i, cells[i])) continue;
            send_cell(cells, i);
            out.shown[i] = cells[i];
            i += send_repeats(cells, i);
            sent = true;
        }
    }
    out.valid = true;
    std::fill(std::begin(out.blank), std::end(out.blank), false);
    return sent;
}

// count lines by the capability for a single line sent count times, or by
// the one that takes the count when that is shorter or the only one.
std::string lines_of(const char* counted, const char* single, int count) {
    const std::string one = terminfo_sequence(single), with_count = terminfo_with(counted, count);
    std::string s;
    for (int k = 0; k < count && !one.empty(); ++k) s += one;
    return !with_count.empty() && (s.empty() || with_count.size() < s.size()) ? with_count : s;
}

// How the terminal's rows first to last (terminal rows) scroll by rows:
// in the whole terminal or in a scroll region set for it, by lines deleted
// and inserted, or not at all (its description has no way to). On the main
// screen a region at the top is not scrolled up: the terminal would keep
// the rows that leave it in its history (xterm does), among the user's own
// lines.
enum class Scroll { none, whole, region, lines };

Scroll scroll_way(int first, int last, int by) {
    const bool into_history = by < 0 && first == 1 && !terminal_state().alternate;
    if (caps.region && (by < 0 ? caps.up : caps.down) && !into_history)
        return first == 1 && last == out.term_rows ? Scroll::whole : Scroll::region;
    return caps.lines ? Scroll::lines : Scroll::none;
}

// The terminal's rows of a move of the view's rows.
RowMove on_terminal(const RowMove& m) { return {out.layout.row - 1 + m.first, out.layout.row - 1 + m.last, m.by}; }

int scroll_cost(const RowMove& view_move) {
    const RowMove m = on_terminal(view_move);
    switch (scroll_way(m.first, m.last, m.by)) {
    case Scroll::whole: return SCROLL_COST;
    case Scroll::region: return SCROLL_COST + REGION_COST;
    case Scroll::lines: return SCROLL_COST + (m.last < out.term_rows ? LINES_COST : 0);
    case Scroll::none: break;
    }
    return NO_MOVE;
}

// The terminal's rows first to last scrolled as the move says.
void send_scroll(int first, int last, int by) {
    const int count = by > 0 ? by : -by;
    const Scroll way = scroll_way(first, last, by);
    if (way == Scroll::whole || way == Scroll::region) {
        // The whole terminal is the region already; else the cursor is
        // anywhere once the region is set, and once it is set back. At the
        // region's edge the cursor stays in column 1 as the lines scroll
        // (a line feed with the carriage return the terminal adds or not).
        const bool whole = way == Scroll::whole;
        if (!whole) {
            out.buf += terminfo_with("csr", first - 1, last - 1);
            out.col = out.row = 0;
        }
        move_to(1, by < 0 ? last : first);
        out.buf += by < 0 ? lines_of("indn", "ind", count) : lines_of("rin", "ri", count);
        out.moved = true;
        if (whole) return;
        out.buf += terminfo_with("csr", 0, out.term_rows - 1);
    } else if (way == Scroll::lines) {
        // Lines deleted at one end of the rows and inserted at the other:
        // the rows below them go up and come back down.
        const int remove_at = by < 0 ? first : last - count + 1, insert_at = by < 0 ? last - count + 1 : first;
        const bool below = last < out.term_rows;
        if (by < 0 || below) {
            move_to(1, remove_at);
            out.buf += lines_of("dl", "dl1", count);
            out.col = out.row = 0;
        }
        if (by > 0 || below) {
            move_to(1, insert_at);
            out.buf += lines_of("il", "il1", count);
        }
    } else {
        return;
    }
    out.col = out.row = 0;
    out.moved = true;
}

// Rows of the view that moved up or down as a whole since the terminal
// last showed them are scrolled there; the rows that come up blank are
// drawn whole.
void scroll_moved_rows(const Cell* cells) {
    if (!out.valid) return;
    const int n = out.layout.rows_shown;
    const RowMove move = best_row_move(
        out.shown, cells, n, [](Cell c) { return static_cast<int>(glyph(c).size); }, scroll_cost);
    if (move.by == 0) return;
    const RowMove m = on_terminal(move);
    send_scroll(m.first, m.last, m.by);
    apply_row_move(out.shown, n, move);
    const int count = move.by > 0 ? move.by : -move.by;
    const int blank_from = move.by > 0 ? move.first : move.last - count + 1;
    for (int row = blank_from; row < blank_from + count; ++row) out.blank[row - 1] = true;
}

void clear_terminal() {
    set_acs(false);
    set_pen(Pen{});
    out.buf += caps.clear;
    out.col = out.row = 1;
    out.moved = true;
}

void set_visible(bool visible) {
    if (out.visible == (visible ? 1 : 0)) return;
    out.buf += visible ? caps.cnorm : caps.civis;
    out.visible = visible ? 1 : 0;
    if (terminal_state().console_cursor) out.style = -1;  // its cnorm resets the shape
}

// DECSCUSR, or on the Linux console its own shapes (2 underline, 6 block).
void set_style(int style) {
    const TerminalState& t = terminal_state();
    if (out.style == style) return;
    if (t.cursor_styles) out.buf += "\033[" + std::to_string(style) + " q";
    else if (t.console_cursor) out.buf += "\033[?" + std::to_string(style == 0 ? 0 : style == 1 ? 6 : 2) + "c";
    out.style = style;
}

// Where the frame drew cells and moved the cursor to do it, the cursor is
// hidden from the start of the frame; the end of the frame shows it again.
void hide_while_drawn() {
    if (out.visible == 0 || caps.civis.empty()) return;
    out.buf.insert(0, caps.civis);
    out.visible = 0;
    if (terminal_state().console_cursor) out.style = -1;
}

void flush() {
    if (!out.buf.empty()) terminal_write(out.buf);
    out.buf.clear();
}

// The rows the terminal shows; mouse reports follow the rows left out.
void build_view(const Cell* cells) {
    const ScreenRows hidden = hidden_rows(cells, SCREEN_ROWS - out.layout.rows_shown);
    for (int view_row = 1; view_row <= out.layout.rows_shown; ++view_row)
        std::memcpy(out.view + (view_row - 1) * SCREEN_COLS, cells + (screen_row_of(view_row, hidden) - 1) * SCREEN_COLS,
                    SCREEN_COLS * sizeof(Cell));
    if (hidden == out.hidden) return;
    out.hidden = hidden;
    decode_set_screen(out.layout.col, out.layout.row, true, hidden);
}

void draw_notice() {
    clear_terminal();
    for (const NoticeLine& line : out.layout.notice) {
        move_to(line.col, line.row);
        out.buf += line.text;
        out.col = 0;
    }
    set_visible(false);
    out.notice_shown = true;
    out.valid = false;
}

}  // namespace

void output_init() {
    TerminalState& t = terminal_state();
    t.colours = colour_depth(terminal_colour_clues(t.term.c_str()));
    read_caps();
    cell_bytes_init(looks, t.colours, t.utf8, caps.acs);
    out.buf.reserve(16384);
    out.style = -1;
    output_invalidate();
}

void output_invalidate() {
    out.term_cols = terminal_state().cols;
    out.term_rows = terminal_state().rows;
    out.layout = terminal_layout(out.term_cols, out.term_rows);
    out.hidden = 0;
    decode_set_screen(out.layout.col, out.layout.row, out.layout.fits, out.hidden);
    out.valid = false;
    out.notice_shown = false;
    out.cleared = false;
    out.pen_known = false;
    out.acs_on = true;   // not known: the next glyph sets it
    out.col = out.row = 0;
    out.visible = -1;
    out.style = -1;
}

void output_present(const Cell* cells, int cursor_col, int cursor_row, uint16_t shape) {
    TerminalState& t = terminal_state();
    t.cells = cells;
    t.cursor_col = cursor_col;
    t.cursor_row = cursor_row;
    t.cursor_shape = shape;
    if (!signals_entered()) return;
    out.cleared = false;
    if (!out.layout.fits) {
        if (!out.notice_shown) draw_notice();
        flush();
        return;
    }
    out.moved = false;
    if (!out.valid) clear_terminal();
    build_view(cells);
    scroll_moved_rows(out.view);
    bool drew = send_cells(out.view);
    const int cursor_view_row = cursor_row >= 1 && cursor_row <= SCREEN_ROWS ? view_row_of(cursor_row, out.hidden) : 0;
    bool visible = !(shape & CURSOR_HIDDEN) && cursor_col >= 1 && cursor_col <= SCREEN_COLS && cursor_view_row >= 1;
    if (visible) move_to(out.layout.col - 1 + cursor_col, out.layout.row - 1 + cursor_view_row);
    if (drew && out.moved) hide_while_drawn();
    set_visible(visible);
    if (visible) set_style(cursor_style(shape));
    flush();
}

bool output_finish() {
    const TerminalState& t = terminal_state();
    // An alternate screen is cleared as it is left, whatever it shows.
    if (!t.cells || !signals_entered() || t.alternate) return false;
    bool text = false;
    for (int i = 0; i < CELLS && !text; ++i) text = !blank_char(t.cells[i].ch);
    if (text) {
        output_present(t.cells, t.cursor_col, t.cursor_row, t.cursor_shape);
        return out.layout.fits;
    }
    clear_terminal();
    flush();
    out.valid = false;
    out.notice_shown = false;
    out.cleared = true;
    return false;
}

int output_last_row() {
    if (out.cleared) return 0;
    if (out.notice_shown) return out.layout.notice.empty() ? 0 : out.layout.notice.back().row;
    if (!out.valid) return -1;
    for (int i = view_cells() - 1; i >= 0; --i)
        if (shows_something(out.shown[i])) return out.layout.row + i / SCREEN_COLS;
    return 0;
}
