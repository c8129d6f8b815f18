// A virtual X display of the test's own (Xvfb) with one xterm on it. The
// test types through the server's keyboard and pointer (xdotool), reads the
// screen back as pixels (import) and reads what the terminal received from
// its log. Everything started ends with the object, or with the test should
// it die.
//
// Only that server is ever reached, whatever other X servers run and
// whatever DISPLAY and XAUTHORITY the test was given: its display number is
// one no other server listens on (away from the low numbers desktops and
// other tests take), both its sockets are checked to be the server's own
// before any client starts, it admits only clients with a cookie made for
// it, and every client (xdotool, import, xterm and what runs in it) is
// given that display and that cookie in place of the inherited ones.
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
    // Tries display numbers from first on; by default one that depends on
    // the process, so that tests running at once start apart.
    explicit XDisplay(int first = default_first_display());
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // "" when the server runs, else why it could not start.
    const std::string& why_not() const { return why_not_; }
    // Its name, ":N".
    const std::string& display() const { return display_; }
    static int default_first_display();
    // Runs an X client (found on the path) on this display alone.
    ProgramRun run(std::vector<std::string> argv);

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
    std::string start_server(const std::string& server, int number);
    std::vector<std::string> client_environment() const;
    TempDir dir_;
    pid_t server_ = -1, xterm_ = -1;
    std::string display_, why_not_, window_;
    int width_ = 0, height_ = 0, cell_w_ = 0, cell_h_ = 0;
};
