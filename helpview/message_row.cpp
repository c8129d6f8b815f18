#include "helpview/message_row.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "textwin/input.h"
#include "textwin/video.h"

namespace {

constexpr int INDENT = 2;   // cells of frame kept before the text

struct Span {
    int left, right, row;   // absolute; the cells a text may cover
};

Span span_of(const MessageRow& r) {
    const WNREC& w = *r.window;
    return {w.left + INDENT, std::min<int>(w.right - INDENT, SCREEN_COLS), w.bottom};
}

bool usable(const MessageRow& r) {
    if (!r.window || !r.window->frame) return false;
    const Span s = span_of(r);
    return s.left <= s.right && on_screen(s.right, s.row);
}

// Saves the frame's cells, or puts them back over an earlier text.
void cover(MessageRow* r) {
    const Span s = span_of(*r);
    MouseHide hide;
    if (r->covered) con_puttext(s.left, s.row, s.right, s.row, r->frame);
    else con_gettext(s.left, s.row, s.right, s.row, r->frame);
    r->covered = true;
}

}  // namespace

void message_show(MessageRow* r, const char* text) {
    if (!usable(*r)) return;
    cover(r);
    const Span s = span_of(*r);
    const int n = std::min<int>(std::strlen(text) + 2, s.right - s.left + 1);
    char shown[SCREEN_COLS + 1];
    std::snprintf(shown, sizeof shown, " %s ", text);
    BareScreen screen;
    vidputs(shown, s.left, s.row, n, clrtab[CLR_HELP_TEXT]);
}

void message_clear(MessageRow* r) {
    if (!r->covered) return;
    const Span s = span_of(*r);
    MouseHide hide;
    con_puttext(s.left, s.row, s.right, s.row, r->frame);
    r->covered = false;
}

bool message_prompt(MessageRow* r, char* word) {
    word[0] = '\0';
    if (!usable(*r)) return false;
    cover(r);
    const Span s = span_of(*r);
    return ask_search_word(s.left, s.row, s.right - s.left - 1, clrtab[CLR_HELP_TEXT], word);
}
