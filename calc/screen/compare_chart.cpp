#include "calc/screen/compare_chart.h"

#include <string>

#include "calc/screen/chart_screen.h"
#include "calc/shared/help_places.h"
#include "calc/shared/state.h"
#include "chart/cell_chart.h"
#include "chart/chart_data.h"
#include "textwin/colour_scheme.h"
#include "textwin/help_place.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/windows.h"

void show_compare_chart(const LoanTerms& a_given, const LoanResults& a_results, const LoanTerms& b_given,
                        const LoanResults& b_results, int32_t b_start) {
    const LoanTerms a = chart_terms(calc_state, a_given), b = chart_terms(calc_state, b_given);
    const PairChartData data = pair_chart_data(a, b, b_start);
    const bool loan = is_loan(a);
    WNREC* before = wncurrent;
    const int cursor_was = vidstate.cursor;
    WNREC* w = wnopen(1, 1, vidstate.cols, vidstate.rows, WN_SAVE | FRAME_DOUBLE, clrtab[CLR_DLG_FRAME],
                      clrtab[CLR_DLG_TITLE], loan ? " Compare Loans Chart " : " Compare Savings Chart ");
    if (!w) return;
    w->attr = vidstate.attr = chart_attr(CellRole::blank);
    HelpPlace place(PLACE_CHART);
    const int width = vidstate.cols - 2, height = vidstate.rows - 2;
    const bool periods_differ = a.periods_per_year != b.periods_per_year;
    std::string legend_b = plan_legend(b, b_results, periods_differ);
    if (b_start > 0) legend_b += " | from A's period " + std::to_string(b_start);
    const CellChart cells = draw_pair_chart(data, loan ? "Balance of loan A and loan B" : "Balance of savings A and savings B",
                                            plan_legend(a, a_results, periods_differ), legend_b, width, height - 1);
    vidclear();
    vidcursor(0, CUR_KEEP);
    draw_chart_cells(cells);
    chart_status(COMPARE_CHART_KEYS, height, width);
    for (;;) {
        const int key = read_key();
        if (key == KEY_ESC || key == KEY_ENTER || key == KEY_F7) break;
        if (key == KEY_MOUSE_LEFT) {
            const std::string text = pair_cell_text(data, cells, mscol - vidstate.left, msrow - vidstate.top);
            chart_status(text.empty() ? std::string(COMPARE_CHART_KEYS) : text, height, width);
        }
    }
    wnclose(w, before);
    vidcursor(cursor_was == 1, CUR_KEEP);
}
