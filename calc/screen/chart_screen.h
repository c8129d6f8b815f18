// The chart of the last compute over the calculator: the balance over the
// term and each year's interest and principal, in a window of its own
// over the whole screen (F7 on the entry screen).
#pragma once

#include <cstdint>
#include <string>

#include "calc/shared/state.h"
#include "chart/cell_chart.h"

// Shows the chart of the terms the last compute solved (state.terms and
// state.results) until Esc, Enter or F7, which close it and give the
// screen back as it was. Meanwhile F8 prints the yearly totals through
// the print dialog, F1 opens the chart's help topic, and a click on a bar
// or a column shows its figures on the status row.
void show_chart(CalcState& state);

// The terms the chart draws: the last compute's, their years numbered
// from the print dialog's year (the current one before any dialog) when
// the compute left them unnumbered.
LoanTerms chart_terms(const CalcState& state);
// The same for other terms (a comparison's A and B), numbered alike.
LoanTerms chart_terms(const CalcState& state, LoanTerms terms);

// The attribute a cell of the role is drawn in, in the colours in use
// (a monochrome adapter's, the high-contrast scheme's or the normal ones).
uint8_t chart_attr(CellRole role);

// Draws the cells in the current window's inner area, each in its role's
// attribute, from the top left.
void draw_chart_cells(const CellChart& cells);
// Writes text, after a blank and padded to width, on inner row row in the
// dialogs' text colour: a chart window's status line.
void chart_status(const std::string& text, int row, int width);

// The status row's text while nothing is pointed at.
inline constexpr const char* CHART_KEYS = "Esc/Enter/F7 Close  F8 Print yearly totals  F1 Help  Click a bar or column";
