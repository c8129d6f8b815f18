#include "chart/cell_chart.h"

#include <algorithm>
#include <cstdio>

namespace {

// A positive amount, or 0 for MONEY_OVERFLOW and anything below 0.
int64_t drawn(int64_t cents) { return money_overflowed(cents) || cents < 0 ? 0 : cents; }

// x to the nearest whole number, halves away from zero (without the math
// library, which the programs do not map).
int nearest(double x) { return x >= 0 ? static_cast<int>(x + 0.5) : -static_cast<int>(-x + 0.5); }

// value on a scale of units over scale, to the nearest unit.
int scaled(int64_t value, int64_t scale, int units) {
    if (scale <= 0) return 0;
    const double x = static_cast<double>(drawn(value)) * units / static_cast<double>(scale);
    return std::clamp(nearest(x), 0, units);
}

struct LegendItem {
    uint8_t ch;
    CellRole role;
    const char* text;
};

struct Painter {
    CellChart& c;
    void put(int x, int y, uint8_t ch, CellRole role) {
        if (x >= 0 && x < c.width && y >= 0 && y < c.height) c.at(x, y) = {ch, role};
    }
    // Writes text from x on, cut at the right edge; returns the column after it.
    int text(int x, int y, const std::string& s, CellRole role) {
        for (char ch : s) put(x++, y, static_cast<uint8_t>(ch), role);
        return x;
    }
};

// The year steps labels may take: the smallest at which each label fits
// with a blank before the next.
constexpr int YEAR_STEPS[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};

// Labels years on the axis row y: marks holds each year that may be
// labelled with its column, in order.
template <class Columns>
void label_years(Painter& p, int y, int left, int right, const Columns& marks) {
    for (int step : YEAR_STEPS) {
        int next_free = left;
        bool fits = true, any = false;
        for (const auto& [year, column] : marks) {
            if (year % step != 0) continue;
            const int width = static_cast<int>(std::to_string(year).size());
            if (column + width > right + 1) continue;  // past the edge: left out
            if (column < next_free) {
                fits = false;
                break;
            }
            next_free = column + width + 1;
            any = true;
        }
        if (!fits) continue;
        if (!any && !marks.empty()) {
            // No year of the step falls in the chart: the first one alone.
            if (p.c.at(marks.front().second, y).role != CellRole::marker)
                p.text(marks.front().second, y, std::to_string(marks.front().first), CellRole::label);
            return;
        }
        for (const auto& [year, column] : marks) {
            const std::string text = std::to_string(year);
            const int end = column + static_cast<int>(text.size());
            if (year % step != 0 || end > right + 1) continue;
            // A marker on the row keeps its place; the year there is left out.
            bool clear = true;
            for (int x = column; x < end; ++x) clear = clear && p.c.at(x, y).role != CellRole::marker;
            if (clear) p.text(column, y, text, CellRole::label);
        }
        return;
    }
}

// The figures of a vertical axis at x (right-aligned before it) for the
// plot whose axis row is base, rows tall, over ticks.
void value_axis(Painter& p, int x, int base, int rows, const AxisTicks& ticks) {
    const int64_t scale = ticks.values.back();
    for (int r = 1; r <= rows; ++r) p.put(x, base - r, CH_VLINE, CellRole::axis);
    p.put(x, base, CH_CORNER, CellRole::axis);
    for (int64_t v : ticks.values) {
        const int r = scaled(v, scale, rows);
        const std::string s = axis_money(v);
        if (r > 0) p.put(x, base - r, CH_VTICK, CellRole::axis);
        p.text(x - static_cast<int>(s.size()), base - r, s, CellRole::label);
    }
}

void horizontal_axis(Painter& p, int left, int right, int y) {
    for (int x = left; x <= right; ++x) p.put(x, y, CH_HLINE, CellRole::axis);
}

int64_t at_period(const std::vector<int64_t>& series, int32_t period) {
    if (series.empty()) return 0;
    // Past its last period a loan is repaid (a savings plan is drawn to its
    // last period, never past it).
    if (period >= static_cast<int32_t>(series.size())) return 0;
    return series[static_cast<size_t>(period)];
}

// The most tick figures a plot of rows rows takes: at most one a row.
int ticks_for(int rows) { return std::max(2, rows + 1); }

}  // namespace

