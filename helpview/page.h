// One page of a help topic: its rows built cell by cell from the text, with
// colour escapes and links, written into the current window, and its links
// as a button bar.
#pragma once
#include <cstdint>

#include "helpview/help_text.h"
#include "textwin/forms.h"
#include "textwin/word_search.h"

inline constexpr int MAX_LINKS = 20;
inline constexpr int LINK_KEY_BASE = 900;   // link k stands for key 900 + k

struct PageLinks {
    int16_t keys[MAX_LINKS];
    uint8_t cols[MAX_LINKS];
    uint8_t rows[MAX_LINKS];
    const char* labels[MAX_LINKS];
    uint8_t cells[MAX_LINKS];   // cells each link shows on its row, label cut or not
    ButtonBar bar;
    char* buffer;        // the labels, one after another, each ended by a zero
    int size;
    int used;
};

// Makes the bar empty and points it at its tables and the label buffer.
void links_init(PageLinks* links, char* buffer, int size);

struct Page {
    const HelpText* text;
    const Topic* topic;
    bool plain;          // no links
    uint8_t marker;
    int width, height;
    int colour;          // clrtab entry of the current colour; carries over
    PageLinks* links;
};

// Draws the page whose first line is at first into the current window and
// rebuilds the links; returns the position after its last row. A link's
// label is what it shows on its own row: a link that runs on to the next
// line goes on there in its colour, but is drawn and chosen on its first
// row only.
int draw_page(Page* page, int first);

// Without drawing: the first line of the page that shows the line at pos,
// paging on from the page at first as draw_page's return leads, and in row
// the row (1-based) it shows on there; row 0 when no page from first on
// shows it (pos before first or past the topic).
int page_holding(const Page& page, int first, int pos, int* row);

// The characters the row of the line at pos of topic shows, as draw_page
// lays it out (escapes taken, blanks where nothing shows): the number of
// cells, at most ROW_CELLS, put into out.
inline constexpr int ROW_CELLS = 255;   // the viewer record's width is a byte
int shown_line(const Page& page, const Topic& topic, int pos, uint8_t* out);

// Shows n cells of row from col in the colour of a found word, cut at the
// page's edge.
void highlight_cells(const Page& page, int col, int row, int n);

// The half-block shadows of style s: to the right of each link and along
// the row below it, on blank cells only, so that no text is covered.
void draw_link_shadows(const Page& page);

