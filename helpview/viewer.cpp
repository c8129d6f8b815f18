#include "helpview/viewer.h"

#include <cstring>
#include <string>

#include "helpview/help_text.h"
#include "helpview/message_row.h"
#include "helpview/page.h"
#include "helpview/search.h"
#include "textwin/dialogs.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/lend.h"
#include "textwin/memory.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

constexpr HelpViewer VIEWER_START = {.width = 78, .height = 23, .frame = FRAME_DOUBLE, .placement = WN_CENTRED,
                                     .save = 1, .marker = '~', .start = "", .link_buffer = 0, .file = "",
                                     .loader = nullptr, .more = nullptr, .text = nullptr, .length = 0,
                                     .ready = 0};

constexpr int BACK_DEPTH = 15;
constexpr int DEFAULT_LINK_BUFFER = 255;
constexpr TopicCode RET = {{'R', 'E', 'T'}};

// A topic on the path followed, with where the user was in it when a link
// led on: the page's first line and the link highlighted (0: the page's
// own first choice), so that going back returns there.
struct BackEntry {
    TopicCode code;
    int first = -1;
    uint8_t link = 0;
};

struct Session {
    HelpViewer* viewer;
    HelpText text;
    bool plain;
    uint8_t style_at_start;
    bool search_pending = true;   // the start argument may still name a search word
    Topic topic{};
    BackEntry back[BACK_DEPTH] = {};
    int depth = 0;
    bool on_path = false;         // the topic shown is back[depth - 1]
    WNREC* window = nullptr;
    WNREC* before = nullptr;
    PageLinks links{};
    Page page{};
    int first = 0, after = 0;     // the page shown
    MessageRow message{};
    Book book{};                  // empty until the first search builds it
    char word[SEARCH_WORD_MAX + 1] = "";   // the word searched for
    bool hit_shown = false;       // the page shows the word found at hit
    Found hit{};
};

// What a key asks for: another page of the topic, another topic, a word
// found, or the end.
struct Step {
    enum Kind { show, follow, found, leave } kind;
    int first;
    TopicCode code;
    Found hit;
};

uint8_t style_of(const Session& s) {
    switch (header_byte(s.text, s.topic, 4)) {
    case 'p': return 0;
    case '1': return 1;
    case '2': return 2;
    case 's': return BUTTON_SHADOW;
    default: return s.style_at_start;
    }
}

// Makes topic the one shown: the style of its links, and its place on the
// back stack, with the place in it that going back returns to.
void enter_topic(Session& s, const Topic& topic, BackEntry entry = {}) {
    s.topic = topic;
    if (s.plain) return;
    button_style = style_of(s);
    if (!header_holds_ret(s.text, s.topic)) s.depth = 0;
    s.on_path = s.depth < BACK_DEPTH;
    entry.code = code_at(s.text, s.topic, 1);
    if (s.on_path) s.back[s.depth++] = entry;
}

// Keeps the page shown and its highlighted link with the topic's entry on
// the path, before a link leads away from it.
void keep_place(Session& s) {
    if (!s.on_path || s.depth == 0) return;
    s.back[s.depth - 1].first = s.first;
    s.back[s.depth - 1].link = s.links.bar.current;
}

bool whole(const Session& s) { return s.text.length == s.viewer->length; }

// Expands the rest of the text, where the loader left some.
void expand_rest(Session& s) {
    HelpViewer& v = *s.viewer;
    if (v.ready < v.length && v.more) v.ready = v.more(v.length);
    s.text.length = v.ready;
}

// The topic for code (or for the search word the start may still be) in
// the text as far as it is expanded.
bool lookup(Session& s, TopicCode code, Topic* found) {
    if (s.search_pending) search_word(s.text, s.viewer->start, &code);
    return find_topic(s.text, code, found);
}

// Finds the topic for code and enters it; false when the viewer is to
// close (no such topic, or "RET" with nowhere to go). A topic is taken
// from the part of the text expanded when it ends before that part does
// (search lines and topics come in order, so the whole text gives the
// same); else the rest is expanded first. Going back, place is where the
// user was in the topic gone back to; else it is left as it is.
bool choose_topic(Session& s, TopicCode code, BackEntry* place = nullptr) {
    if (s.plain) {
        expand_rest(s);
        enter_topic(s, {-1, -1, 0, s.text.length});
        return true;
    }
    code = upper_code(code);
    BackEntry back{};
    if (same_code(code, RET)) {
        if (s.depth <= 1) return false;
        s.depth -= 2;
        back = s.back[s.depth];
        code = back.code;
    }
    Topic found{};
    bool known = lookup(s, code, &found);
    if (!whole(s) && !(known && found.end < s.text.length)) {
        expand_rest(s);
        known = lookup(s, code, &found);
    }
    s.search_pending = false;
    if (!known) return false;
    enter_topic(s, found, back);
    if (place) *place = back;
    return true;
}

