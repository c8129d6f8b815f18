// The CSV format (RFC 4180): records end in CR LF; no value needs quotes.
#include <cstring>

#include "calc/batch_output.h"
#include "calc/batch_values.h"
#include "calc/destinations.h"
#include "calc/print_job.h"

namespace {

void write_record(const char* const fields[], int n) {
    char line[ROW_COLUMNS_MAX * PLAIN_AMOUNT_SIZE + 64];
    std::size_t length = 0;
    for (int k = 0; k < n; ++k) {
        if (k) line[length++] = ',';
        const std::size_t size = std::strlen(fields[k]);
        std::memcpy(line + length, fields[k], size);
        length += size;
    }
    std::memcpy(line + length, "\r\n", 2);
    write_out(line, static_cast<int>(length + 2));
}

bool csv_row(const LoanTerms& s, const ScheduleRow& row) {
    char values[ROW_COLUMNS_MAX][PLAIN_AMOUNT_SIZE];
    const char* fields[ROW_COLUMNS_MAX];
    const int n = row_values(s, row, values);
    for (int k = 0; k < n; ++k) fields[k] = values[k];
    write_record(fields, n);
    return print_job.status == PRINT_OK;
}

void summary_record(const BatchRequest& r, const LoanTerms& terms, const LoanResults& results) {
    const std::vector<SummaryValue> summary = batch_summary(terms, results, &r);
    std::vector<const char*> names, values;
    for (const SummaryValue& v : summary) {
        names.push_back(v.name);
        values.push_back(v.value.c_str());
    }
    write_record(names.data(), static_cast<int>(names.size()));
    write_record(values.data(), static_cast<int>(values.size()));
}

}  // namespace

void write_batch_csv(int fd, const BatchRequest& r, const LoanTerms& terms, const LoanResults& results) {
    open_stream_destination(fd, false);
    if (r.schedule) {
        const char* names[ROW_COLUMNS_MAX];
        write_record(names, row_columns(terms, names));
        walk_schedule(terms, [&terms](const ScheduleRow& row, const LoanResults&) { return csv_row(terms, row); });
    } else {
        summary_record(r, terms, results);
    }
    close_destination();
}
