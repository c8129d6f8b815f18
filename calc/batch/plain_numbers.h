// The plain numbers of the command-line formats are the print path's, whose
// summary writes them too.
#pragma once

#include "calc/print/plain_numbers.h"
