// The cell chart as text for a terminal or a file: UTF-8 block characters,
// with colours as SGR sequences when asked, or plain ASCII.
#pragma once

#include <string>

#include "chart/cell_chart.h"

struct ChartTextStyle {
    bool utf8 = true;     // block characters; else ASCII stand-ins
    bool colour = false;  // SGR colours by role, reset at each line's end
};

// The chart's rows, each ended by a newline, trailing blanks dropped.
std::string chart_text(const CellChart& chart, ChartTextStyle style);

// The character of a cell as UTF-8, and its plain ASCII stand-in.
std::string cell_utf8(uint8_t ch);
char cell_ascii(uint8_t ch);
