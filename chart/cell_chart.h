// The chart drawn into a grid of character cells: the balance over the
// term (with the plain loan's beside it when there is one) above, each
// year's interest and principal as stacked bars below, with their axes, a
// title and a legend. Each cell holds a code page 437 character, as the
// window library draws them, and a role, from which the caller chooses its
// colours; the series differ in shade as well, so that no colour is needed
// to tell them apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_data.h"

enum class CellRole : uint8_t {
    blank,
    text,     // legend words, status
    title,
    axis,     // the axes' lines
    label,    // the axes' figures and years
    series1,  // the balance; a year's principal (savings: deposits)
    series2,  // a year's interest
    band,     // between the balance and the plain loan's balance
    marker,   // rate changes, the payoff
};

struct ChartCell {
    uint8_t ch = ' ';
    CellRole role = CellRole::blank;
};

// The characters the chart draws with (code page 437). Those of one plot
// differ wherever it shows: as block characters; through a terminal's
// line-drawing set, where the full block and the light shade often have
// no letter and fall back to '#' beside the shades' checkerboard; and as
// the ASCII of the text output.
inline constexpr uint8_t CH_FULL = 0xDB;    // full block: the balance, the principal
inline constexpr uint8_t CH_LOWER = 0xDC;   // lower half block: the balance's half steps
inline constexpr uint8_t CH_MEDIUM = 0xB1;  // medium shade: the band
inline constexpr uint8_t CH_DARK = 0xB2;    // dark shade: the interest
inline constexpr uint8_t CH_VLINE = 0xB3, CH_VTICK = 0xB4, CH_CORNER = 0xC0, CH_HLINE = 0xC4;
inline constexpr uint8_t CH_RATE = 'R', CH_PAYOFF = 'P', CH_RATE_LINE = ':';

// The sizes the chart can be drawn in.
inline constexpr int CHART_MIN_WIDTH = 40, CHART_MAX_WIDTH = 1000;
inline constexpr int CHART_MIN_HEIGHT = 12, CHART_MAX_HEIGHT = 500;

struct CellChart {
    int width = 0, height = 0;
    std::vector<ChartCell> cells;  // row by row from the top

    // Where the plots are, for a click to find what it points at: the
    // columns of both plots from plot_left on; the rows of each plot,
    // the axis row under it included.
    int plot_left = 0;
    int balance_top = 0, balance_rows = 0;
    int bars_top = 0, bars_rows = 0;
    // The amount at the top of each plot's scale, in cents.
    int64_t balance_scale = 0, bars_scale = 0;
    // By plot column: the period whose balance the column shows (0 the
    // opening balance); the index into ChartData::years of the first year
    // of the column's bar, or -1 between bars; the years each bar holds.
    std::vector<int32_t> column_period;
    std::vector<int32_t> column_year;
    int years_per_bar = 1;
    // A comparison's: by plot column, B's period there, or -1 where B is
    // not drawn (before it starts, after it ends).
    std::vector<int32_t> column_period_b;

    const ChartCell& at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
    ChartCell& at(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
};

// The chart of data headed with title, in width x height cells (each kept
// within the limits above).
CellChart draw_cell_chart(const ChartData& data, const std::string& title, int width, int height);

// What the cell at x, y points at, as a status line: the year (or years)
// of a bar with its sums, or the period of a balance column with its
// balance; empty anywhere else.
std::string chart_cell_text(const ChartData& data, const CellChart& chart, int x, int y);

// The yearly sums of data as text lines of at most width characters: the
// year, its interest and principal (a savings plan's deposits) and a bar
// of '#' for the principal and '.' for the interest, bar_width long for
// the largest year.
std::vector<std::string> yearly_bar_lines(const ChartData& data, int bar_width);

// Two plans' balances over one time line, for a comparison: A as the area
// (series1, in full and lower half blocks), B as a line of dark shade
// (series2) from where it starts to where it ends, over the whole height
// without yearly bars. For loans each payoff is lettered A or B on the
// axis row. The legend's two rows name them: "A  " legend_a, "B  " legend_b.
CellChart draw_pair_chart(const PairChartData& data, const std::string& title, const std::string& legend_a,
                          const std::string& legend_b, int width, int height);

// What the cell at x, y of a pair chart points at: the period's balances
// of A and of B (while B runs); empty off the plot.
std::string pair_cell_text(const PairChartData& data, const CellChart& chart, int x, int y);
