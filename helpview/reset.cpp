#include "helpview/reset.h"

#include "helpview/helpfile.h"
#include "helpview/progress.h"
#include "helpview/viewer.h"

void reader_reset() {
    viewer_reset();
    helpload_reset();
    progress_reset();
}
