// Placeholder until the decoder is built: every file reads as missing.
#include "helpview/helpfile.h"

char* helpload(const char*, uint16_t* length) {
    *length = 0;
    return nullptr;
}

WNREC* wnprogress(int, const char*) { return nullptr; }
