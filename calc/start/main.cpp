#include "calc/start/startup.h"

int main(int argc, char** argv) { return run_amorta(argc, argv); }
