/*
 * Builds one SVG document as a string: the balance over the term in the upper plot, each year's
 * sums as stacked bars in the lower, then the legends. svg_charts writes the frame, the accessible
 * texts and the patterns, then has a Drawing append the plots to the same string. SVG paints in
 * document order, so the order of the appends decides what covers what. Amounts that overflowed or
 * are negative are left out of the shapes rather than drawn at a wrong height.
 */
#include "chart/svg_chart.h"

#include <algorithm>
#include <cstdio>

#include "chart/markup_text.h"
#include "loan/money.h"

namespace {

// The two plots inside the drawing.
struct Plot {
    // SVG's y grows downwards, so the bottom is the larger y and heights are subtracted from it.
    double left, top, width, height;
    double bottom() const { return top + height; }
    double right() const { return left + width; }
};
constexpr Plot BALANCE_PLOT{92, 62, 680, 222};
constexpr Plot BARS_PLOT{92, 370, 680, 168};

// Bars no narrower than this: years are taken together when there are more.
constexpr double BAR_SLOT_MIN = 5;

// The patterns in DEFS repeat the interest and baseline colours as literals, and amount_axis
// repeats the axis colour, so a change here needs the same change there.
const char* const PRINCIPAL_COLOUR = "#3b8c6e";
const char* const INTEREST_COLOUR = "#d9822b";
const char* const BASELINE_COLOUR = "#a0522d";
const char* const MARKER_COLOUR = "#b8232f";
const char* const AXIS_COLOUR = "#555555";

// One decimal at most, to keep the paths short: 92.0 is written "92", and -0.04, which rounds to
// "-0.0", is written "0".
void number(std::string& out, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string_view v = text;
    if (v.size() > 2 && v.substr(v.size() - 2) == ".0") v.remove_suffix(2);
    if (v == "-0") v = "0";
    out += v;
}

// name="value" for each number given.
void attributes(std::string& out, std::initializer_list<std::pair<const char*, double>> list) {
    for (const auto& [name, value] : list) {
        out += ' ';
        out += name;
        out += "=\"";
        number(out, value);
        out += '"';
    }
}

// The text is escaped here, but extra is written as it stands, so it must be finished attributes
// with a leading space. An empty anchor leaves the attribute out, and the text then starts at x.
void text_at(std::string& out, double x, double y, const char* anchor, const std::string& text,
             const char* extra = "") {
    out += "<text";
    attributes(out, {{"x", x}, {"y", y}});
    if (*anchor) {
        out += " text-anchor=\"";
        out += anchor;
        out += '"';
    }
    out += extra;
    out += '>';
    append_escaped(out, text);
    out += "</text>\n";
}

bool drawn(int64_t cents) { return !money_overflowed(cents) && cents >= 0; }

// The largest figure a series reaches.
int64_t series_top(const std::vector<int64_t>& series) {
    // Stays 0 when nothing in the series can be drawn; round_ticks then gives an axis of one unit.
    int64_t top = 0;
    for (const int64_t v : series)
        if (drawn(v)) top = std::max(top, v);
    return top;
}

// The year a period falls in; 0 when no year holds it.
int32_t year_of(const ChartData& data, int32_t period) {
    // Finds the first year ending at or after the period, which needs the years in period order. A
    // baseline's payoff can lie beyond the last year walked; the search then ends at end() and
    // gives 0.
    const auto at = std::lower_bound(data.years.begin(), data.years.end(), period,
                                     [](const YearBar& y, int32_t p) { return y.last_period < p; });
    return at == data.years.end() || at->first_period > period ? 0 : at->year;
}

// A step of 1, 2 or 5 times a power of ten so that no more than most
// labels are written.
int label_step(std::size_t count, std::size_t most) {
    // For 30 years and at most 12 labels, steps of 1 and 2 reach only 12 and 24, so the step is 5.
    // most must be above 0, or no step would ever be enough; a count of 0 gives 1.
    for (std::size_t power = 1;; power *= 10)
        for (const std::size_t factor : {1, 2, 5})
            if (count <= most * factor * power) return static_cast<int>(factor * power);
}

// The horizontal grid lines and the amounts of a plot's vertical axis.
void amount_axis(std::string& out, const Plot& plot, const AxisTicks& ticks) {
    // The last tick, not the largest amount, is the top of the scale, so the highest grid line
    // lies on the plot's upper edge.
    const double top = static_cast<double>(ticks.values.back());
    out += "<g class=\"amounts\" font-size=\"11\" fill=\"#333333\">\n";
    for (const int64_t v : ticks.values) {
        const double y = plot.bottom() - plot.height * static_cast<double>(v) / top;
        out += "<line";
        attributes(out, {{"x1", plot.left}, {"y1", y}, {"x2", plot.right()}, {"y2", y}});
        out += v == 0 ? " stroke=\"#555555\"/>\n" : " stroke=\"#dddddd\"/>\n";
        text_at(out, plot.left - 6, y + 4, "end", axis_money(v));
    }
    out += "</g>\n";
}

// Appends the two plots and their legends to a string it does not own; data and string are held by
// reference and must outlive it. The horizontal scale is fixed on construction, the vertical scale
// of the balance plot only in balance_chart, so whatever uses py must come after that is set.
class Drawing {
public:
    Drawing(const ChartData& data, std::string& out) : data_(data), out_(out) {
        // The longer of the two series sets the width, so that both share one time scale. The
        // opening balance is not a period, hence the 1 taken off; px divides by the result, so it
        // is at least 1.
        periods_ = static_cast<int32_t>(std::max(data.balance.size(), data.baseline.size())) - 1;
        periods_ = std::max(periods_, 1);
    }

