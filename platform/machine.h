// Start-of-run state of the emulated machine's parts, for a backend that
// starts over (the headless one does for every test).
#pragma once

struct Backend;

// The platform's own state afresh on backend b: b current and not shut
// down, Ctrl-C without a break hook. (backend.cpp)
void platform_reset(Backend* b);

void screen_buffer_reset();   // blank 07h cells, cursor home, shape 0607h
// Whether an EGA or VGA answers the BIOS's EGA query. Until this is called
// (and after a reset) one does on a colour display and none on a monochrome one.
void screen_buffer_set_ega(bool present);
void console_reset();         // window full screen, attribute 07h
void keyboard_reset();        // no keys queued
bool keyboard_pending();      // keys queued and not read yet
