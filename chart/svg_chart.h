// Both charts of a loan or a savings plan as SVG 1.1 text: above, the
// balance over the term as an area, with the plain terms' balance beside it
// so that the band between is what the extras and changes make of it; below,
// each year's principal (savings: deposits) and interest as stacked bars.
// Axes at round amounts and at years, a legend, markers at rate changes and
// at the payoff. However long the term, the area has at most one point for
// each unit of the drawing's width and the bars at most one for every few.
#pragma once

#include <string>

#include "chart/chart_data.h"

// The drawing's size in its own units (the viewBox; pixels when the
// standalone file is shown at its own size).
inline constexpr int SVG_CHART_WIDTH = 800;
inline constexpr int SVG_CHART_HEIGHT = 600;

// The colour of the balance area, which nothing else in the drawing has
// but the legend's swatch for it.
inline constexpr const char* SVG_BALANCE_COLOUR = "#2f6db5";

enum class SvgPlace : uint8_t {
    standalone,   // a file of its own: the XML declaration, width and height
    inline_html,  // inside an HTML page, sized by its style sheet
};

// title names the plan (the drawing's <title>, and its heading); every text
// is escaped for XML.
std::string svg_charts(const ChartData& data, const std::string& title, SvgPlace place);