    void balance_chart() {
        const Plot& p = BALANCE_PLOT;
        const bool loan = data_.kind == PlanKind::loan;
        text_at(out_, p.left, p.top - 14, "", loan ? "Balance owed" : "Balance", " font-size=\"14\" font-weight=\"bold\"");
        // Set before any shape, because py divides by the last tick. The baseline counts too, as
        // it may rise above the balance.
        ticks_ = round_ticks(std::max(series_top(data_.balance), series_top(data_.baseline)), 6);
        amount_axis(out_, p, ticks_);
        // The hatched area under the baseline is painted first and the balance's area over it, so
        // hatching stays visible only where the baseline is higher. The dashed line comes last, to
        // be seen even where the balance covers the hatching.
        if (!data_.baseline.empty()) {
            out_ += "<path class=\"baseline-band\" fill=\"url(#band)\" d=\"";
            area(data_.baseline);
            out_ += "\"/>\n";
        }
        out_ += "<path class=\"balance\" fill=\"";
        out_ += SVG_BALANCE_COLOUR;
        out_ += "\" d=\"";
        area(data_.balance);
        out_ += "\"/>\n";
        if (!data_.baseline.empty()) {
            out_ += "<path class=\"baseline\" fill=\"none\" stroke=\"";
            out_ += BASELINE_COLOUR;
            out_ += "\" stroke-width=\"2\" stroke-dasharray=\"6 4\" d=\"";
            line(data_.baseline);
            out_ += "\"/>\n";
        }
        year_axis();
        markers();
    }

