// "Ready to Print?", the status test of a printer port and its opening.
#pragma once

#include <string>

#include "calc/print/print_environment.h"

// "Ready to Print?" until the port's printer is ready and open (true, *fd
// its descriptor) or the answer is not Yes ("Print Cancelled", false).
// Between the two, a printer that is not ready or does not open gets the
// "Printer not ready" box with a line saying why.
bool open_printer(int port, int* fd);

// That line: the cause, and the setting that chooses the port. where: the
// port's queue or device. It fits the width of a box on the screen.
std::string not_ready_reason(int port, PrinterStatus status, const std::string& where);
