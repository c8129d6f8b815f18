// The JSON format: one object, a member a line; schedule rows one a line.
#include <string>
#include <string_view>

#include "calc/batch_output.h"
#include "calc/batch_values.h"

namespace {

void write_string(Report& report, const std::string& text) { write_text(report, text.data(), text.size()); }

// first: no row has been written yet.
bool json_row(Report& report, const LoanTerms& s, const ScheduleRow& row, bool& first_row) {
    const char* names[ROW_COLUMNS_MAX];
    char values[ROW_COLUMNS_MAX][PLAIN_AMOUNT_SIZE];
    const int n = row_columns(s, names);
    row_values(s, row, values);
    std::string line = first_row ? "\n    {" : ",\n    {";
    for (int k = 0; k < n; ++k) {
        if (k) line += ", ";
        line += '"';
        line += names[k];
        line += "\": ";
        const bool text = std::string_view(names[k]) == "date";
        if (text) line += '"';
        line += values[k];
        if (text) line += '"';
    }
    line += '}';
    write_string(report, line);
    first_row = false;
    return report.status == PRINT_OK;
}

}  // namespace

int write_batch_json(int fd, const BatchRequest& r, const LoanTerms& terms, const LoanResults& results) {
    BatchStream stream(fd, false);
    Report& report = stream.report;
    const std::vector<SummaryValue> summary = batch_summary(terms, results, &r);
    std::string head = "{";
    for (std::size_t k = 0; k < summary.size(); ++k) {
        const SummaryValue& v = summary[k];
        head += k ? ",\n  \"" : "\n  \"";
        head += v.name;
        head += "\": ";
        head += v.quoted ? "\"" + v.value + "\"" : v.value;
    }
    write_string(report, head);
    if (r.schedule) {
        write_string(report, ",\n  \"schedule\": [");
        bool first_row = true;
        walk_schedule(terms, [&](const ScheduleRow& row, const LoanResults&) { return json_row(report, terms, row, first_row); });
        write_string(report, first_row ? "]" : "\n  ]");
    }
    write_string(report, "\n}\n");
    return stream.end_report();
}