    void bars_chart() {
        const Plot& p = BARS_PLOT;
        const bool loan = data_.kind == PlanKind::loan;
        text_at(out_, p.left, p.top - 14, "", loan ? "Each year: principal and interest" : "Each year: deposits and interest",
                " font-size=\"14\" font-weight=\"bold\"");
        // Years taken together, a round number of them from a year that
        // number divides, so that each bar has room.
        struct Bar {
            int32_t year;  // the first the bar holds
            int64_t principal, interest;
        };
        std::vector<Bar> bars;
        int32_t group = 1;
        if (!data_.years.empty()) {
            const int32_t first = data_.years.front().year, last = data_.years.back().year;
            // 680 / 5 - 1 gives 135. One slot is held back because starting at a rounded year can
            // add a bar: at most 136 bars then still have 5 units each.
            const std::size_t most = static_cast<std::size_t>(p.width / BAR_SLOT_MIN) - 1;
            group = label_step(static_cast<std::size_t>(last - first) + 1, most);
            // Rounds down to a multiple of the group: with bars of 5 years and a first year of
            // 2023 the first bar starts at 2020, and the years before 2023 add nothing to it.
            const int32_t base = first - first % group;
            for (int32_t start = base; start <= last; start += group) bars.push_back({start, 0, 0});
            for (const YearBar& y : data_.years) {
                Bar& b = bars[static_cast<std::size_t>((y.year - base) / group)];
                b.principal = money_add(b.principal, y.principal);
                b.interest = money_add(b.interest, y.interest);
            }
        }
        // Bars whose sums cannot be drawn do not count towards the scale. They are passed over
        // below as well, but keep their slot, so the others stay above their years.
        int64_t top = 0;
        for (const Bar& b : bars)
            if (drawn(b.principal) && drawn(b.interest)) top = std::max(top, money_add(b.principal, b.interest));
        const AxisTicks ticks = round_ticks(top, 5);
        amount_axis(out_, p, ticks);
        const double scale = p.height / static_cast<double>(ticks.values.back());
        const double slot = p.width / static_cast<double>(std::max<std::size_t>(bars.size(), 1));
        // Wide slots leave 22% as a gap, narrow ones a fixed unit, and no bar is wider than 48. 30
        // bars have slots of 22.7 and are 17.7 wide; 100 bars have slots of 6.8 and are 5.8 wide.
        const double width = std::min(slot >= 8 ? slot * 0.78 : slot - 1, 48.0);
        // Each series becomes one path with a closed rectangle per bar, instead of an element for
        // every bar.
        std::string principal_d, interest_d;
        const auto bar = [](std::string& d, double x, double y, double w, double h) {
            // An empty bar is left out, since the interest path has a stroke and would show a line
            // even at height 0.
            if (h <= 0) return;
            d += 'M';
            number(d, x);
            d += ' ';
            number(d, y);
            d += 'h';
            number(d, w);
            d += 'v';
            number(d, h);
            d += 'h';
            number(d, -w);
            d += 'z';
        };
        for (std::size_t k = 0; k < bars.size(); ++k) {
            const Bar& b = bars[k];
            if (!drawn(b.principal) || !drawn(b.interest)) continue;
            const double x = p.left + slot * static_cast<double>(k) + (slot - width) / 2;
            const double hp = static_cast<double>(b.principal) * scale;
            const double hi = static_cast<double>(b.interest) * scale;
            bar(principal_d, x, p.bottom() - hp, width, hp);
            // Stacked on the principal: its top lies hp + hi above the foot, and its height hi
            // brings it down to where the principal begins.
            bar(interest_d, x, p.bottom() - hp - hi, width, hi);
        }
        out_ += "<path class=\"principal\" fill=\"";
        out_ += PRINCIPAL_COLOUR;
        out_ += "\" d=\"" + principal_d + "\"/>\n";
        out_ += "<path class=\"interest\" fill=\"url(#interest)\" stroke=\"";
        out_ += INTEREST_COLOUR;
        out_ += "\" stroke-width=\"0.6\" d=\"" + interest_d + "\"/>\n";
        // The years under the bars at round years, no more than twelve:
        // under a bar of one year its middle, else the start of the bar
        // that begins with it.
        out_ += "<g class=\"years\" font-size=\"11\" fill=\"#333333\">\n";
        // Counted in calendar years, not bars, because the labels are chosen by year number.
        int32_t every = label_step(bars.size() * static_cast<std::size_t>(group), 12);
        // Only a bar's first year can be labelled, and those are multiples of the group, so the
        // step must be one too. A step of 50 over bars of 20 years, for example, would become 100.
        if (every % group != 0) every *= 2;
        for (std::size_t k = 0; k < bars.size(); ++k) {
            if (bars[k].year % every != 0 && every > 1) continue;
            const double x = p.left + slot * (static_cast<double>(k) + (group == 1 ? 0.5 : 0.0));
            text_at(out_, x, p.bottom() + 16, "middle", std::to_string(bars[k].year));
        }
        out_ += "</g>\n";
    }

