#include "calc/screen/chart_screen.h"

#include <cstring>
#include <string>

#include "calc/print/print_path.h"
#include "calc/shared/help_places.h"
#include "chart/chart_data.h"
#include "textwin/colour_scheme.h"
#include "textwin/help_place.h"
#include "textwin/input.h"
#include "textwin/numtext.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

// Colours of the 16 by role, on black: every series and text bright
// enough to read, and each series in a shade of its own as well.
uint8_t colour_of(CellRole role) {
    switch (role) {
    case CellRole::title: return 0x0F;
    case CellRole::axis: return 0x07;
    case CellRole::label: return 0x0F;
    case CellRole::series1: return 0x0B;
    case CellRole::series2: return 0x0E;
    case CellRole::band: return 0x0A;
    case CellRole::marker: return 0x0C;
    default: return 0x07;
    }
}

// On a monochrome adapter: normal text, the title and markers bright.
uint8_t mono_of(CellRole role) {
    return role == CellRole::title || role == CellRole::marker ? 0x0F : 0x07;
}

struct ChartWindow {
    CellChart cells;
    int status_row;  // inner row of the status line
    int width;

    void draw() const {
        draw_chart_cells(cells);
        status(CHART_KEYS);
    }
    void status(const std::string& text) const { chart_status(text, status_row, width); }
};

}  // namespace

uint8_t chart_attr(CellRole role) {
    if (vidtype == ADAPTER_MONO) return mono_of(role);
    return colour_of(role);
}

void draw_chart_cells(const CellChart& cells) {
    MouseHide hide;
    for (int y = 0; y < cells.height; ++y)
        for (int x = 0; x < cells.width; ++x) {
            const ChartCell& c = cells.at(x, y);
            vidputc(c.ch, x + 1, y + 1, chart_attr(c.role));
        }
}

void chart_status(const std::string& text, int row, int width) {
    MouseHide hide;
    std::string line = " " + text;
    line.resize(static_cast<size_t>(width), ' ');
    vidputs(line.c_str(), 1, row, width, clrtab[CLR_DLG_TEXT]);
}

LoanTerms chart_terms(const CalcState& s) { return chart_terms(s, s.terms); }

LoanTerms chart_terms(const CalcState& s, LoanTerms t) {
    if (t.first_year != 0) return t;
    t.first_year = decimal_integer(s.first_year_text);
    t.first_year_periods = decimal_integer(s.first_year_periods_text);
    if (t.first_year == 0) {
        const uint8_t* date = today();
        t.first_year = date[0] * 100 + date[1];
        t.first_year_periods = 0;
    }
    return t;
}

void show_chart(CalcState& s) {
    const LoanTerms terms = chart_terms(s);
    const ChartData data = chart_data(terms);
    WNREC* before = wncurrent;
    const int cursor_was = vidstate.cursor;
    // Framed and titled as the library's dialogs are, the chart on black.
    WNREC* w = wnopen(1, 1, vidstate.cols, vidstate.rows, WN_SAVE | FRAME_DOUBLE, clrtab[CLR_DLG_FRAME],
                      clrtab[CLR_DLG_TITLE], is_loan(terms) ? " Loan Chart " : " Savings Chart ");
    if (!w) return;
    w->attr = vidstate.attr = chart_attr(CellRole::blank);
    HelpPlace place(PLACE_CHART);
    const int width = vidstate.cols - 2, height = vidstate.rows - 2;
    ChartWindow win{draw_cell_chart(data, chart_title(terms, s.results), width, height - 1), height, width};
    vidclear();
    vidcursor(0, CUR_KEEP);
    win.draw();
    for (;;) {
        const int key = read_key();
        if (key == KEY_ESC || key == KEY_ENTER || key == KEY_F7) break;
        if (key == KEY_F8) {
            print_yearly_bars(s, terms);
            wnselect(w);  // the dialog and a report on the screen give back the window current before them
            win.draw();
        } else if (key == KEY_MOUSE_LEFT) {
            // The click's cell within the chart (the window's inner area).
            const int x = mscol - vidstate.left, y = msrow - vidstate.top;
            const std::string text = chart_cell_text(data, win.cells, x, y);
            win.status(text.empty() ? std::string(CHART_KEYS) : text);
        }
    }
    wnclose(w, before);
    vidcursor(cursor_was == 1, CUR_KEEP);
}
