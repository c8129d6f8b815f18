// The help reader's start-of-program state in one call.
#pragma once

// The viewer's record (help_viewer), the loader's last failure and the
// progress box back to their start values. The window library has its own
// reset (textwin_reset); a test or a fuzz run calls both first.
void reader_reset();
