#include "helpview/page.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "textwin/input.h"
#include "textwin/colour_scheme.h"
#include "textwin/video.h"

namespace {

constexpr int LETTERS = 26;
const char EMPTY_LABEL[] = "";

// The clrtab entry an escape letter picks, or -1 for a byte that is no
// letter (such an escape is shown as text).
int escape_colour(uint8_t letter) {
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    if (letter >= 'a' && letter <= 'z') return LETTERS + letter - 'a';
    return -1;
}

bool starts_link(uint8_t letter) { return letter == 'y' || letter == 'z'; }

// The walk through the text while a page is built.
struct Walk {
    Page* page;
    int pos;
    bool link_starts = false;
    int collecting = -1;   // the link shown on this row, whose label is being collected
};

void start_link(Walk& w, int col, int row) {
    w.link_starts = false;
    PageLinks& l = *w.page->links;
    if (w.page->plain || l.bar.count >= MAX_LINKS || w.pos >= w.page->topic->end) return;
    int k = l.bar.count++;
    l.cols[k] = static_cast<uint8_t>(col);
    l.rows[k] = static_cast<uint8_t>(row);
    l.cells[k] = 0;
    if (l.used < l.size) {
        l.labels[k] = l.buffer + l.used;
        l.buffer[l.used++] = '\0';
    } else {
        l.labels[k] = EMPTY_LABEL;
    }
    uint8_t lead = link_target(*w.page->text, *w.page->topic, k + 1).c[0];
    if (l.bar.current == 0 && lead >= 'A' && lead <= 'Z') l.bar.current = static_cast<uint8_t>(k + 1);
    w.collecting = k;
}

// Adds a shown character to the label being collected, while it fits.
void collect(Walk& w, uint8_t ch) {
    PageLinks& l = *w.page->links;
    if (w.collecting < 0) return;
    ++l.cells[w.collecting];
    if (l.labels[w.collecting] == EMPTY_LABEL || l.used >= l.size) return;
    l.buffer[l.used - 1] = static_cast<char>(ch);
    l.buffer[l.used++] = '\0';
}

// Takes one escape at the walk's position, if there is one.
void take_escape(Walk& w) {
    const HelpText& t = *w.page->text;
    int p = w.pos;
    if (p + 1 >= w.page->topic->end || t.bytes[p] != w.page->marker || t.bytes[p + 1] == w.page->marker) return;
    uint8_t letter = t.bytes[p + 1];
    int colour = escape_colour(letter);
    if (colour < 0) return;
    w.page->colour = colour;
    w.collecting = -1;
    if (starts_link(letter)) {
        w.page->colour = CLR_HELP_ALT;
        w.link_starts = true;
    }
    w.pos += 2;
}

Cell next_cell(Walk& w, int col, int row) {
    take_escape(w);
    if (w.link_starts) start_link(w, col, row);
    const HelpText& t = *w.page->text;
    uint8_t ch = ' ';
    if (w.pos < w.page->topic->end && !is_control(t.bytes[w.pos])) {
        ch = t.bytes[w.pos++];
        collect(w, ch);
    }
    return {ch, clrtab[w.page->colour]};
}

void clear_links(PageLinks& l) {
    l.bar.count = 0;
    l.bar.current = 0;
    l.used = 0;
    std::memset(l.buffer, 0, l.size);
}

// One row of cells into the current area, cut at its edges.
void put_row(const Cell* cells, int width, int row) {
    int cols = std::min(width, vidstate.right - vidstate.left + 1);
    if (cols <= 0 || row > vidstate.bottom - vidstate.top + 1) return;
    int y = vidstate.top + row - 1;
    con_puttext(vidstate.left, y, vidstate.left + cols - 1, y, cells);
}

}  // namespace

