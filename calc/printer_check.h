// "Ready to Print?" and the status test of a printer port.
#pragma once

#include <string>

#include "platform/printer.h"

// "Ready to Print?" until the port's printer is ready (true) or the answer
// is not Yes (false). Between the two, a printer that is not ready gets the
// "Printer not ready" box with a line saying why.
bool confirm_printer(int port);

// That line: the cause, and the setting that chooses the port. where: the
// port's queue or device. It fits the width of a box on the screen.
std::string not_ready_reason(int port, PrinterStatus status, const std::string& where);
