// A virtual X display of the test's own (Xvfb, on a display number the
// server picks, so that tests and users with X servers of their own do not
// meet) with one xterm on it. The test types through the server's keyboard
// and pointer (xdotool), reads the screen back as pixels (import) and reads
// what the terminal received from its log. Everything started ends with the
// object, or with the test should it die.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

// Pixels, 0xRRGGBB, row after row.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Image&) const = default;
};

struct XtermOptions {
    std::vector<std::string> command;       // what runs in it
    std::vector<std::string> environment;   // NAME=value added, NAME alone removed
    int cols = 80, rows = 24;
    std::string font = "DejaVu Sans Mono:antialias=false";
    int font_size = 11;
};

class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // "" when the server runs, else why it could not start.
    const std::string& why_not() const { return why_not_; }

    // Starts the xterm at the top left corner, without a frame or scroll
    // bar, logging what it receives; waits up to WAIT_MS for its window.
    // "" when it is up, else what went wrong.
    std::string start_xterm(const XtermOptions& options);
    // The xterm's window in pixels, and one cell of its text.
    int width() const { return width_; }
    int height() const { return height_; }
    int cell_width() const { return cell_w_; }
    int cell_height() const { return cell_h_; }
    // Everything the xterm received from the program so far.
    std::string received() const;

    // xdotool with its arguments (key names, text, pointer moves); true when it ran.
    bool xdotool(const std::vector<std::string>& args);
    // Gives the keyboard focus to the xterm, or takes it away (to the
    // screen's root window): xterm blinks only while it has the focus.
    bool focus(bool on);
    // The xterm's window as it shows now.
    Image screenshot();

private:
    ProgramRun run(std::vector<std::string> argv);
    TempDir dir_;
    pid_t server_ = -1, xterm_ = -1;
    std::string display_, why_not_, window_;
    int width_ = 0, height_ = 0, cell_w_ = 0, cell_h_ = 0;
};
