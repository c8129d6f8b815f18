// The yardstick for the calculator's memory: a minimal ncursesw program that
// draws a framed, coloured screen and waits for a key, built with the same
// compiler, flags and curses library.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <clocale>

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    mousemask(ALL_MOUSE_EVENTS, nullptr);
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_CYAN);
    bkgd(ACS_CKBOARD);
    WINDOW* w = newwin(23, 35, 0, 22);
    wbkgd(w, COLOR_PAIR(1));
    box(w, 0, 0);
    mvwaddstr(w, 1, 4, "A minimal curses program");
    refresh();
    wrefresh(w);
    getch();
    delwin(w);
    endwin();
    return 0;
}
