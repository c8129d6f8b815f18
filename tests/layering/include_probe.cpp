// Compiled with one library's own flags: includes the header PROBE_HEADER
// names, to show whether that library may see it.
#include PROBE_HEADER