// The full-screen window, framed and titled in the help frame colour; with
// fatal errors off, so that a shortage comes back: 1 when it did not open.
int open_window(Session& s) {
    const HelpViewer& v = *s.viewer;
    std::string title = s.plain ? std::string(v.file ? v.file : "") : title_line(s.text);
    Lend<uint8_t> fatal(fatalon, 0);
    Lend<uint8_t> frame(clrtab[CLR_DLG_FRAME], clrtab[CLR_HELP_FRAME]);
    Lend<uint8_t> title_colour(clrtab[CLR_DLG_TITLE], clrtab[CLR_HELP_FRAME]);
    s.before = wncurrent;
    s.window = wnopen2(v.width, v.height, v.frame, v.placement, v.save, title.c_str());
    if (!s.window) return 1;
    s.message.window = s.window;
    vidcursor(0, CUR_KEEP);
    return 0;
}

// Where the topic's last page starts.
int last_page(const Session& s) { return walk_back(s.text, s.topic, s.topic.end, s.viewer->height); }

// The button bar drawing the page's links: in the link colours, with the
// labels exactly as the page shows them (a "~" in one is no hot letter),
// and without the bar's own shadows, which the page draws around its text.
struct LinkBar {
    Lend<uint8_t> plain{clrtab[CLR_BUTTON], clrtab[CLR_HELP_ALT]};
    Lend<uint8_t> focus{clrtab[CLR_BUTTON_FOCUS], clrtab[CLR_HELP_ALT_FOCUS]};
    Lend<uint8_t> style{button_style, static_cast<uint8_t>((button_style & ~BUTTON_SHADOW) | BUTTON_LITERAL)};
};

// Shows the page at first, with link (1-based) highlighted where the page
// has it, else the page's own first choice.
void show_page(Session& s, int first, int link = 0) {
    if (first < s.topic.start) first = s.topic.start;
    if (first >= s.topic.end) first = last_page(s);  // an empty topic stays an empty page
    s.first = first;
    s.hit_shown = false;
    MouseHide hide;
    s.after = draw_page(&s.page, first);
    if (s.links.bar.count == 0) return;
    if (link >= 1 && link <= s.links.bar.count && s.links.bar.current)
        s.links.bar.current = static_cast<uint8_t>(link);
    const bool shadowed = button_style & BUTTON_SHADOW;
    {
        LinkBar bar;
        show_buttons(&s.links.bar, s.window);
    }
    if (shadowed) draw_link_shadows(s.page);
}

// The link the key chose (1-based), or 0.
int chosen_link(Session& s, int16_t key) {
    if (s.links.bar.count == 0) return 0;
    LinkBar bar;
    int chosen = button_key(key, &s.links.bar, s.window);
    return chosen ? chosen - LINK_KEY_BASE : 0;
}

// The first line of the page a paging key asks for, or -1. Besides the
// keys of the page, those readers of long texts bring along: Space and f
// page on, b back, g and G go to the first and the last page, and so does
// the mouse wheel.
int page_for(const Session& s, int key) {
    const int height = s.viewer->height;
    switch (key) {
    case KEY_HOME:
    case KEY_CTRL_PGUP:
    case 'g': return s.topic.start;
    case KEY_PGDN:
    case ' ':
    case 'f':
    case KEY_WHEEL_DOWN: return s.after;
    case KEY_PGUP:
    case 'b':
    case KEY_WHEEL_UP: return walk_back(s.text, s.topic, s.first, height);
    case KEY_END:
    case KEY_CTRL_PGDN:
    case 'G': return last_page(s);
    case KEY_CTRL_HOME: return walk_back(s.text, s.topic, s.first, 0);
    case KEY_CTRL_END: {
        int next = after_form_feed(s.text, s.topic, s.after - 1);
        return next >= 0 ? next : last_page(s);
    }
    default: return -1;
    }
}

const Book& book(Session& s) {
    if (s.book.topics.empty()) {
        expand_rest(s);
        s.book = book_of(s.text, s.plain);
    }
    return s.book;
}

bool same_topic(const Topic& a, const Topic& b) { return a.header == b.header && a.start == b.start; }

// Looks for the word from just after the one the page shows, or else from
// the page's first line; says "Not found" on the message row when it is
// nowhere.
bool search(Session& s, Found* hit) {
    const Found from = s.hit_shown ? Found{s.hit.line, s.hit.col + 1} : Found{book_line_at(book(s), s.topic, s.first), 1};
    if (find_in_book(book(s), s.page, from.line, from.col, s.word, hit)) return true;
    message_show(&s.message, "Not found");
    return false;
}