void links_init(PageLinks* links, char* buffer, int size) {
    for (int k = 0; k < MAX_LINKS; ++k) {
        links->keys[k] = static_cast<int16_t>(LINK_KEY_BASE + k + 1);
        links->labels[k] = EMPTY_LABEL;
    }
    links->buffer = buffer;
    links->size = size;
    links->bar = {0, 0, 0, links->keys, links->cols, links->rows, links->labels, nullptr};
    clear_links(*links);
}

int draw_page(Page* page, int first) {
    clear_links(*page->links);
    const HelpText& t = *page->text;
    int end = page->topic->end;
    int width = std::min(page->width, ROW_CELLS);
    Cell cells[ROW_CELLS];
    Walk w{page, first};
    for (int row = 1; row <= page->height; ++row) {
        w.pos = skip_leading(t, w.pos, end);
        for (int col = 1; col <= width; ++col) cells[col - 1] = next_cell(w, col, row);
        put_row(cells, width, row);
        w.collecting = -1;
        w.pos = next_line(t, w.pos, end);
    }
    return w.pos;
}

namespace {

bool in_link(const PageLinks& l, int col, int row) {
    for (int k = 0; k < l.bar.count; ++k)
        if (l.rows[k] == row && col >= l.cols[k] && col < l.cols[k] + l.cells[k]) return true;
    return false;
}

// The screen's cell at column col, row row of the page in the current
// area; null outside the page or the area.
const Cell* page_cell(const Page& page, int col, int row) {
    const int width = std::min(page.width, vidstate.right - vidstate.left + 1);
    const int height = std::min(page.height, vidstate.bottom - vidstate.top + 1);
    if (col < 1 || col > width || row < 1 || row > height) return nullptr;
    return &screen_cell(vidstate.left + col - 1, vidstate.top + row - 1);
}

// One cell of a shadow, drawn only where the page shows a blank that
// belongs to no link.
void shadow_cell(const Page& page, int col, int row, uint8_t ch) {
    const Cell* cell = page_cell(page, col, row);
    if (!cell || cell->ch != ' ' || in_link(*page.links, col, row)) return;
    vidputc(ch, col, row, static_cast<uint8_t>((cell->attr & 0xF0) | (clrtab[CLR_BUTTON_SHADOW] & 0x0F)));
}

}  // namespace

void draw_link_shadows(const Page& page) {
    MouseHide hide;
    const PageLinks& l = *page.links;
    for (int k = 0; k < l.bar.count; ++k) {
        if (l.cells[k] == 0) continue;
        const int x = l.cols[k], y = l.rows[k], after = x + l.cells[k];
        shadow_cell(page, after, y, 0xDC);                                  // lower half block
        for (int c = x + 1; c <= after; ++c) shadow_cell(page, c, y + 1, 0xDF);  // upper half block
    }
}

int page_holding(const Page& page, int first, int pos, int* row) {
    const HelpText& t = *page.text;
    const int end = page.topic->end;
    *row = 0;
    if (page.height < 1) return first;
    for (int at = first, n = 1; at < end; ++n) {
        if (n > page.height) {   // the next page starts here
            first = at;
            n = 1;
        }
        const int next = next_line(t, skip_leading(t, at, end), end);
        if (pos >= at && pos < next) {
            *row = n;
            break;
        }
        at = next;
    }
    return first;
}

int shown_line(const Page& page, const Topic& topic, int pos, uint8_t* out) {
    Page layout = page;
    layout.topic = &topic;
    layout.plain = true;   // no links recorded
    Walk w{&layout, skip_leading(*page.text, pos, topic.end)};
    const int width = std::min(page.width, ROW_CELLS);
    for (int col = 1; col <= width; ++col) out[col - 1] = next_cell(w, col, 1).ch;
    return width;
}

void highlight_cells(const Page& page, int col, int row, int n) {
    const uint8_t attr = found_word_colour();
    MouseHide hide;
    for (int c = col; c < col + n; ++c)
        if (const Cell* cell = page_cell(page, c, row)) vidputc(cell->ch, c, row, attr);
}

