// Try-out of the screen, the keyboard and the mouse in a real terminal:
// frames, shadows and hot letters, all 256 characters, and every key code
// and mouse event as it arrives. Esc twice or F10 quits.
#include <cstdio>
#include <cstring>
#include <string>

#include "textwin/input.h"
#include "textwin/video.h"

namespace {

constexpr uint8_t BACK = 0x17, PANEL = 0x30, TITLE = 0x1E, BUTTON = 0x70, BUTTON_HOT = 0x74;
constexpr int LOG_TOP = 18, LOG_ROWS = 6;
constexpr int NO_BREAK_SPACE = 0xFF;

struct Name {
    int code;
    const char* name;
};

constexpr Name names[] = {
    {KEY_CTRL_A, "KEY_CTRL_A"}, {KEY_BACKSPACE, "KEY_BACKSPACE"}, {KEY_TAB, "KEY_TAB"},
    {KEY_ENTER, "KEY_ENTER"}, {KEY_CTRL_Y, "KEY_CTRL_Y"}, {KEY_ESC, "KEY_ESC"},
    {KEY_SHIFT_TAB, "KEY_SHIFT_TAB"}, {KEY_ALT_X, "KEY_ALT_X"}, {KEY_ALT_M, "KEY_ALT_M"},
    {KEY_F1, "KEY_F1"}, {KEY_F2, "KEY_F2"}, {KEY_F3, "KEY_F3"}, {KEY_F4, "KEY_F4"},
    {KEY_F5, "KEY_F5"}, {KEY_F6, "KEY_F6"}, {KEY_F7, "KEY_F7"}, {KEY_F8, "KEY_F8"},
    {KEY_F9, "KEY_F9"}, {KEY_F10, "KEY_F10"}, {KEY_HOME, "KEY_HOME"}, {KEY_UP, "KEY_UP"},
    {KEY_PGUP, "KEY_PGUP"}, {KEY_LEFT, "KEY_LEFT"}, {KEY_RIGHT, "KEY_RIGHT"}, {KEY_END, "KEY_END"},
    {KEY_DOWN, "KEY_DOWN"}, {KEY_PGDN, "KEY_PGDN"}, {KEY_INS, "KEY_INS"}, {KEY_DEL, "KEY_DEL"},
    {KEY_CTRL_LEFT, "KEY_CTRL_LEFT"}, {KEY_CTRL_RIGHT, "KEY_CTRL_RIGHT"},
    {KEY_CTRL_END, "KEY_CTRL_END"}, {KEY_CTRL_PGDN, "KEY_CTRL_PGDN"},
    {KEY_CTRL_HOME, "KEY_CTRL_HOME"}, {KEY_CTRL_PGUP, "KEY_CTRL_PGUP"},
    {KEY_MOUSE_RIGHT_HELD, "KEY_MOUSE_RIGHT_HELD"}, {KEY_MOUSE_MIDDLE_HELD, "KEY_MOUSE_MIDDLE_HELD"},
    {KEY_MOUSE_LEFT_HELD, "KEY_MOUSE_LEFT_HELD"}, {KEY_MOUSE_RIGHT, "KEY_MOUSE_RIGHT"},
    {KEY_MOUSE_MIDDLE, "KEY_MOUSE_MIDDLE"}, {KEY_MOUSE_LEFT, "KEY_MOUSE_LEFT"},
};

std::string key_name(int code) {
    for (const Name& n : names)
        if (n.code == code) return n.name;
    int letter = kbletter(code);
    if (letter > ' ') return std::string("Alt-") + static_cast<char>(letter);
    if (code == ' ') return "Space";
    if (code == NO_BREAK_SPACE) return "No-break space";
    // Code page 437 characters show as themselves.
    if ((code > ' ' && code < 127) || (code >= 128 && code < 256)) return std::string("'") + static_cast<char>(code) + "'";
    if (code > 0 && code < ' ') return std::string("Ctrl-") + static_cast<char>('@' + code);
    if (code >= 256) return "scan " + std::to_string(code - 256);
    return "";
}

// Text padded or cut to width.
void put_field(const std::string& text, int x, int y, int width, uint8_t attr) {
    std::string s = text.substr(0, static_cast<size_t>(width));
    s.resize(static_cast<size_t>(width), ' ');
    vidputs(s.c_str(), x, y, width, attr);
}

void panel(int x1, int y1, int x2, int y2, int frame, const char* title) {
    for (int y = y1; y <= y2; ++y) put_field("", x1, y, x2 - x1 + 1, PANEL);
    vidbox(x1, y1, x2, y2, frame, PANEL);
    vidshadow(x1, y1, x2, y2);
    vidputs(title, x1 + 2, y1, 0, PANEL);
}

void button(const char* label, int x, int y) {
    int width = static_cast<int>(std::strlen(label)) - 1;
    vidputhot(label, x, y, BUTTON, BUTTON_HOT);
    vidshadow(x, y, x + width - 1, y);
}

void draw_screen() {
    vidfill(' ', BACK);
    vidbox(1, 1, 80, 25, FRAME_DOUBLE, BACK);
    vidputs(" keytest ", 36, 1, 0, TITLE);
    vidputs("Press keys, move and click the mouse. Esc twice or F10 quits.", 4, 2, 0, BACK);
    panel(3, 4, 38, 12, 1, " Input ");
    vidputs("Key code:", 5, 6, 0, PANEL);
    vidputs("Key name:", 5, 7, 0, PANEL);
    vidputs("Mouse at:", 5, 9, 0, PANEL);
    vidputs("Mouse key:", 5, 10, 0, PANEL);
    panel(43, 4, 78, 13, 2, " Code page 437 ");
    for (int ch = 0; ch < 256; ++ch) vidputc(ch, 45 + ch % 32, 5 + ch / 32, PANEL);
    button(" ~Help ", 4, 15);
    button(" ~Compute ", 14, 15);
    button(" F10 ~Quit ", 27, 15);
    vidputs("Events:", 3, LOG_TOP - 1, 0, BACK);
}

struct Log {
    std::string lines[LOG_ROWS];
    void add(const std::string& line) {
        for (int i = 0; i + 1 < LOG_ROWS; ++i) lines[i] = lines[i + 1];
        lines[LOG_ROWS - 1] = line;
        for (int i = 0; i < LOG_ROWS; ++i) put_field(lines[i], 3, LOG_TOP + i, 76, BACK);
    }
};

// alt: the Alt key the same bytes are outside text fields (the terminal
// sends Alt through the meta bit), or 0.
void show_key(Log& log, int code, int alt) {
    put_field(std::to_string(code), 16, 6, 20, PANEL);
    put_field(key_name(code), 16, 7, 20, PANEL);
    const std::string elsewhere = alt ? "  (outside text fields " + key_name(alt) + ")" : "";
    log.add("key   " + std::to_string(code) + "  " + key_name(code) + elsewhere);
}

void show_mouse(Log& log, int code, int& last_code) {
    char where[16];
    std::snprintf(where, sizeof where, "%d, %d", mscol, msrow);
    put_field(where, 16, 9, 20, PANEL);
    if (code == last_code) return;
    last_code = code;
    put_field(code ? std::to_string(code) + " " + key_name(code).substr(4) : "", 16, 10, 20, PANEL);
    if (code) log.add("mouse " + std::to_string(code) + "  " + key_name(code) + " at " + where);
}

}  // namespace

int main() {
    vidinit(VID_DIRECT, VID_DETECT | VID_MONO_COLOURS);
    if (msfunc(MS_RESET)) msfunc(MS_SHOW);
    draw_screen();
    vidcursor(0, CUR_KEEP);
    Log log;
    int last_mouse = -1;
    bool esc = false;
    for (;;) {
        int alt = 0;
        int code = kbpoll_text(&alt);
        if (code) {
            show_key(log, code, alt);
            if (code == KEY_F10 || (code == KEY_ESC && esc)) break;
            esc = code == KEY_ESC;
            continue;
        }
        int mouse = msactive ? mspoll() : 0;
        if (msactive) show_mouse(log, mouse, last_mouse);
        input_idle();
    }
    if (msactive) msfunc(MS_HIDE);
    vidclear();
    platform_shutdown();
    return 0;
}