CellChart draw_cell_chart(const ChartData& d, const std::string& title, int width, int height) {
    CellChart c;
    c.width = std::clamp(width, CHART_MIN_WIDTH, CHART_MAX_WIDTH);
    c.height = std::clamp(height, CHART_MIN_HEIGHT, CHART_MAX_HEIGHT);
    c.cells.assign(static_cast<size_t>(c.width) * c.height, ChartCell{});
    Painter p{c};
    const bool loan = d.kind == PlanKind::loan;

    // Rows: the title, the balance plot and its axis row, the bars and
    // theirs, the legend.
    const int plot_rows = c.height - 4;
    const int balance_rows = (plot_rows + 1) / 2;
    const int bars_rows = plot_rows - balance_rows;
    c.balance_top = 1;
    c.balance_rows = balance_rows;
    c.bars_top = c.balance_top + balance_rows + 1;
    c.bars_rows = bars_rows;
    const int balance_base = c.balance_top + balance_rows, bars_base = c.bars_top + bars_rows;

    // The scales.
    int64_t balance_top = 0;
    for (int64_t b : d.balance) balance_top = std::max(balance_top, drawn(b));
    for (int64_t b : d.baseline) balance_top = std::max(balance_top, drawn(b));
    const AxisTicks balance_ticks = round_ticks(balance_top, ticks_for(balance_rows));
    const int years_count = static_cast<int>(d.years.size());

    // The widest axis figure sets where the plots start. The bars' scale
    // depends on how many years a bar holds, which depends on the plots'
    // width: the groups are worked out for the balance's figures, and once
    // more should the bars' be wider.
    int label_width = 1;
    for (int64_t v : balance_ticks.values) label_width = std::max(label_width, static_cast<int>(axis_money(v).size()));
    int left = label_width;
    int plot_width = 0;
    int per_bar = 1;
    std::vector<std::pair<int64_t, int64_t>> groups;  // principal, interest
    AxisTicks bar_ticks;
    for (int pass = 0; pass < 2; ++pass) {
        plot_width = c.width - left - 1;
        per_bar = std::max(1, (years_count + plot_width - 1) / std::max(plot_width, 1));
        groups.clear();
        int64_t bar_top = 0;
        for (int i = 0; i < years_count; i += per_bar) {
            int64_t principal = 0, interest = 0;
            for (int j = i; j < std::min(years_count, i + per_bar); ++j) {
                principal = money_add(principal, drawn(d.years[j].principal));
                interest = money_add(interest, drawn(d.years[j].interest));
            }
            groups.emplace_back(drawn(principal), drawn(interest));
            bar_top = std::max(bar_top, drawn(money_add(drawn(principal), drawn(interest))));
        }
        bar_ticks = round_ticks(bar_top, ticks_for(bars_rows));
        int wanted = label_width;
        for (int64_t v : bar_ticks.values) wanted = std::max(wanted, static_cast<int>(axis_money(v).size()));
        if (wanted == left) break;
        left = wanted;
    }
    const int axis_x = left;
    c.plot_left = axis_x + 1;
    const int right = c.width - 1;
    c.balance_scale = balance_ticks.values.back();
    c.bars_scale = bar_ticks.values.back();
    c.years_per_bar = per_bar;

    // The title.
    {
        // Too long a title loses its last parts whole, then its end.
        std::string t = title;
        for (size_t cut; static_cast<int>(t.size()) > c.width && (cut = t.rfind(" | ")) != std::string::npos;)
            t.resize(cut);
        t = t.substr(0, static_cast<size_t>(c.width));
        p.text((c.width - static_cast<int>(t.size())) / 2, 0, t, CellRole::title);
    }

    // The balance: each column the balance after a period, from the
    // opening one in the first column to the last period in the last.
    value_axis(p, axis_x, balance_base, balance_rows, balance_ticks);
    horizontal_axis(p, c.plot_left, right, balance_base);
    const int32_t span = std::max({d.payoff_period, d.baseline_payoff_period, 1});
    c.column_period.assign(static_cast<size_t>(plot_width), 0);
    const auto column_of = [&](int32_t period) {
        return c.plot_left + nearest(static_cast<double>(period) * (plot_width - 1) / span);
    };
    for (int col = 0; col < plot_width; ++col) {
        const int32_t period = plot_width > 1
            ? static_cast<int32_t>(nearest(static_cast<double>(col) * span / (plot_width - 1)))
            : span;
        c.column_period[static_cast<size_t>(col)] = period;
        const int x = c.plot_left + col;
        const int own = scaled(at_period(d.balance, period), c.balance_scale, 2 * balance_rows);
        const int plain = d.baseline.empty() ? own
                                             : scaled(at_period(d.baseline, period), c.balance_scale, 2 * balance_rows);
        const int low = std::min(own, plain), high = std::max(own, plain);
        for (int r = 0; r < balance_rows; ++r) {
            const int y = balance_base - 1 - r;
            const int lower_half = 2 * r, upper_half = 2 * r + 1;
            if (upper_half < low) p.put(x, y, CH_FULL, CellRole::series1);
            else if (lower_half < low) p.put(x, y, CH_LOWER, CellRole::series1);
            else if (lower_half < high) p.put(x, y, CH_MEDIUM, CellRole::band);
        }
    }
    // The rate changes, dotted above the balance, and lettered with the
    // payoff on the axis row under the years.
    std::vector<std::pair<int, int>> balance_years;
    for (const YearBar& y : d.years) balance_years.emplace_back(y.year, column_of(y.first_period - 1));
    for (int32_t period : d.rate_changes) {
        const int x = column_of(period);
        for (int y = c.balance_top; y < balance_base; ++y)
            if (c.at(x, y).role == CellRole::blank) p.put(x, y, CH_RATE_LINE, CellRole::marker);
        p.put(x, balance_base, CH_RATE, CellRole::marker);
    }
    if (loan && d.payoff_period > 0) p.put(column_of(d.payoff_period), balance_base, CH_PAYOFF, CellRole::marker);
    label_years(p, balance_base, c.plot_left, right, balance_years);

    // The bars: the principal (deposits) at the foot, the interest on it.
    value_axis(p, axis_x, bars_base, bars_rows, bar_ticks);
    horizontal_axis(p, c.plot_left, right, bars_base);
    c.column_year.assign(static_cast<size_t>(plot_width), -1);
    const int group_count = static_cast<int>(groups.size());
    const int slot = group_count > 0 ? std::max(1, plot_width / group_count) : 1;
    const int bar_width = slot >= 2 ? std::min(slot - 1, 12) : 1;
    std::vector<std::pair<int, int>> bar_years;
    for (int g = 0; g < group_count; ++g) {
        const auto [principal, interest] = groups[static_cast<size_t>(g)];
        const int foot = scaled(principal, c.bars_scale, bars_rows);
        const int whole = std::max(foot, scaled(money_add(principal, interest), c.bars_scale, bars_rows));
        const int x0 = c.plot_left + g * slot;
        // Each year of the bar may be the round one its label names.
        for (int j = g * per_bar; j < std::min(years_count, (g + 1) * per_bar); ++j)
            bar_years.emplace_back(d.years[static_cast<size_t>(j)].year, x0);
        for (int x = x0; x < x0 + bar_width && x <= right; ++x) {
            c.column_year[static_cast<size_t>(x - c.plot_left)] = g * per_bar;
            for (int r = 0; r < whole; ++r)
                p.put(x, bars_base - 1 - r, r < foot ? CH_FULL : CH_DARK, r < foot ? CellRole::series1 : CellRole::series2);
        }
    }
    label_years(p, bars_base, c.plot_left, right, bar_years);

    // The legend: only what the chart shows.
    std::vector<LegendItem> items{{CH_FULL, CellRole::series1, "Balance"}};
    if (!d.baseline.empty()) items.push_back({CH_MEDIUM, CellRole::band, loan ? "Plain loan" : "Plain plan"});
    items.push_back({CH_FULL, CellRole::series1, loan ? "Principal" : "Deposits"});
    items.push_back({CH_DARK, CellRole::series2, "Interest"});
    if (!d.rate_changes.empty()) items.push_back({CH_RATE, CellRole::marker, "Rate change"});
    if (loan && d.payoff_period > 0) items.push_back({CH_PAYOFF, CellRole::marker, "Paid off"});
    int x = 1;
    const int legend_y = c.height - 1;
    for (const LegendItem& item : items) {
        const int needed = 2 + static_cast<int>(std::string(item.text).size());
        if (x + needed > c.width) break;
        p.put(x, legend_y, item.ch, item.role);
        x = p.text(x + 2, legend_y, item.text, CellRole::text) + 2;
    }
    return c;
}

