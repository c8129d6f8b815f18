// The yardstick for the calculator: a minimal ncursesw program that draws
// the calculator's framed, coloured window over a shaded backdrop and waits
// for a key, built with the same compiler, flags and curses library. The
// down and up arrow keys move the window a row (as the calculator's Alt-M
// does), for counting what curses sends for that; any other key ends it.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <clocale>
#include <cstring>

#include "calculator_window.h"

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    mousemask(ALL_MOUSE_EVENTS, nullptr);
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_CYAN);
    init_pair(2, COLOR_BLACK, COLOR_WHITE);
    // The calculator's backdrop: the dark shade, black on light grey, in
    // the locale's characters.
    cchar_t shade;
    const wchar_t dark_shade[] = {L'\u2593', L'\0'};
    setcchar(&shade, dark_shade, A_NORMAL, 2, nullptr);
    bkgrnd(&shade);
    int top = 0;
    WINDOW* w = newwin(WINDOW_ROWS, WINDOW_COLS, top, WINDOW_LEFT - 1);
    keypad(w, TRUE);
    wbkgd(w, COLOR_PAIR(1));
    box(w, 0, 0);
    for (int row = 0; row < WINDOW_ROWS - 2; ++row) {
        if (std::strchr(WINDOW_TEXT[row], '-')) mvwhline(w, row + 1, 1, ACS_HLINE, WINDOW_COLS - 2);
        else mvwaddstr(w, row + 1, 1, WINDOW_TEXT[row]);
    }
    wmove(w, 6, 31);
    refresh();
    wrefresh(w);
    for (int key; (key = wgetch(w)) == KEY_DOWN || key == KEY_UP;) {
        const int to = key == KEY_DOWN ? top + 1 : top - 1;
        if (to < 0 || to + WINDOW_ROWS > LINES) continue;
        top = to;
        mvwin(w, top, WINDOW_LEFT - 1);
        touchwin(stdscr);
        touchwin(w);
        wnoutrefresh(stdscr);
        wnoutrefresh(w);
        doupdate();
    }
    delwin(w);
    endwin();
    return 0;
}
