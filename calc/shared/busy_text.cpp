#include "calc/shared/busy_text.h"

void (*calc_busy_text)(const char* text) = nullptr;