std::string chart_cell_text(const ChartData& d, const CellChart& c, int x, int y) {
    const int col = x - c.plot_left;
    if (col < 0 || col >= static_cast<int>(c.column_period.size())) return {};
    const bool loan = d.kind == PlanKind::loan;
    if (y >= c.balance_top && y <= c.balance_top + c.balance_rows) {
        const int32_t period = c.column_period[static_cast<size_t>(col)];
        std::string s = period == 0 ? std::string("Start") : "Period " + std::to_string(period);
        for (const YearBar& yb : d.years)
            if (period >= yb.first_period && period <= yb.last_period) s += " (" + std::to_string(yb.year) + ")";
        s += ": balance " + chart_money(at_period(d.balance, period));
        if (!d.baseline.empty()) s += ", plain loan " + chart_money(at_period(d.baseline, period));
        return s;
    }
    if (y >= c.bars_top && y <= c.bars_top + c.bars_rows) {
        const int32_t first = c.column_year[static_cast<size_t>(col)];
        if (first < 0) return {};
        const size_t last = std::min(d.years.size(), static_cast<size_t>(first + c.years_per_bar)) - 1;
        int64_t interest = 0, principal = 0;
        for (size_t i = static_cast<size_t>(first); i <= last; ++i) {
            interest = money_add(interest, d.years[i].interest);
            principal = money_add(principal, d.years[i].principal);
        }
        std::string s = std::to_string(d.years[static_cast<size_t>(first)].year);
        if (last != static_cast<size_t>(first)) s += "-" + std::to_string(d.years[last].year);
        s += ": interest " + chart_money(interest) + (loan ? ", principal " : ", deposits ") + chart_money(principal);
        s += ", balance " + chart_money(d.years[last].balance);
        return s;
    }
    return {};
}

