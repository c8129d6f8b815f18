// The calculator from start to end: handlers, settings and options, the
// screen and the mouse, the main loop, the screen put back.
#pragma once

// Returns the exit status: 0 after the calculator, 1 after the usage text;
// with long options, that of run_long_options.
int run_amorta(int argc, char** argv);
