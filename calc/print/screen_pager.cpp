#include "calc/print/screen_pager.h"

#include <cstring>
#include <string>

#include "calc/shared/help_places.h"
#include "platform/platform.h"
#include "textwin/dialogs.h"
#include "textwin/help_place.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/word_search.h"

namespace {

constexpr const char* CONTINUE_PROMPT = "Hit <Enter> to Continue...";
constexpr const char* NOT_FOUND = "Not found";

struct Pager {
    const ReportPages& pages;
    PageView view;
    char word[SEARCH_WORD_MAX + 1] = "";
    WordAt hit{};
    bool hit_shown = false;
    bool not_found = false;
    int prompt_col = 1;   // where the cursor waits, after the prompt
};

int window_width() { return vidstate.right - vidstate.left + 1; }
int prompt_row() { return vidstate.bottom - vidstate.top + 1; }

// The rows above the prompt that the terminal shows.
int rows_above_prompt() {
    const int shown = screen_rows_shown() - 1;
    return shown < prompt_row() - 1 ? shown : prompt_row() - 1;
}

void put_line(int row, std::string_view text) {
    con_gotoxy(1, row);
    vidwrite(text.data(), static_cast<int>(text.size()));
}

void draw_prompt_row(Pager& p) {
    const uint8_t attr = clrtab[CLR_PROMPT];
    const int row = prompt_row();
    msgline(CONTINUE_PROMPT, 1, row, 0, ML_CENTRE, attr);
    p.prompt_col = con_wherex();
    const int width = window_width();
    const std::string position = view_position(p.pages, p.view, width - 1 - p.prompt_col);
    if (!position.empty())
        vidputs(position.c_str(), width - static_cast<int>(position.size()), row, static_cast<int>(position.size()),
                attr);
    if (p.not_found) vidputs(NOT_FOUND, 2, row, static_cast<int>(std::strlen(NOT_FOUND)), attr);
    con_gotoxy(p.prompt_col, row);
}

void draw(Pager& p) {
    MouseHide hide;
    p.view.rows = rows_above_prompt();
    vidstate.attr = clrtab[CLR_NORMAL];
    vidclear();
    int row = 1;
    for (const std::string& line : p.pages.heading) put_line(row++, line);
    const int first_row = row;
    const std::size_t end = view_end(p.pages, p.view);
    for (std::size_t k = p.view.top; k < end; ++k) put_line(row++, line_text(p.pages, k));
    if (p.hit_shown && p.hit.line >= p.view.top && p.hit.line < end) {
        const std::string_view text = line_text(p.pages, p.hit.line);
        const int n = static_cast<int>(std::strlen(p.word));
        vidputs(text.data() + p.hit.col - 1, p.hit.col, first_row + static_cast<int>(p.hit.line - p.view.top), n,
                found_word_colour());
    }
    draw_prompt_row(p);
}

// The next key that is one: a held button waits for its release, and an
// input the key reader acted on itself (F1's help) gives KEY_NONE.
int next_key(Pager& p) {
    for (;;) {
        const int key = read_key();
        if (key == KEY_NONE) draw(p);   // back from the help
        if (key != KEY_NONE && !held_code(key)) return key;
    }
}

// Looks for the word from just after the place shown, or else from the
// view's first line; true when found.
bool search(Pager& p) {
    const WordAt from = p.hit_shown ? WordAt{p.hit.line, p.hit.col + 1} : WordAt{p.view.top, 1};
    WordAt found{};
    if (!find_in_pages(p.pages, from.line, from.col, p.word, &found)) {
        p.not_found = true;
        return false;
    }
    p.view.top = top_showing(p.pages, p.view, found.line);
    p.hit = found;
    p.hit_shown = true;
    return true;
}

// Reads a word on the prompt row: true when there is one to look for
// (Enter on an empty field looks for the last word again).
bool ask_word(Pager& p) {
    {
        MouseHide hide;
        const std::string blanks(static_cast<std::size_t>(window_width()), ' ');
        vidputs(blanks.c_str(), 1, prompt_row(), window_width(), clrtab[CLR_PROMPT]);
    }
    char typed[SEARCH_WORD_MAX + 1];
    const bool entered = ask_search_word(vidstate.left, vidstate.bottom, window_width() - 2, clrtab[CLR_PROMPT], typed);
    if (!entered || (!typed[0] && !p.word[0])) return false;
    if (typed[0]) {
        std::strcpy(p.word, typed);
        p.hit_shown = false;   // a new word is looked for from the view's top
    }
    return true;
}

PageMove move_of(int key, int* lines) {
    *lines = 1;
    switch (key) {
    case KEY_PGUP:
    case 'b': return PageMove::previous_page;
    case KEY_HOME:
    case 'g': return PageMove::first_page;
    case KEY_END:
    case 'G': return PageMove::last_page;
    case KEY_DOWN: return PageMove::line_down;
    case KEY_UP: return PageMove::line_up;
    case KEY_WHEEL_DOWN: *lines = WHEEL_LINES; return PageMove::line_down;
    case KEY_WHEEL_UP: *lines = WHEEL_LINES; return PageMove::line_up;
    default: return PageMove::next_page;   // Enter, Space, PgDn, and every other key
    }
}

}  // namespace

bool page_report(const ReportPages& pages) {
    HelpPlace place(PLACE_SCREEN_REPORT);
    WheelKeys wheel;
    const uint8_t cursor = vidstate.cursor;
    Pager p{pages, {}};
    bool ended = false;
    for (bool leave = false; !leave;) {
        draw(p);
        vidcursor(1, CUR_KEEP);
        int key = next_key(p);
        p.not_found = false;
        if (key == '/' && !ask_word(p)) {
            if (lastkey != KEY_CTRL_C) continue;
            key = KEY_CTRL_C;   // Ctrl-C in the prompt ends the report too
        }
        if (key == KEY_ESC || key == KEY_CTRL_C) {
            ended = page_of(pages, p.view.top) + 1 < page_count(pages);
            break;
        }
        if (key == '/' || (key == 'n' && p.word[0])) {
            search(p);
            continue;
        }
        int lines = 1;
        const PageMove move = move_of(key, &lines);
        const MoveResult moved = move_view(pages, p.view, move, lines);
        leave = moved.ended;
        if (moved.top != p.view.top) p.hit_shown = false;
        p.view.top = moved.top;
    }
    vidcursor(cursor, CUR_KEEP);
    return ended;
}