std::vector<std::string> yearly_bar_lines(const ChartData& d, int bar_width) {
    bar_width = std::max(bar_width, 1);
    int64_t top = 0;
    for (const YearBar& y : d.years) top = std::max(top, drawn(money_add(drawn(y.interest), drawn(y.principal))));
    std::vector<std::string> lines;
    for (const YearBar& y : d.years) {
        const int64_t total = money_add(drawn(y.principal), drawn(y.interest));
        const int whole = scaled(total, top, bar_width);
        const int foot = std::min(whole, scaled(y.principal, top, bar_width));
        char head[64];
        std::snprintf(head, sizeof head, "%6d %14s %14s  ", y.year, chart_money(y.interest).c_str(),
                      chart_money(y.principal).c_str());
        std::string line = head;
        line.append(static_cast<size_t>(foot), '#');
        line.append(static_cast<size_t>(whole - foot), '.');
        line.append(static_cast<size_t>(bar_width - whole), ' ');
        lines.push_back(line);
    }
    return lines;
}

namespace {

// B's period at plot column col of a pair chart (-1 outside B's run),
// with time running from 0 at the first column to span at the last.
int32_t b_period_at(const PairChartData& d, int col, int plot_width, double span) {
    const auto column_of = [&](double t) { return nearest(t * (plot_width - 1) / span); };
    const int first = column_of(d.b_start), last = column_of(d.b_start + d.b.payoff_period * d.b_period);
    if (col < first || col > last || d.b.balance.empty()) return -1;
    const double t = plot_width > 1 ? col * span / (plot_width - 1) : span;
    return std::clamp(nearest((t - d.b_start) / d.b_period), 0, d.b.payoff_period);
}

}  // namespace

