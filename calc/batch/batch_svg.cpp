// The SVG format: both charts as one standalone SVG 1.1 document.
#include "calc/batch/batch_output.h"
#include "chart/chart_data.h"
#include "chart/svg_chart.h"

int write_batch_svg(int fd, const BatchRequest&, const LoanTerms& terms, const LoanResults& results) {
    BatchStream stream(fd, false);
    const std::string text = svg_charts(chart_data(terms), chart_title(terms, results), SvgPlace::standalone);
    write_text(stream.report, text.data(), text.size());
    return stream.end_report();
}
