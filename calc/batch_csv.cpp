// The CSV format (RFC 4180): records end in CR LF; no value needs quotes.
#include <cstring>

#include "calc/batch_output.h"
#include "calc/batch_values.h"

namespace {

void write_record(Report& report, const char* const fields[], int n) {
    char line[ROW_COLUMNS_MAX * PLAIN_AMOUNT_SIZE + 64];
    std::size_t length = 0;
    for (int k = 0; k < n; ++k) {
        if (k) line[length++] = ',';
        const std::size_t size = std::strlen(fields[k]);
        std::memcpy(line + length, fields[k], size);
        length += size;
    }
    std::memcpy(line + length, "\r\n", 2);
    write_text(report, line, length + 2);
}

bool csv_row(Report& report, const LoanTerms& s, const ScheduleRow& row) {
    char values[ROW_COLUMNS_MAX][PLAIN_AMOUNT_SIZE];
    const char* fields[ROW_COLUMNS_MAX];
    const int n = row_values(s, row, values);
    for (int k = 0; k < n; ++k) fields[k] = values[k];
    write_record(report, fields, n);
    return report.status == PRINT_OK;
}

void summary_record(Report& report, const BatchRequest& r, const LoanTerms& terms, const LoanResults& results) {
    const std::vector<SummaryValue> summary = batch_summary(terms, results, &r);
    std::vector<const char*> names, values;
    for (const SummaryValue& v : summary) {
        names.push_back(v.name);
        values.push_back(v.value.c_str());
    }
    write_record(report, names.data(), static_cast<int>(names.size()));
    write_record(report, values.data(), static_cast<int>(values.size()));
}

}  // namespace

int write_batch_csv(int fd, const BatchRequest& r, const LoanTerms& terms, const LoanResults& results) {
    BatchStream stream(fd, false);
    Report& report = stream.report;
    if (r.schedule) {
        const char* names[ROW_COLUMNS_MAX];
        write_record(report, names, row_columns(terms, names));
        walk_schedule(terms, [&](const ScheduleRow& row, const LoanResults&) { return csv_row(report, terms, row); });
    } else {
        summary_record(report, r, terms, results);
    }
    return stream.end_report();
}