CellChart draw_pair_chart(const PairChartData& d, const std::string& title, const std::string& legend_a,
                          const std::string& legend_b, int width, int height) {
    CellChart c;
    c.width = std::clamp(width, CHART_MIN_WIDTH, CHART_MAX_WIDTH);
    c.height = std::clamp(height, CHART_MIN_HEIGHT, CHART_MAX_HEIGHT);
    c.cells.assign(static_cast<size_t>(c.width) * c.height, ChartCell{});
    Painter p{c};
    const bool loan = d.a.kind == PlanKind::loan;

    // Rows: the title, the plot and its axis row, the two legend rows.
    c.balance_top = 1;
    c.balance_rows = c.height - 4;
    const int base = c.balance_top + c.balance_rows;
    c.bars_top = base + 1;
    c.bars_rows = 0;

    int64_t top = 0;
    for (int64_t b : d.a.balance) top = std::max(top, drawn(b));
    for (int64_t b : d.b.balance) top = std::max(top, drawn(b));
    const AxisTicks ticks = round_ticks(top, ticks_for(c.balance_rows));
    int label_width = 1;
    for (int64_t v : ticks.values) label_width = std::max(label_width, static_cast<int>(axis_money(v).size()));
    const int axis_x = label_width;
    c.plot_left = axis_x + 1;
    const int right = c.width - 1;
    const int plot_width = c.width - c.plot_left;
    c.balance_scale = ticks.values.back();

    {
        std::string t = title.substr(0, static_cast<size_t>(c.width));
        p.text((c.width - static_cast<int>(t.size())) / 2, 0, t, CellRole::title);
    }
    value_axis(p, axis_x, base, c.balance_rows, ticks);
    horizontal_axis(p, c.plot_left, right, base);

    const double span = pair_span(d);
    const auto column_of = [&](double t) { return c.plot_left + nearest(t * (plot_width - 1) / span); };
    c.column_period.assign(static_cast<size_t>(plot_width), 0);
    c.column_year.assign(static_cast<size_t>(plot_width), -1);
    c.column_period_b.assign(static_cast<size_t>(plot_width), -1);
    const int halves = 2 * c.balance_rows;
    int b_row_before = -1;
    for (int col = 0; col < plot_width; ++col) {
        const double t = plot_width > 1 ? col * span / (plot_width - 1) : span;
        const int32_t period = static_cast<int32_t>(nearest(t));
        c.column_period[static_cast<size_t>(col)] = period;
        const int x = c.plot_left + col;
        // A: the area, in half cells.
        const int own = scaled(at_period(d.a.balance, period), c.balance_scale, halves);
        for (int r = 0; r < c.balance_rows; ++r) {
            if (2 * r + 1 < own) p.put(x, base - 1 - r, CH_FULL, CellRole::series1);
            else if (2 * r < own) p.put(x, base - 1 - r, CH_LOWER, CellRole::series1);
        }
        // B: the cell its balance falls in, joined to the column before by
        // the cells between, so that a steep stretch stays one line.
        const int32_t bp = b_period_at(d, col, plot_width, span);
        c.column_period_b[static_cast<size_t>(col)] = bp;
        if (bp < 0) {
            b_row_before = -1;
            continue;
        }
        const int level = scaled(at_period(d.b.balance, bp), c.balance_scale, halves);
        const int row = level > 0 ? (level - 1) / 2 : 0;
        int from = row, to = row;
        if (b_row_before > row + 1) to = b_row_before - 1;
        if (b_row_before >= 0 && b_row_before < row - 1) from = b_row_before + 1;
        for (int r = from; r <= to; ++r) p.put(x, base - 1 - r, CH_DARK, CellRole::series2);
        b_row_before = row;
    }

    // Where each loan is paid off, lettered on the axis row; the years
    // around them.
    if (loan) {
        if (d.a.payoff_period > 0) p.put(column_of(d.a.payoff_period), base, 'A', CellRole::marker);
        if (d.b.payoff_period > 0)
            p.put(column_of(d.b_start + d.b.payoff_period * d.b_period), base, 'B', CellRole::marker);
    }
    std::vector<std::pair<int, int>> years;
    for (const YearBar& y : d.a.years) years.emplace_back(y.year, column_of(y.first_period - 1));
    for (const YearBar& y : d.b.years)
        if (years.empty() || y.year > years.back().first)
            years.emplace_back(y.year, column_of(d.b_start + (y.first_period - 1) * d.b_period));
    label_years(p, base, c.plot_left, right, years);

    const struct {
        uint8_t ch;
        CellRole role;
        const char* name;
        const std::string& text;
    } legend[] = {{CH_FULL, CellRole::series1, "A", legend_a}, {CH_DARK, CellRole::series2, "B", legend_b}};
    int y = c.height - 2;
    for (const auto& item : legend) {
        p.put(1, y, item.ch, item.role);
        p.text(3, y, item.name, CellRole::text);
        p.text(6, y, item.text, CellRole::text);
        ++y;
    }
    return c;
}

std::string pair_cell_text(const PairChartData& d, const CellChart& c, int x, int y) {
    const int col = x - c.plot_left;
    if (col < 0 || col >= static_cast<int>(c.column_period.size())) return {};
    if (y < c.balance_top || y > c.balance_top + c.balance_rows) return {};
    const int32_t period = c.column_period[static_cast<size_t>(col)];
    std::string s = period == 0 ? std::string("Start") : "Period " + std::to_string(period);
    for (const YearBar& yb : d.a.years)
        if (period >= yb.first_period && period <= yb.last_period) s += " (" + std::to_string(yb.year) + ")";
    // A savings plan ends with its last deposit, a loan with its payoff:
    // past its end a plan has no balance to name.
    const bool a_ran = d.a.kind == PlanKind::loan || period <= d.a.payoff_period;
    if (a_ran) s += ": A " + chart_money(at_period(d.a.balance, period));
    const int32_t bp = col < static_cast<int>(c.column_period_b.size()) ? c.column_period_b[static_cast<size_t>(col)] : -1;
    if (bp >= 0) s += std::string(a_ran ? ", B " : ": B ") + chart_money(at_period(d.b.balance, bp)) + " (its period " + std::to_string(bp) + ")";
    return s;
}
