#include "helpview/viewer.h"

#include <string>

#include "helpview/help_text.h"
#include "helpview/page.h"
#include "textwin/dialogs.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/lend.h"
#include "textwin/memory.h"
#include "textwin/video.h"
#include "textwin/windows.h"

HelpViewer help_viewer = {78, 23, 2, 1, 1, '~', "", 0, "", nullptr, nullptr, 0};

namespace {

constexpr int BACK_DEPTH = 15;
constexpr int DEFAULT_LINK_BUFFER = 255;
constexpr TopicCode RET = {{'R', 'E', 'T'}};

struct Session {
    HelpViewer* viewer;
    HelpText text;
    bool plain;
    uint8_t style_at_start;
    bool search_pending = true;   // the start argument may still name a search word
    Topic topic{};
    TopicCode back[BACK_DEPTH] = {};
    int depth = 0;
    WNREC* window = nullptr;
    WNREC* before = nullptr;
    PageLinks links{};
    Page page{};
    int first = 0, after = 0;     // the page shown
};

// What a key asks for: another page of the topic, another topic, or the end.
struct Step {
    enum Kind { show, follow, leave } kind;
    int first;
    TopicCode code;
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

// Finds the topic for code and records it on the back stack; false when
// the viewer is to close (no such topic, or "RET" with nowhere to go).
bool choose_topic(Session& s, TopicCode code) {
    if (s.plain) {
        s.topic = {-1, -1, 0, s.text.length};
        return true;
    }
    code = upper_code(code);
    if (same_code(code, RET)) {
        if (s.depth <= 1) return false;
        s.depth -= 2;
        code = s.back[s.depth];
    }
    if (s.search_pending) search_word(s.text, s.viewer->start, &code);
    s.search_pending = false;
    if (!find_topic(s.text, code, &s.topic)) return false;
    button_style = style_of(s);
    if (!header_holds_ret(s.text, s.topic)) s.depth = 0;
    if (s.depth < BACK_DEPTH) s.back[s.depth++] = code_at(s.text, s.topic, 1);
    return true;
}

// The full-screen window, framed and titled in the help frame colour; with
// fatal errors off, so a shortage comes back as null.
bool open_window(Session& s) {
    const HelpViewer& v = *s.viewer;
    std::string title = s.plain ? std::string(v.file ? v.file : "") : title_line(s.text);
    Lend<uint8_t> fatal(fatalon, 0);
    Lend<uint8_t> frame(clrtab[CLR_DLG_FRAME], clrtab[CLR_HELP_FRAME]);
    Lend<uint8_t> title_colour(clrtab[CLR_DLG_TITLE], clrtab[CLR_HELP_FRAME]);
    s.before = wncurrent;
    s.window = wnopen2(v.width, v.height, v.frame, v.placement, v.save, title.c_str());
    if (!s.window) return false;
    vidcursor(0, CUR_KEEP);
    return true;
}

int end_page(const Session& s) { return walk_back(s.text, s.topic, s.topic.end, s.viewer->height); }

void show_page(Session& s, int first) {
    if (first < s.topic.start) first = s.topic.start;
    if (first >= s.topic.end) first = end_page(s);  // an empty topic stays an empty page
    s.first = first;
    MouseHide hide;
    s.after = draw_page(&s.page, first);
    if (s.links.bar.count == 0) return;
    Lend<uint8_t> plain(clrtab[CLR_BUTTON], clrtab[CLR_HELP_ALT]);
    Lend<uint8_t> focus(clrtab[CLR_BUTTON_FOCUS], clrtab[CLR_HELP_ALT_FOCUS]);
    show_buttons(&s.links.bar, s.window);
}

// The link the key chose (1-based), or 0.
int chosen_link(Session& s, int16_t key) {
    if (s.links.bar.count == 0) return 0;
    Lend<uint8_t> plain(clrtab[CLR_BUTTON], clrtab[CLR_HELP_ALT]);
    Lend<uint8_t> focus(clrtab[CLR_BUTTON_FOCUS], clrtab[CLR_HELP_ALT_FOCUS]);
    int chosen = button_key(key, &s.links.bar, s.window);
    return chosen ? chosen - LINK_KEY_BASE : 0;
}

// The first line of the page a paging key asks for, or -1.
int page_for(const Session& s, int key) {
    const int height = s.viewer->height;
    switch (key) {
    case KEY_HOME:
    case KEY_CTRL_PGUP: return s.topic.start;
    case KEY_PGDN: return s.after;
    case KEY_PGUP: return walk_back(s.text, s.topic, s.first, height);
    case KEY_END:
    case KEY_CTRL_PGDN: return end_page(s);
    case KEY_CTRL_HOME: return walk_back(s.text, s.topic, s.first, 0);
    case KEY_CTRL_END: {
        int next = after_form_feed(s.text, s.topic, s.after - 1);
        return next >= 0 ? next : end_page(s);
    }
    default: return -1;
    }
}

// Reads keys until one does something.
Step next_step(Session& s) {
    for (;;) {
        lastkey = static_cast<int16_t>(kbwait());
        if (int k = chosen_link(s, lastkey)) return {Step::follow, 0, link_target(s.text, s.topic, k)};
        if (lastkey == KEY_ESC) return {Step::leave, 0, {}};
        int first = page_for(s, lastkey);
        if (first >= 0) return {Step::show, first, {}};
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
    return HELP_OK;
}

int run(Session& s) {
    if (int failed = load(*s.viewer)) return failed;
    s.text = {reinterpret_cast<const uint8_t*>(s.viewer->text), s.viewer->length};
    s.page.text = &s.text;
    TopicCode code = code_of(s.viewer->start);
    for (;;) {
        // The window opens with the first topic found.
        if (!choose_topic(s, code)) return s.window ? HELP_OK : HELP_NO_TOPIC;
        if (!s.window && !open_window(s)) return HELP_NOMEM;
        Step step{Step::show, s.topic.start, {}};
        for (; step.kind == Step::show; step = next_step(s)) show_page(s, step.first);
        if (step.kind == Step::leave) return HELP_OK;
        code = step.code;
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