    void legends() {
        const bool loan = data_.kind == PlanKind::loan;
        // x moves along the row: each entry returns where the next one starts, so an entry that
        // does not apply leaves no gap.
        double x = BALANCE_PLOT.left;
        const double y1 = BALANCE_PLOT.bottom() + 44;
        out_ += "<g class=\"legend\" font-size=\"12\" fill=\"#1a1a1a\">\n";
        x = swatch(x, y1, std::string("fill=\"") + SVG_BALANCE_COLOUR + "\"", "Balance");
        if (!data_.baseline.empty()) {
            out_ += "<rect";
            attributes(out_, {{"x", x}, {"y", y1 - 10}, {"width", 16}, {"height", 11}});
            out_ += " fill=\"url(#band)\"/>\n<line";
            attributes(out_, {{"x1", x}, {"y1", y1 - 10}, {"x2", x + 16}, {"y2", y1 - 10}});
            out_ += " stroke=\"";
            out_ += BASELINE_COLOUR;
            out_ += "\" stroke-width=\"2\" stroke-dasharray=\"6 4\"/>\n";
            x = label(x + 22, y1, "Without extras or changes");
        }
        if (!data_.rate_changes.empty()) {
            out_ += "<line";
            attributes(out_, {{"x1", x + 6}, {"y1", y1 - 12}, {"x2", x + 6}, {"y2", y1 + 2}});
            out_ += " stroke=\"";
            out_ += MARKER_COLOUR;
            out_ += "\" stroke-width=\"1.5\" stroke-dasharray=\"3 2\"/>\n";
            x = label(x + 16, y1, "Rate change");
        }
        // The same condition under which markers() draws the dot, so the legend does not name a
        // mark that is absent.
        if (loan && data_.payoff_period > 0) {
            out_ += "<circle";
            attributes(out_, {{"cx", x + 6}, {"cy", y1 - 4}, {"r", 4.5}});
            out_ += " fill=\"#1a1a1a\"/>\n";
            x = label(x + 16, y1, "Paid off");
        }
        const double y2 = BARS_PLOT.bottom() + 44;
        x = swatch(BARS_PLOT.left, y2, std::string("fill=\"") + PRINCIPAL_COLOUR + "\"", loan ? "Principal" : "Deposits");
        swatch(x, y2, std::string("fill=\"url(#interest)\" stroke=\"") + INTEREST_COLOUR + "\"", "Interest");
        out_ += "</g>\n";
    }

private:
    // Period 0, the opening balance, lies on the left edge and periods_ on the right. With 360
    // periods, period 180 is at 92 + 680 * 180 / 360 = 432.
    double px(int32_t period) const { return BALANCE_PLOT.left + BALANCE_PLOT.width * period / periods_; }
    double py(int64_t cents) const {
        return BALANCE_PLOT.bottom() -
               BALANCE_PLOT.height * static_cast<double>(cents) / static_cast<double>(ticks_.values.back());
    }

    // The periods drawn: every one while there is room, else the one at
    // each unit of the width (the last always), so that a long term gives
    // no more points than a short one.
    template <typename Each>
    void sampled(const std::vector<int64_t>& series, Each each) const {
        // Is -1 for an empty series, and the loop below then visits nothing.
        const int32_t last = static_cast<int32_t>(series.size()) - 1;
        const int columns = static_cast<int>(BALANCE_PLOT.width);
        if (last <= columns) {
            for (int32_t k = 0; k <= last; ++k) each(k);
            return;
        }
        int32_t before = -1;
        for (int c = 0; c <= columns; ++c) {
            // Steps by the shared periods_, not by this series' own length, so that balance and
            // baseline are sampled at the same periods. The product is taken in 64 bits, as a
            // column times a long term may not fit 32. With 1000 periods, columns 1, 2 and 3 give
            // periods 1, 2 and 4.
            const int32_t k = static_cast<int32_t>(static_cast<int64_t>(c) * periods_ / columns);
            if (k > last) break;
            if (k != before) each(k);
            before = k;
        }
        // The sampling may step over the final period, where the balance ends; without this the
        // shape would stop short of the payoff.
        if (before != last) each(last);
    }

    void point(char command, int32_t period, int64_t cents) {
        out_ += command;
        number(out_, px(period));
        out_ += ' ';
        number(out_, py(cents));
    }

    void area(const std::vector<int64_t>& series) {
        if (series.empty()) return;
        // The outline starts on the axis at period 0, follows the drawn balances and drops back to
        // the axis below the last one drawn. A balance left out is bridged by a straight line
        // between its neighbours.
        point('M', 0, 0);
        int32_t last = 0;
        sampled(series, [&](int32_t k) {
            if (!drawn(series[k])) return;
            point('L', k, series[k]);
            last = k;
        });
        point('L', last, 0);
        out_ += 'z';
    }

    void line(const std::vector<int64_t>& series) {
        // A path has to begin with a move, so the first point that is really drawn gets the M,
        // even when the opening balance is left out.
        char command = 'M';
        sampled(series, [&](int32_t k) {
            if (!drawn(series[k])) return;
            point(command, k, series[k]);
            command = 'L';
        });
    }

