// Real browsers run headless on a file, each in a profile of its own made
// for the run and removed after it: Chromium's DOM after parsing, and
// pictures of the page from Chromium and Firefox, read back as pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/run_program.h"

// The browsers' paths on the search path; "" when missing.
std::string chromium_program();
std::string firefox_program();

// Chromium's serialized DOM of the file once parsed (--dump-dom).
ProgramRun chromium_dom(const std::string& file);

// The file printed to a PDF as Chromium prints it (A4 or Letter as its
// locale has it), without the header and footer lines it adds by default.
ProgramRun chromium_pdf(const std::string& file, const std::string& pdf);

// A screenshot of the file at a window of width x height into png.
ProgramRun chromium_picture(const std::string& file, const std::string& png, int width, int height);
ProgramRun firefox_picture(const std::string& file, const std::string& png, int width, int height);

// A picture's pixels, row by row, as 0xRRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// The PNG read with ImageMagick; empty when it cannot be read.
Picture read_picture(const std::string& png);

