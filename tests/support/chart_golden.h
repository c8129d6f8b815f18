// The goldens of charts on the headless screen: the whole screen as text
// (block characters, or as a terminal without UTF-8 shows them) and its
// attributes, compared with a file of tests/data/chart.
#pragma once

#include <string>

#include "support/screen_fixture.h"

// The screen's rows of text, then a row of letters for each row of
// attributes, the letters named on the first line.
std::string golden_dump(const Cells& cells, bool line_drawing);

// Compares got with tests/data/chart/NAME; a screen that differs is
// written beside the test for a look (NAME.seen in the working directory).
void expect_golden(const std::string& got, const std::string& name);
