#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "chart/cell_chart.h"
#include "chart/chart_text.h"
#include "loan/solve.h"
#include "platform/cp437.h"

namespace {

LoanTerms solved(LoanTerms t) {
    EXPECT_EQ(solve_terms(t), SolveFault::none);
    return t;
}

// A loan of monthly payments from 2026, periods_2026 of them in that year,
// the payment left for the solver.
LoanTerms loan_from_2026(int64_t principal, double rate, int32_t payments, int32_t periods_2026) {
    LoanTerms t;
    t.principal = principal;
    t.annual_rate = rate;
    t.num_payments = payments;
    t.first_year = 2026;
    t.first_year_periods = periods_2026;
    return solved(t);
}

// 250,000.00 at 6.5 % over 30 years of monthly payments, from January 2026.
LoanTerms mortgage() { return loan_from_2026(25000000, 6.5, 360, 12); }

// The same with 200.00 more each month and the rate up to 8 % from the
// sixth year on.
LoanTerms planned_mortgage() {
    LoanTerms t = mortgage();
    t.extras = {{20000, 1, 360}};
    t.shape.rate_changes = {{8.0, 61}};
    return solved(t);
}

// The 1,200.00 loan at 12 % over 12 months, three of them in 2026.
LoanTerms small_loan() { return loan_from_2026(120000, 12.0, 12, 3); }

CellChart draw(const ChartData& d, int width = 80, int height = 24) {
    return draw_cell_chart(d, "title", width, height);
}

// The half cells of the balance's area in plot column col.
int balance_halves(const CellChart& c, int col) {
    int halves = 0;
    for (int y = c.balance_top; y < c.balance_top + c.balance_rows; ++y) {
        const ChartCell& cell = c.at(c.plot_left + col, y);
        if (cell.role != CellRole::series1) continue;
        halves += cell.ch == CH_FULL ? 2 : cell.ch == CH_LOWER ? 1 : 0;
    }
    return halves;
}

int count_role(const CellChart& c, CellRole role, int top, int rows) {
    int n = 0;
    for (int y = top; y < top + rows; ++y)
        for (int x = 0; x < c.width; ++x) n += c.at(x, y).role == role;
    return n;
}

std::string row_text(const CellChart& c, int y) {
    std::string s;
    for (int x = 0; x < c.width; ++x) s += cell_ascii(c.at(x, y).ch);
    return s;
}

TEST(CellChart, PlainLoanBalanceFallsColumnByColumnToNothing) {
    const ChartData d = chart_data(mortgage());
    for (const auto& [width, height] : {std::pair{80, 24}, {40, 12}, {200, 60}, {78, 21}}) {
        SCOPED_TRACE(width);
        const CellChart c = draw(d, width, height);
        const int columns = width - c.plot_left;
        ASSERT_GT(columns, 10);
        for (int col = 1; col < columns; ++col) EXPECT_LE(balance_halves(c, col), balance_halves(c, col - 1)) << col;
        // The first column stands for the opening balance on its scale,
        // the last for the repaid loan.
        const double opening = 25000000.0 * 2 * c.balance_rows / static_cast<double>(c.balance_scale);
        EXPECT_NEAR(balance_halves(c, 0), opening, 0.5);
        EXPECT_EQ(balance_halves(c, columns - 1), 0);
        EXPECT_GE(c.balance_scale, 25000000);
    }
}

TEST(CellChart, StackedBarsStandForEachYearsSums) {
    for (const ChartData& d : {chart_data(mortgage()), chart_data(planned_mortgage()), chart_data(small_loan())}) {
        const CellChart c = draw(d);
        ASSERT_GT(c.bars_scale, 0);
        std::set<int32_t> seen;
        for (int col = 0; col < static_cast<int>(c.column_year.size()); ++col) {
            const int32_t year = c.column_year[static_cast<size_t>(col)];
            if (year < 0) continue;
            seen.insert(year);
            int principal = 0, interest = 0;
            for (int y = c.bars_top; y < c.bars_top + c.bars_rows; ++y) {
                const ChartCell& cell = c.at(c.plot_left + col, y);
                principal += cell.role == CellRole::series1 && cell.ch == CH_FULL;
                interest += cell.role == CellRole::series2 && cell.ch == CH_DARK;
            }
            const YearBar& bar = d.years[static_cast<size_t>(year)];
            const double cells_per_cent = static_cast<double>(c.bars_rows) / static_cast<double>(c.bars_scale);
            EXPECT_NEAR(principal, bar.principal * cells_per_cent, 0.5) << bar.year;
            EXPECT_NEAR(principal + interest, (bar.principal + bar.interest) * cells_per_cent, 0.5) << bar.year;
        }
        EXPECT_EQ(seen.size(), d.years.size());  // every year has its bar
    }
}

TEST(CellChart, BandAndItsLegendOnlyWithAPlan) {
    struct Case {
        const char* name;
        LoanTerms terms;
        bool band;
        bool rate_mark;
    };
    const Case cases[] = {{"plain", mortgage(), false, false}, {"planned", planned_mortgage(), true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ChartData d = chart_data(k.terms);
        const CellChart c = draw(d);
        EXPECT_EQ(count_role(c, CellRole::band, 0, c.height) > 0, k.band);
        const std::string legend = row_text(c, c.height - 1);
        EXPECT_EQ(legend.find("Plain loan") != std::string::npos, k.band) << legend;
        EXPECT_EQ(legend.find("R Rate change") != std::string::npos, k.rate_mark) << legend;
        EXPECT_NE(legend.find("P Paid off"), std::string::npos) << legend;
        // The payoff's letter on the balance's axis row, at its column.
        const std::string axis = row_text(c, c.balance_top + c.balance_rows);
        const size_t payoff = axis.find('P');
        ASSERT_NE(payoff, std::string::npos) << axis;
        EXPECT_EQ(axis.find('R') != std::string::npos, k.rate_mark) << axis;
        const int32_t period = c.column_period[payoff - static_cast<size_t>(c.plot_left)];
        EXPECT_NEAR(period, d.payoff_period, static_cast<double>(d.baseline_payoff_period + 360) / 2 / (80 - c.plot_left));
    }
}

// How a terminal without UTF-8 shows a character: through its line-drawing
// set where xterm's has the letter, else as the ASCII stand-in.
std::string line_drawing_form(uint8_t ch) {
    static const std::string XTERM_LETTERS = "`afgijklmnopqrstuvwxyz{|}~";
    const char letter = cp437_acs(ch);
    if (letter && XTERM_LETTERS.find(letter) != std::string::npos) return std::string("acs ") + letter;
    return std::string(1, cp437_ascii(ch));
}

TEST(CellChart, SeriesDifferInShadeInEveryCharacterSet) {
    // Within each plot, no character of one series looks like one of the
    // other's: as blocks, as the text output's ASCII, or through a
    // terminal's line-drawing set, so that no colour is needed.
    const CellChart c = draw(chart_data(planned_mortgage()));
    struct Plot {
        int top, rows;
        CellRole a, b;
    };
    const Plot plots[] = {{c.balance_top, c.balance_rows, CellRole::series1, CellRole::band},
                          {c.bars_top, c.bars_rows, CellRole::series1, CellRole::series2}};
    for (const Plot& p : plots) {
        std::set<uint8_t> a, b;
        for (int y = p.top; y < p.top + p.rows; ++y)
            for (int x = c.plot_left; x < c.width; ++x) {
                if (c.at(x, y).role == p.a) a.insert(c.at(x, y).ch);
                if (c.at(x, y).role == p.b) b.insert(c.at(x, y).ch);
            }
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        for (uint8_t x : a)
            for (uint8_t y : b) {
                SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y));
                EXPECT_NE(cell_utf8(x), cell_utf8(y));
                EXPECT_NE(cell_ascii(x), cell_ascii(y));
                EXPECT_NE(line_drawing_form(x), line_drawing_form(y));
            }
    }
    // The band and the interest share a legend row: as blocks and in ASCII
    // they differ too.
    EXPECT_NE(cell_utf8(CH_MEDIUM), cell_utf8(CH_DARK));
    EXPECT_NE(cell_ascii(CH_MEDIUM), cell_ascii(CH_DARK));
}

