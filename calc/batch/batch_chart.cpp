// The chart format: the cell chart as lines of text.
#include "calc/batch/batch_output.h"
#include "chart/cell_chart.h"
#include "chart/chart_text.h"
#include "platform/console_text.h"

int write_batch_chart(int fd, const LoanTerms& terms, const LoanResults& results, int width, int height,
                      const ChartTextStyle& style) {
    const CellChart chart = draw_cell_chart(chart_data(terms), chart_title(terms, results), width, height);
    const std::string text = chart_text(chart, style);
    return write_text_fd(fd, text.data(), text.size());
}
