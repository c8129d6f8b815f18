#include "helpview/helpfile.h"
#include "helpview/reader.h"

// The first screen needs only the start of the text: the rest is expanded
// when the reader goes beyond it.
int main(int argc, char** argv) { return reader_main(argc, argv, helpload_first, helpload_more); }
