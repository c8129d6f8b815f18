// The keyboard: the BIOS type-ahead queue of key words and the DOS console
// input services over it.
#include <deque>

#include "platform/backend.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace {

// A queued key: its word, and the Alt key word it also reads as (0 none).
struct Entry {
    uint16_t word;
    uint16_t alt;
};

// The keyboard's whole state (keyboard_reset).
struct Keyboard {
    std::deque<Entry> queue;
    int pending_scan = -1;   // kb_dos_getch gave 0 and owes the scan code
};
Keyboard kb;

// The BIOS reading: the character, or the Alt key where there is none.
uint16_t bios_word(const Entry& e) { return e.word ? e.word : e.alt; }

void wait_for_key() {
    while (!kb_ready()) wait_input(-1);
}

}  // namespace

void keyboard_reset() { kb = Keyboard{}; }

bool keyboard_pending() { return kb.pending_scan >= 0 || !kb.queue.empty(); }

bool kb_ready() {
    if (keyboard_pending()) return true;
    current_backend()->pump(0);
    return !kb.queue.empty();
}

uint16_t kb_bios_read() {
    wait_for_key();
    if (kb.pending_scan >= 0) {
        uint16_t word = static_cast<uint16_t>(kb.pending_scan << 8);
        kb.pending_scan = -1;
        return word;
    }
    uint16_t word = bios_word(kb.queue.front());
    kb.queue.pop_front();
    return word;
}

int kb_dos_getch() {
    wait_for_key();
    if (kb.pending_scan >= 0) {
        int scan = kb.pending_scan;
        kb.pending_scan = -1;
        return scan;
    }
    uint16_t word = bios_word(kb.queue.front());
    kb.queue.pop_front();
    int ch = word & 0xFF;
    if (ch == 0) kb.pending_scan = word >> 8;
    return ch;
}

void kb_push(uint16_t word) {
    if (word != 0) kb.queue.push_back({word, 0});
}

void kb_push_meta(uint16_t word, uint16_t alt) {
    if (word != 0 || alt != 0) kb.queue.push_back({word, alt});
}

bool kb_take(uint16_t* word, uint16_t* alt) {
    if (!kb_ready()) return false;
    if (kb.pending_scan >= 0) {
        *word = static_cast<uint16_t>(kb.pending_scan << 8);
        *alt = 0;
        kb.pending_scan = -1;
        return true;
    }
    *word = kb.queue.front().word;
    *alt = kb.queue.front().alt;
    kb.queue.pop_front();
    return true;
}

// Characters carry no scan code: nothing in the library looks at it.
uint16_t key_word(int code) {
    if (code >= 1 && code <= 255) return static_cast<uint16_t>(code);
    if (code >= 256 && code <= 511) return static_cast<uint16_t>((code - 256) << 8);
    return 0;
}

void wait_input(int ms) {
    platform_present();
    current_backend()->pump(ms);
}
