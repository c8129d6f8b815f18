// The JSON format: one object, a member a line; schedule rows one a line.
#include <string>
#include <string_view>

#include "calc/batch_output.h"
#include "calc/batch_values.h"
#include "calc/destinations.h"
#include "calc/print_job.h"

namespace {

void write_text(const std::string& text) { write_out(text.data(), static_cast<int>(text.size())); }

// first: no row has been written yet.
bool json_row(const LoanTerms& s, const ScheduleRow& row, bool& first_row) {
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
    write_text(line);
    first_row = false;
    return print_job.status == PRINT_OK;
}

}  // namespace

void write_batch_json(int fd, const BatchRequest& r, const LoanTerms& terms, const LoanResults& results) {
    open_stream_destination(fd, false);
    const std::vector<SummaryValue> summary = batch_summary(terms, results, &r);
    std::string head = "{";
    for (std::size_t k = 0; k < summary.size(); ++k) {
        const SummaryValue& v = summary[k];
        head += k ? ",\n  \"" : "\n  \"";
        head += v.name;
        head += "\": ";
        head += v.quoted ? "\"" + v.value + "\"" : v.value;
    }
    write_text(head);
    if (r.schedule) {
        write_text(",\n  \"schedule\": [");
        bool first_row = true;
        walk_schedule(terms, [&](const ScheduleRow& row, const LoanResults&) { return json_row(terms, row, first_row); });
        write_text(first_row ? "]" : "\n  ]");
    }
    write_text("\n}\n");
    close_destination();
}