    // The years along the balance chart's foot, a tick at each year's start.
    void year_axis() {
        const Plot& p = BALANCE_PLOT;
        out_ += "<g class=\"years\" font-size=\"11\" fill=\"#333333\">\n<path stroke=\"";
        out_ += AXIS_COLOUR;
        out_ += "\" d=\"";
        const int step = label_step(data_.years.size(), 12);
        // Collected apart, because the d attribute of the tick path is still open while the loop
        // runs; the labels follow once it is closed.
        std::string labels;
        double last_x = -1;
        for (const YearBar& y : data_.years) {
            if (step > 1 && y.year % step != 0) continue;
            // A year begins where the period before its first one ends, so the first year's tick
            // is on the plot's left edge.
            const double x = px(y.first_period - 1);
            // Ticks less than a unit apart are dropped. The starting value of -1 lets the first
            // through, as x is never below the plot's left edge.
            if (x - last_x < 1) continue;
            last_x = x;
            out_ += 'M';
            number(out_, x);
            out_ += ' ';
            number(out_, p.bottom());
            out_ += "v5";
            text_at(labels, x, p.bottom() + 17, "middle", std::to_string(y.year));
        }
        out_ += "\"/>\n";
        out_ += labels;
        text_at(out_, p.right(), p.bottom() + 32, "end", "Year", " fill=\"#555555\"");
        out_ += "</g>\n";
    }

    // A dashed line at each rate change (one for each unit of the width at
    // most), a dot on the axis at the payoff and a ring at the baseline's.
    void markers() {
        const Plot& p = BALANCE_PLOT;
        if (!data_.rate_changes.empty()) {
            out_ += "<path class=\"rate-changes\" stroke=\"";
            out_ += MARKER_COLOUR;
            out_ += "\" stroke-width=\"1.5\" stroke-dasharray=\"3 2\" d=\"";
            double last_x = -1;
            for (const int32_t period : data_.rate_changes) {
                // A period spans from px(period - 1) to px(period), so the line stands at the
                // start of the period with the new rate.
                const double x = px(period - 1);
                if (x - last_x < 1) continue;
                last_x = x;
                out_ += 'M';
                number(out_, x);
                out_ += ' ';
                number(out_, p.top);
                out_ += 'V';
                number(out_, p.bottom());
            }
            out_ += "\"/>\n";
        }
        // Savings plans, and loans with no period walked, have no payoff to mark.
        if (data_.kind != PlanKind::loan || data_.payoff_period <= 0) return;
        const auto when = [this](int32_t period) {
            const int32_t year = year_of(data_, period);
            return "period " + std::to_string(period) + (year ? " (" + std::to_string(year) + ")" : "");
        };
        // When both end with the same period the ring would lie exactly under the dot, so it is
        // left out.
        if (data_.baseline_payoff_period > 0 && data_.baseline_payoff_period != data_.payoff_period) {
            const double x = px(data_.baseline_payoff_period);
            out_ += "<circle class=\"baseline-payoff\"";
            attributes(out_, {{"cx", x}, {"cy", p.bottom()}, {"r", 4.5}});
            out_ += " fill=\"#ffffff\" stroke=\"";
            out_ += BASELINE_COLOUR;
            // The ring's words go into a title element, which viewers can show on pointing, and so
            // take no room beside the payoff's own label.
            out_ += "\" stroke-width=\"2\"><title>";
            append_escaped(out_, "Without extras or changes, paid off in " + when(data_.baseline_payoff_period));
            out_ += "</title></circle>\n";
        }
        const double x = px(data_.payoff_period);
        out_ += "<circle class=\"payoff\"";
        attributes(out_, {{"cx", x}, {"cy", p.bottom()}, {"r", 4.5}});
        out_ += " fill=\"#1a1a1a\"/>\n";
        const std::string words = "Paid off in " + when(data_.payoff_period);
        // Beyond 70% of the width, at x above 568, the words go to the left of the dot, as to its
        // right they could run out of the drawing.
        const bool near_right = x > p.left + p.width * 0.7;
        text_at(out_, near_right ? x - 8 : x + 8, p.bottom() - 8, near_right ? "end" : "", words,
                " font-size=\"11\" fill=\"#1a1a1a\"");
    }

    double label(double x, double y, const std::string& text) {
        text_at(out_, x, y, "", text);
        // There are no font metrics here, so the width is estimated at 7 units a character plus a
        // gap of 22. "Balance" takes 49 + 22 = 71.
        return x + 7.0 * static_cast<double>(text.size()) + 22;
    }

