#include "calc/print/summary_lines.h"

#include <algorithm>
#include <cstring>

#include "calc/print/plain_numbers.h"
#include "loan/apr.h"
#include "loan/dates.h"

namespace {

SummaryLine date_line(const char* name, const char* title, int32_t day) {
    char text[11];
    iso_date_text(day, text);
    return {name, title, text, "", true};
}

}  // namespace

std::vector<SummaryLine> summary_lines(const LoanTerms& t, const LoanResults& r, std::optional<int64_t> goal,
                                       std::optional<int64_t> costs) {
    std::vector<SummaryLine> lines;
    if (t.dated) {
        const PaymentDates dates(t.first_payment_day, t.periods_per_year);
        lines.push_back(date_line("first_date", "First Payment", t.first_payment_day));
        lines.push_back(date_line("last_date", "Last Payment", dates.date_of(r.payments_made > 0 ? r.payments_made : 1)));
    }
    if (goal) lines.push_back({"goal", "Goal", plain_amount(*goal), "", false});
    if (costs && is_loan(t)) {
        const AprFigures apr = loan_apr(t, *costs);
        lines.push_back({"costs", "Costs", plain_amount(*costs), "", false});
        lines.push_back({"apr", "APR", apr.found ? plain_rate(apr.apr) : "null", "%", false});
        lines.push_back(
            {"effective_rate", "Effective Rate", apr.found ? plain_rate(apr.effective_rate) : "null", "%", false});
    }
    return lines;
}

void summary_lines_report(Report& report, const std::vector<SummaryLine>& lines) {
    for (const SummaryLine& line : lines) {
        // A rate that cannot be found is said so, not shown as a figure.
        const bool missing = line.value == "null";
        const std::string text =
            std::string("     ") + line.title + ": " + (missing ? std::string("not found") : line.value + line.unit);
        std::memcpy(report.line, text.data(), std::min<std::size_t>(text.size(), REPORT_WIDTH));
        emit_line(report);
    }
}
