#include "calc/batch_output.h"
#include "calc/destinations.h"

BatchStream::BatchStream(int fd, bool page_breaks) : out(open_stream_destination(fd, error)) {
    begin_report(report, *out, page_breaks);
}

int BatchStream::end_report() {
    close_report(report);
    return report.status == PRINT_WRITE_ERROR ? error : 0;
}
