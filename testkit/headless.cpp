// The in-memory backend. Input pushed by a test waits in one queue, in
// order, and arrives as the program polls and waits, the way a user's
// input arrives over time: keys at the head of the queue are type-ahead and
// come with any look; a mouse event comes only when the program waits, one
// per wait, and the keys behind it only after the program has looked once
// more, so it sees the mouse before them.
#include "testkit/headless.h"

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/key_decode.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "testkit/alloc_hook.h"

namespace {

enum class Kind { key, bytes, mouse };

struct Event {
    Kind kind = Kind::key;
    int code = 0;                // key
    std::string bytes;           // bytes
    int col = 0, row = 0, buttons = 0;  // mouse
};

struct Headless {
    std::deque<Event> input;
    bool mouse_ahead = false;    // a mouse event arrived and nothing looked since
    int bells = 0;
    int repaints = 0;
    std::vector<std::string> last_program;
    void (*starve)() = nullptr;
    void (*presented)() = nullptr;
};

Headless state;

void default_starve() {
    std::fputs("headless: the program waits for input and none is left\n", stderr);
    std::abort();
}

bool mouse_class(const Event& e) {
    return e.kind == Kind::mouse ||
           (e.kind == Kind::bytes && (e.bytes.find("\033[<") != std::string::npos ||
                                      e.bytes.find("\033[M") != std::string::npos));
}

void deliver(const Event& e) {
    switch (e.kind) {
    case Kind::key:
        kb_push(key_word(e.code));
        break;
    case Kind::bytes:
        decode_input(reinterpret_cast<const unsigned char*>(e.bytes.data()), e.bytes.size(), true);
        break;
    case Kind::mouse:
        mouse_event(e.col, e.row, e.buttons);
        break;
    }
}

// What arrives now; waiting is true when time passes (a wait, not a look).
bool arrive(bool waiting) {
    if (state.input.empty()) return false;
    if (mouse_class(state.input.front())) {
        if (!waiting) return false;
        deliver(state.input.front());
        state.input.pop_front();
        state.mouse_ahead = true;
        return true;
    }
    if (state.mouse_ahead && !waiting) {
        state.mouse_ahead = false;
        return false;
    }
    state.mouse_ahead = false;
    while (!state.input.empty() && !mouse_class(state.input.front())) {
        deliver(state.input.front());
        state.input.pop_front();
    }
    return true;
}

void present(const Cell*, int, int, uint16_t) {
    if (state.presented) state.presented();
}

bool pump(int ms) {
    if (arrive(ms != 0)) return true;
    if (ms == 0 || keyboard_pending()) return false;
    (state.starve ? state.starve : default_starve)();
    return arrive(true);
}

void forget() { ++state.repaints; }

void bell() { ++state.bells; }

void shutdown() {}

int run_program(const std::string&, const char* const* argv, const char*, int* status) {
    state.last_program.clear();
    for (; argv && *argv; ++argv) state.last_program.push_back(*argv);
    *status = 0;
    return 0;
}

// Input a test pushed arrives as during any wait; the destination is
// really waited for.
bool wait_output(int fd, int ms) {
    if (arrive(true)) return false;
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, ms) > 0;
}

Backend make_record() {
    Backend b = {"headless", present, pump, forget, bell, shutdown, run_program, true, true};
    b.wait_output = wait_output;
    return b;
}

Backend record = make_record();

Event& push(Kind kind) {
    state.input.push_back(Event{});
    state.input.back().kind = kind;
    return state.input.back();
}

const Cell* cell_at(int col, int row) { return on_screen(col, row) ? &screen_cell(col, row) : nullptr; }

}  // namespace

Backend* headless_backend() { return &record; }

void headless_begin(bool colour, bool mouse) {
    record.colour = colour;
    record.mouse = mouse;
    record.rows_shown = SCREEN_ROWS;
    platform_reset(&record);
    state = Headless{};
    screen_buffer_reset();
    console_reset();
    keyboard_reset();
    decode_reset();
    mouse_reset();
    set_alloc_hook(nullptr);
}

void headless_push_key(int code) { push(Kind::key).code = code; }

void headless_push_keys(std::string_view text) {
    for (unsigned char c : text) headless_push_key(c);
}

void headless_push_bytes(std::string_view bytes) {
    push(Kind::bytes).bytes = std::string(bytes);
}

void headless_push_mouse(int col, int row, int buttons) {
    Event& e = push(Kind::mouse);
    e.col = col;
    e.row = row;
    e.buttons = buttons;
}

std::string headless_row(int row) {
    std::string text;
    for (int col = 1; col <= SCREEN_COLS; ++col) cp437_append_utf8(text, headless_char(col, row));
    return text;
}

std::string headless_screen() {
    std::string text;
    for (int row = 1; row <= SCREEN_ROWS; ++row) text += headless_row(row) + '\n';
    return text;
}

uint8_t headless_char(int col, int row) {
    const Cell* c = cell_at(col, row);
    return c ? c->ch : 0;
}

uint8_t headless_attr(int col, int row) {
    const Cell* c = cell_at(col, row);
    return c ? c->attr : 0;
}

HeadlessCursor headless_cursor() {
    HeadlessCursor c;
    bios_cursor_pos(&c.col, &c.row);
    c.shape = bios_cursor_shape();
    c.visible = !(c.shape & 0x2000);
    return c;
}

int headless_bells() { return state.bells; }

int headless_repaints() { return state.repaints; }


std::vector<std::string> headless_last_program() { return state.last_program; }

void headless_on_starve(void (*hook)()) { state.starve = hook; }

void headless_set_rows_shown(int rows) { record.rows_shown = rows; }

void headless_on_present(void (*hook)()) { state.presented = hook; }