// Reads a word on the message row; true when there is one to look for
// (Enter on an empty field looks for the last word again).
bool ask_word(Session& s) {
    char typed[SEARCH_WORD_MAX + 1];
    const bool entered = message_prompt(&s.message, typed);
    message_clear(&s.message);
    if (!entered || (!typed[0] && !s.word[0])) return false;
    if (typed[0]) {
        std::strcpy(s.word, typed);
        s.hit_shown = false;   // a new word is looked for from the page's start
    }
    return true;
}

// Shows the page the word was found on, highlighted there: the page shown
// when it holds the word, a later page of the same topic when the word
// comes after it, else the topic's page that holds it.
void show_found(Session& s, const Found& hit) {
    const BookLine line = s.book.lines[hit.line];
    int first = s.first;
    if (!same_topic(s.book.topics[line.topic], s.topic)) {
        keep_place(s);
        enter_topic(s, s.book.topics[line.topic]);
        first = s.topic.start;
    } else if (line.pos < s.first) {
        first = s.topic.start;
    }
    int row = 0;
    show_page(s, page_holding(s.page, first, line.pos, &row));
    highlight_cells(s.page, hit.col, row, static_cast<int>(std::strlen(s.word)));
    s.hit = hit;
    s.hit_shown = true;
}

// Reads keys until one does something.
Step next_step(Session& s) {
    for (;;) {
        lastkey = static_cast<int16_t>(kbwait_wheel());
        message_clear(&s.message);
        if (int k = chosen_link(s, lastkey)) return {Step::follow, 0, link_target(s.text, s.topic, k), {}};
        if (lastkey == KEY_ESC || lastkey == 'q') return {Step::leave, 0, {}, {}};
        Found hit{};
        if (((lastkey == '/' && ask_word(s)) || (lastkey == 'n' && s.word[0])) && search(s, &hit))
            return {Step::found, 0, {}, hit};
        int first = page_for(s, lastkey);
        if (first >= 0) return {Step::show, first, {}, {}};
    }
}

int load(HelpViewer& v) {
    if (v.text) return HELP_OK;
    if (!v.loader) return HELP_MISSING;
    uint16_t length = 0;
    char* text = v.loader(v.file, &length);
    if (length == 0) return HELP_MISSING;
    if (!text) return HELP_NOMEM;
    v.text = text;
    v.length = length;
    v.ready = v.more ? v.more(0) : length;
    return HELP_OK;
}

int run(Session& s) {
    if (int failed = load(*s.viewer)) return failed;
    s.text = {reinterpret_cast<const uint8_t*>(s.viewer->text), s.viewer->ready};
    s.page.text = &s.text;
    if (!choose_topic(s, code_of(s.viewer->start))) return HELP_NO_TOPIC;
    if (open_window(s) != 0) return HELP_NOMEM;
    show_page(s, s.topic.start);
    for (;;) {
        const Step step = next_step(s);
        switch (step.kind) {
        case Step::leave: return HELP_OK;
        case Step::show: show_page(s, step.first); break;
        case Step::found: show_found(s, step.hit); break;
        case Step::follow: {
            keep_place(s);
            BackEntry place{};
            if (!choose_topic(s, step.code, &place)) return HELP_OK;
            show_page(s, place.first >= 0 ? place.first : s.topic.start, place.link);
            break;
        }
        }
    }
}

}  // namespace

int helpview(HelpViewer* viewer) {
    Lend<uint8_t> style(button_style, button_style);
    int size = viewer->link_buffer ? viewer->link_buffer : DEFAULT_LINK_BUFFER;
    char* buffer = static_cast<char*>(mem_alloc(size));
    if (!buffer) return HELP_NOMEM;
    Session s{viewer, {}, viewer->start[0] == '\0', button_style};
    links_init(&s.links, buffer, size);
    s.page = {nullptr, &s.topic, s.plain, static_cast<uint8_t>(viewer->marker), viewer->width, viewer->height,
              CLR_HELP_TEXT, &s.links};
    int result = run(s);
    if (s.window) wnclose(s.window, s.before);
    mem_free(buffer);
    return result;
}

HelpViewer help_viewer = VIEWER_START;

void viewer_reset() { help_viewer = VIEWER_START; }

int helprun(const char* start, const char* file) {
    help_viewer.start = start;
    help_viewer.file = file;
    lastkey = 0;
    int result = helpview(&help_viewer);
    if (result == HELP_NOMEM) msgbox("Not Enough Memory to Load Help", clrtab[CLR_ERROR]);
    if (result == HELP_MISSING) msgbox("Help File Not Found", clrtab[CLR_ERROR]);
    lastkey = 0;
    return result;
}
