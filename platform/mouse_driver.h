// What the mouse driver knows beyond the calls of platform.h.
#pragma once

// The driver's pointer is shown: shown once more than hidden since the reset.
bool mouse_pointer_shown();
// Driver function 4: puts the pointer at driver units, kept on the screen.
void mouse_set_position(int x, int y);