TEST(CellChart, TextStyles) {
    const CellChart c = draw(chart_data(planned_mortgage()));
    const std::string ascii = chart_text(c, {false, false});
    for (unsigned char ch : ascii) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7F)) << int(ch);
    const std::string blocks = chart_text(c, {true, false});
    EXPECT_EQ(blocks.find('\x1b'), std::string::npos);
    EXPECT_NE(blocks.find("\u2588"), std::string::npos);
    EXPECT_NE(blocks.find("\u2592"), std::string::npos);
    const std::string coloured = chart_text(c, {true, true});
    EXPECT_NE(coloured.find("\x1b[0;"), std::string::npos);
    // Every line ends with its colours reset.
    size_t at = 0, lines = 0;
    for (size_t nl; (nl = coloured.find('\n', at)) != std::string::npos; at = nl + 1, ++lines) {
        const std::string line = coloured.substr(at, nl - at);
        const size_t last_sgr = line.rfind('\x1b');
        if (last_sgr != std::string::npos) {
            EXPECT_EQ(line.substr(last_sgr, 4), "\x1b[0m") << lines;
        }
    }
    EXPECT_EQ(lines, static_cast<size_t>(c.height));
    // Colours aside, the same text.
    std::string stripped;
    for (size_t i = 0; i < coloured.size(); ++i) {
        if (coloured[i] == '\x1b') {
            i = coloured.find('m', i);
            continue;
        }
        stripped += coloured[i];
    }
    EXPECT_EQ(stripped, blocks);
}

