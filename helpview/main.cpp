#include "helpview/helpfile.h"
#include "helpview/reader.h"

int main(int argc, char** argv) { return reader_main(argc, argv, helpload); }
