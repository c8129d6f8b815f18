// Placeholder until the print path is built: amortization requests compute
// without printing and the summary prints nothing.
#include "calc/print.h"

void install_print_path() {}

void print_summary() {}