TEST(CellChart, ManyYearsShareBarsUnderRoundYearLabels) {
    // 32,767 monthly payments: some 2,700 years in 74 columns.
    const ChartData d = chart_data(loan_from_2026(100000, 1.0, PERIODS_MAX, 12));
    const CellChart c = draw(d);
    ASSERT_GT(d.years.size(), 2000u);
    EXPECT_GE(c.years_per_bar * static_cast<int>(c.column_year.size()), static_cast<int>(d.years.size()));
    const std::string axis = row_text(c, c.bars_top + c.bars_rows);
    std::vector<int> labels;
    for (size_t i = static_cast<size_t>(c.plot_left); i < axis.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(axis[i])) && (i == 0 || !std::isdigit(static_cast<unsigned char>(axis[i - 1]))))
            labels.push_back(std::stoi(axis.substr(i)));
    ASSERT_GE(labels.size(), 3u) << axis;
    const int step = labels[1] - labels[0];
    EXPECT_TRUE(step == 100 || step == 200 || step == 500) << axis;
    for (size_t i = 1; i < labels.size(); ++i) EXPECT_EQ(labels[i] % step, 0) << axis;
}

TEST(CellChart, CellTextNamesWhatAColumnShows) {
    const ChartData d = chart_data(small_loan());
    const CellChart c = draw(d);
    // The second year's bar: by hand, 46.27 interest and 913.29 repaid.
    int bar_x = -1;
    for (int col = 0; col < static_cast<int>(c.column_year.size()); ++col)
        if (c.column_year[static_cast<size_t>(col)] == 1) bar_x = c.plot_left + col;
    ASSERT_GE(bar_x, 0);
    EXPECT_EQ(chart_cell_text(d, c, bar_x, c.bars_top + 1), "2027: interest 46.27, principal 913.29, balance 0.00");
    // The first balance column is the opening balance; the last the payoff.
    EXPECT_EQ(chart_cell_text(d, c, c.plot_left, c.balance_top), "Start: balance 1,200.00");
    EXPECT_EQ(chart_cell_text(d, c, c.width - 1, c.balance_top + 2), "Period 12 (2027): balance 0.00");
    // The axis figures and the title point at nothing.
    EXPECT_EQ(chart_cell_text(d, c, 0, c.balance_top), "");
    EXPECT_EQ(chart_cell_text(d, c, 40, 0), "");
}

TEST(CellChart, YearlyBarLinesScaleToTheLargestYear) {
    // 2026: 33.15 + 286.71; 2027: 46.27 + 913.29, the largest (959.56).
    // Twenty columns: 2026's 319.86 takes 6.67 of them, its principal 5.98.
    const std::vector<std::string> lines = yearly_bar_lines(chart_data(small_loan()), 20);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "  2026          33.15         286.71  ######.             ");
    EXPECT_EQ(lines[1], "  2027          46.27         913.29  ###################.");
}

TEST(CellChart, SavingsPlanLegendAndBars) {
    LoanTerms t;
    t.kind = PlanKind::savings;
    t.type = PlanType::end;
    t.payment = t.net_payment = 10000;
    t.annual_rate = 6.0;
    t.num_payments = 120;
    t.first_year = 2026;
    const ChartData d = chart_data(solved(t));
    const CellChart c = draw(d);
    const std::string legend = row_text(c, c.height - 1);
    EXPECT_NE(legend.find("Deposits"), std::string::npos);
    EXPECT_EQ(legend.find("Paid off"), std::string::npos);
    EXPECT_EQ(legend.find("Principal"), std::string::npos);
    // The balance grows: each column at least the one before.
    for (int col = 1; col < static_cast<int>(c.column_period.size()); ++col)
        EXPECT_GE(balance_halves(c, col), balance_halves(c, col - 1));
    EXPECT_EQ(row_text(c, c.balance_top + c.balance_rows).find('P'), std::string::npos);
}

}  // namespace

