// What the calculator shows while it works: a line on the entry window that
// the screen's compute (around the engine's calls) and the print path write
// through.
#pragma once

// Shows a busy text on the entry window; null while there is none.
extern void (*calc_busy_text)(const char* text);
