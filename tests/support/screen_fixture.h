// A fresh headless screen for every test, started the way the programs
// start: the video set up through vidinit, the mouse reset and shown when
// the display has one.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

using Cells = std::vector<Cell>;
// All the screen's cells as they are now.
Cells snapshot();
// How many cells differ between two screens.
int differences(const Cells& a, const Cells& b);

class ScreenTest : public ::testing::Test {
public:
    // UTF-8 text of len cells from absolute (col, row).
    static std::string text(int col, int row, int len);
    // The whole row, trailing blanks dropped.
    static std::string row_text(int row);
    static uint8_t ch(int col, int row);
    static uint8_t attr(int col, int row);
    // The console's attribute: that of a character written through the
    // console at its cursor, which moves on.
    static uint8_t console_attr();

    // Makes the absolute rectangle the current area and the console window.
    static void set_area(int left, int top, int right, int bottom);
    // A click: the button pressed and released at the absolute cell.
    static void click(int col, int row, int button = 1);
    // Lets the program wait once, so pending mouse input arrives.
    static void settle();

protected:
    // A derived fixture sets these in its constructor to start differently.
    bool colour = true;
    bool mouse = true;
    int method = 2;
    int adapter = 24;

    void SetUp() override;
};