namespace {

// The plot columns holding a cell of role, in order.
std::vector<int> columns_with(const CellChart& c, CellRole role) {
    std::vector<int> cols;
    for (int x = c.plot_left; x < c.width; ++x)
        for (int y = c.balance_top; y < c.balance_top + c.balance_rows; ++y)
            if (c.at(x, y).role == role) {
                cols.push_back(x - c.plot_left);
                break;
            }
    return cols;
}

// The topmost row of role in plot column col, or -1.
int top_row(const CellChart& c, int col, CellRole role) {
    for (int y = c.balance_top; y < c.balance_top + c.balance_rows; ++y)
        if (c.at(c.plot_left + col, y).role == role) return y;
    return -1;
}

LoanTerms with(LoanTerms t, int64_t principal, double rate, int32_t payments) {
    t.principal = principal;
    t.annual_rate = rate;
    t.num_payments = payments;
    t.payment = t.net_payment = 0;
    return solved(t);
}

}  // namespace

// The mortgage against the same repaid in 15 years, monthly or twice a
// month: both start at 250,000.00; the quicker one owes less at every time
// after the start and is repaid at half the span, where its line ends.
// And the other way round: B the longer, its years labelled past A's end.
TEST(CellChart, PairChartDrawsBothBalancesOverTheLongerTerm) {
    LoanTerms twice_a_month = mortgage();
    twice_a_month.periods_per_year = 24;
    const struct {
        const char* name;
        LoanTerms a, b;
        bool b_quicker;
    } cases[] = {
        {"15 years monthly", mortgage(), with(mortgage(), 25000000, 6.5, 180), true},
        {"15 years twice a month", mortgage(), with(twice_a_month, 25000000, 6.5, 360), true},
        {"B the longer", with(mortgage(), 25000000, 6.5, 180), mortgage(), false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const CellChart c = draw_pair_chart(pair_chart_data(k.a, k.b, 0), "t", "first", "second", 80, 24);
        const int plot_width = c.width - c.plot_left, half = static_cast<int>(std::lround((plot_width - 1) / 2.0));
        const std::vector<int> a_cols = columns_with(c, CellRole::series1), b_cols = columns_with(c, CellRole::series2);
        ASSERT_FALSE(a_cols.empty());
        ASSERT_FALSE(b_cols.empty());
        // A's area up to the column before its payoff (nothing owed there),
        // B's line from the first column to its payoff's, with no gap.
        EXPECT_EQ(a_cols.front(), 0);
        EXPECT_EQ(a_cols.back(), (k.b_quicker ? plot_width - 1 : half) - 1);
        EXPECT_EQ(b_cols.front(), 0);
        EXPECT_EQ(b_cols.back(), k.b_quicker ? half : plot_width - 1);
        EXPECT_EQ(static_cast<int>(b_cols.size()), b_cols.back() + 1);
        for (int col = 1; col < std::min(a_cols.back(), b_cols.back()); ++col) {
            SCOPED_TRACE(col);
            const int b_row = top_row(c, col, CellRole::series2), a_top = top_row(c, col, CellRole::series1);
            if (k.b_quicker) {
                EXPECT_GE(b_row, a_top - 1);
            } else {
                EXPECT_LE(b_row, a_top);
            }
        }
        // Each payoff lettered on the axis row at its column.
        const int axis = c.balance_top + c.balance_rows;
        EXPECT_EQ(c.at(c.plot_left + b_cols.back(), axis).ch, 'B');
        EXPECT_EQ(c.at(c.plot_left + (k.b_quicker ? plot_width - 1 : half), axis).ch, 'A');
        // 2026 to 2055: the years past the shorter loan's are labelled too.
        EXPECT_NE(row_text(c, axis).find("2050"), std::string::npos) << row_text(c, axis);
        // Both named in the legend with their shades.
        EXPECT_EQ(row_text(c, c.height - 2).substr(0, 11), std::string(" ") + cell_ascii(CH_FULL) + " A  first");
        EXPECT_EQ(row_text(c, c.height - 1).substr(0, 12), std::string(" ") + cell_ascii(CH_DARK) + " B  second");
        EXPECT_EQ(c.at(1, c.height - 2).role, CellRole::series1);
        EXPECT_EQ(c.at(1, c.height - 1).role, CellRole::series2);
        EXPECT_EQ(c.bars_rows, 0);
    }
}

// A refinance: B takes A's balance after period K and runs from there on
// the same time line, its years numbered on from A's.
TEST(CellChart, RefinancedBStartsAtAsPeriod) {
    struct Case {
        const char* name;
        int32_t a_payments, first_year_periods, at, b_payments;
        int64_t b_amount;  // A's balance after period at, by hand
        int32_t b_first_year, b_periods_in_first_year;  // by hand from A's calendar
    };
    const Case cases[] = {
        // 12 monthly payments of 888.49 in 2026: after the sixth A owes
        // 5,149.20 and six months of the year are left.
        {"January start", 12, 12, 6, 6, 514920, 2026, 6},
        // Three payments in 2026 (October on): the seventh falls in 2027,
        // whose months from April are left. PMT(1%, 24, -10000) = 470.73;
        // the balance, each month's interest rounded to the cent, 7,719.27.
        {"October start", 24, 3, 6, 12, 771927, 2027, 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LoanTerms a0;
        a0.first_year = 2026;
        a0.first_year_periods = k.first_year_periods;
        const LoanTerms a = with(a0, 1000000, 12.0, k.a_payments);
        LoanTerms b0;
        const LoanTerms b = with(b0, k.b_amount, 6.0, k.b_payments);
        const PairChartData d = pair_chart_data(a, b, k.at);
        ASSERT_FALSE(d.b.years.empty());
        EXPECT_EQ(d.b.years.front().year, k.b_first_year);
        EXPECT_EQ(d.b.years.front().last_period, k.b_periods_in_first_year);
        const CellChart c = draw_pair_chart(d, "t", "a", "b", 80, 24);
        const int plot_width = c.width - c.plot_left;
        const double span = std::max(k.a_payments, k.at + k.b_payments);
        const std::vector<int> b_cols = columns_with(c, CellRole::series2);
        ASSERT_FALSE(b_cols.empty());
        EXPECT_EQ(b_cols.front(), static_cast<int>(std::lround(k.at * (plot_width - 1) / span)));
        EXPECT_EQ(b_cols.back(), static_cast<int>(std::lround((k.at + k.b_payments) * (plot_width - 1) / span)));
        // Where B starts the two owe the same: B's line tops A's area there.
        const int start = b_cols.front();
        EXPECT_LE(std::abs(top_row(c, start, CellRole::series2) - top_row(c, start, CellRole::series1)), 1);
        EXPECT_EQ(c.column_period_b[static_cast<size_t>(start)], 0);
        EXPECT_EQ(c.column_period_b[static_cast<size_t>(start) - 1], -1);
    }
}

// A and B differ in shade wherever the chart is shown: as blocks, as the
// text output's ASCII and through a terminal's line-drawing set; a savings
// pair's two balances both grow.
TEST(CellChart, PairSeriesDifferInEveryCharacterSet) {
    LoanTerms savings;
    savings.kind = PlanKind::savings;
    savings.first_year = 2026;
    savings.first_year_periods = 12;
    savings.payment = savings.net_payment = 10000;
    savings.principal = 100000;
    savings.annual_rate = 6.0;
    savings.num_payments = 120;
    LoanTerms shorter = savings;
    shorter.annual_rate = 7.0;
    shorter.num_payments = 60;
    const struct {
        const char* name;
        PairChartData d;
    } cases[] = {
        {"loans", pair_chart_data(mortgage(), with(mortgage(), 25000000, 6.5, 180), 0)},
        {"savings", pair_chart_data(solved(savings), solved(shorter), 0)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const CellChart c = draw_pair_chart(k.d, "t", "a", "b", 80, 24);
        std::set<uint8_t> a, b;
        for (int y = c.balance_top; y < c.balance_top + c.balance_rows; ++y)
            for (int x = c.plot_left; x < c.width; ++x) {
                if (c.at(x, y).role == CellRole::series1) a.insert(c.at(x, y).ch);
                if (c.at(x, y).role == CellRole::series2) b.insert(c.at(x, y).ch);
            }
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        for (uint8_t x : a)
            for (uint8_t y : b) {
                SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y));
                EXPECT_NE(cell_utf8(x), cell_utf8(y));
                EXPECT_NE(cell_ascii(x), cell_ascii(y));
                EXPECT_NE(line_drawing_form(x), line_drawing_form(y));
            }
        if (k.d.a.kind == PlanKind::savings) {
            const std::vector<int> b_cols = columns_with(c, CellRole::series2);
            // Rows count from the top: a growing balance climbs.
            EXPECT_LT(top_row(c, b_cols.back(), CellRole::series2), top_row(c, b_cols.front(), CellRole::series2));
            EXPECT_LT(top_row(c, c.width - c.plot_left - 1, CellRole::series1), top_row(c, 0, CellRole::series1));
            // The five years' B ends at half the ten years'.
            EXPECT_EQ(b_cols.back(), static_cast<int>(std::lround((c.width - c.plot_left - 1) / 2.0)));
        }
    }
}
