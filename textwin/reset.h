// The library's start-of-program state in one call.
#pragma once

// Every global of the library to its start value: video state and colours,
// windows, input, forms and button style, the highlights of the pick menu
// and of the critical-error box. A test or a fuzz run calls it first, so
// that nothing one leaves behind reaches the next.
void textwin_reset();