    // paint is written unescaped among the rect's attributes. Returns where the next entry starts:
    // from x 92, "Balance" is written at 114 and the next begins at 185.
    double swatch(double x, double y, const std::string& paint, const std::string& text) {
        out_ += "<rect";
        attributes(out_, {{"x", x}, {"y", y - 10}, {"width", 16}, {"height", 11}});
        out_ += ' ';
        out_ += paint;
        out_ += "/>\n";
        return label(x + 22, y, text);
    }

    const ChartData& data_;
    std::string& out_;
    int32_t periods_ = 1;
    // Empty until balance_chart fills it; py reads its last value.
    AxisTicks ticks_;
};

// The patterns: the band between the two balances hatched one way, the
// interest bars the other, so neither depends on its colour alone.
const char DEFS[] = R"svg(<defs>
<pattern id="band" width="6" height="6" patternUnits="userSpaceOnUse" patternTransform="rotate(45)">
<rect width="6" height="6" fill="#f6dcc3"/><line x1="0" y1="0" x2="0" y2="6" stroke="#a0522d" stroke-width="2"/>
</pattern>
<pattern id="interest" width="5" height="5" patternUnits="userSpaceOnUse" patternTransform="rotate(-45)">
<rect width="5" height="5" fill="#f3c28f"/><line x1="0" y1="0" x2="0" y2="5" stroke="#d9822b" stroke-width="2.2"/>
</pattern>
</defs>
)svg";

// Plain text, which svg_charts escapes when it writes it. The period counts leave out each series'
// opening balance.
std::string description(const ChartData& data, const std::string& title) {
    const bool loan = data.kind == PlanKind::loan;
    const int32_t periods = static_cast<int32_t>(data.balance.size()) - 1;
    std::string text = title + ". " + (loan ? "The balance owed" : "The balance");
    text += " over " + std::to_string(periods) + (periods == 1 ? " period" : " periods");
    if (!data.years.empty()) {
        text += ", " + std::to_string(data.years.front().year);
        if (data.years.back().year != data.years.front().year) text += " to " + std::to_string(data.years.back().year);
    }
    if (!data.balance.empty()) {
        text += ", from " + chart_money(data.balance.front()) + " to " + chart_money(data.balance.back());
    }
    if (!data.baseline.empty())
        text += "; beside it the balance without extra payments or changes, over " +
                std::to_string(data.baseline.size() - 1) + " periods";
    if (!data.rate_changes.empty())
        text += "; the rate changes " + std::to_string(data.rate_changes.size()) +
                (data.rate_changes.size() == 1 ? " time" : " times");
    text += loan ? ". Below, each year's principal and interest." : ". Below, each year's deposits and interest.";
    return text;
}

}  // namespace

std::string svg_charts(const ChartData& data, const std::string& title, SvgPlace place) {
    std::string out;
    out.reserve(16384);
    if (place == SvgPlace::standalone) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    if (place == SvgPlace::standalone)
        out += " width=\"" + std::to_string(SVG_CHART_WIDTH) + "\" height=\"" + std::to_string(SVG_CHART_HEIGHT) + "\"";
    // The viewBox is written in both places, the fixed width and height only for a standalone
    // file, so that in a page the drawing scales to the room it is given.
    out += " viewBox=\"0 0 " + std::to_string(SVG_CHART_WIDTH) + " " + std::to_string(SVG_CHART_HEIGHT) + "\"";
    // In a page the drawing is one image to a screen reader, named by its
    // title and description (attributes SVG 1.1 does not have).
    if (place == SvgPlace::inline_html) out += " role=\"img\" aria-labelledby=\"chart-title chart-desc\"";
    out += " font-family=\"sans-serif\">\n";
    // The ids of the title and the description must match those in aria-labelledby above.
    out += "<title id=\"chart-title\">";
    append_escaped(out, title);
    out += "</title>\n<desc id=\"chart-desc\">";
    append_escaped(out, description(data, title));
    out += "</desc>\n";
    // Defines the ids band and interest, which the fills in Drawing refer to by url(#...).
    out += DEFS;
    // The white ground has to come before everything visible, or it would cover it.
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    // A page has the title in its own heading.
    if (place == SvgPlace::standalone)
        text_at(out, SVG_CHART_WIDTH / 2.0, 24, "middle", title, " font-size=\"15\" font-weight=\"bold\" fill=\"#1a1a1a\"");
    Drawing drawing(data, out);
    // Upper plot, lower plot, then the legends of both; each call only appends to out, which is
    // closed after the last.
    drawing.balance_chart();
    drawing.bars_chart();
    drawing.legends();
    out += "</svg>\n";
    return out;
}
