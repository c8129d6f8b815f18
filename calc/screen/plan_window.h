// What shows of the plan beside the calculator: the marker on the
// calculator window's top edge while a plan is in force, and after a
// compute a small window beside it with what the plan changes.
#pragma once

#include <string>
#include <vector>

#include "calc/shared/state.h"
#include "textwin/windows.h"

// The marker's text on the calculator window's top edge.
inline constexpr const char* PLAN_MARKER = " Plan in Force: F6 ";

// The top edge of the calculator window: the marker while the record's
// plan is in force for its mode, else the plain frame.
void show_plan_marker(WNREC* calc_window, const CalcState& state);

// The plan window's lines for the record's last compute (its terms and
// results): what the plan changes, each line at most PLAN_WINDOW_WIDTH.
inline constexpr int PLAN_WINDOW_WIDTH = 19;
std::vector<std::string> plan_window_lines(const CalcState& state);

// Opens (or draws again) the plan window beside calc_window, on the side
// with room, with plan_window_lines; closes it when the list is empty.
// The calculator window stays the current one.
void show_plan_window(WNREC* calc_window, const CalcState& state);
void close_plan_window();

// Program start: no plan window.
void plan_window_reset();
