// The command-line mode on any command line: reading the options never
// fails but with a message; a case that is taken is worked out and written
// in every format (to the null device, the workbook to a scratch file) without a value beyond the exact
// range, with its range inside the term; dated rows step forward in time,
// a savings goal worked out is reached, and an APR asked for is found.
// Two cases side by side (--vs) are read and worked out the same way: the
// difference is the second less the first, a refinance lends the first's
// balance (and the costs rolled in) and breaks even within the two terms,
// and all three formats are written.
//
// Input: the arguments after the program name, one a line.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/batch/batch_case.h"
#include "calc/batch/batch_compare.h"
#include "calc/batch/batch_options.h"
#include "calc/batch/batch_output.h"
#include "calc/start/reset.h"
#include "loan/apr.h"
#include "loan/goal.h"
#include "loan/rate_plan.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void write_all_formats(const BatchRequest& r, const LoanTerms& prepared, const LoanResults& results) {
    static const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (const BatchFormat format :
         {BatchFormat::text, BatchFormat::csv, BatchFormat::json, BatchFormat::ledger, BatchFormat::beancount,
          BatchFormat::xlsx}) {
        int write_error = 0;
        std::string error;
        switch (format) {
        case BatchFormat::text: write_error = write_batch_text(null_fd, r, prepared, results); break;
        case BatchFormat::csv: write_error = write_batch_csv(null_fd, r, prepared, results); break;
        case BatchFormat::json: write_error = write_batch_json(null_fd, r, prepared, results); break;
        case BatchFormat::ledger:
        case BatchFormat::beancount:
            // A journal's transactions are dated.
            if (prepared.dated) {
                BatchRequest journal = r;
                journal.format = format;
                write_error = write_batch_journal(null_fd, journal, prepared, results);
            }
            break;
        case BatchFormat::xlsx: {
            // The workbook is written by name: a scratch file of its own.
            static const std::string path = [] {
                const char* dir = std::getenv("TMPDIR");
                return std::string(dir && *dir ? dir : P_tmpdir) + "/fuzz-batch-" + std::to_string(getpid()) + ".xlsx";
            }();
            write_error = write_batch_xlsx(path.c_str(), r, prepared, results, error);
            unlink(path.c_str());
            break;
        }
        }
        check(write_error == 0);
    }
}

// The whole term of a shaped loan, walked again on its own.
void check_shaped_walk(const LoanTerms& prepared) {
    LoanTerms whole = prepared;
    whole.period_from = 1;
    whole.period_thru = PERIODS_MAX;
    int64_t principal = 0, balance = whole.principal;
    const LoanResults r = walk_schedule(whole, [&](const ScheduleRow& row, const LoanResults&) {
        check(row.balance >= 0 && row.payment >= 0 && row.interest >= 0 && row.extra >= 0);
        check(row.principal == row.payment + row.extra - row.interest && row.balance == balance - row.principal);
        principal += row.principal;
        balance = row.balance;
        return true;
    });
    check(balance == 0 && principal == whole.principal);
    check(r.balloon >= 0 && r.payments_made >= 1);
}

// Every row of a dated schedule after the one before it and within the
// years the mode takes; no interest or balance of a loan below 0.
void check_dated_rows(const LoanTerms& prepared) {
    int32_t before = prepared.funded_day;
    walk_schedule(prepared, [&](const ScheduleRow& row, const LoanResults&) {
        check(row.date > before);
        before = row.date;
        if (is_loan(prepared)) check(row.interest >= 0 && row.balance >= 0);
        return true;
    });
}

void check_comparison(int argc, const char* const* argv) {
    static const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    BatchComparison c;
    std::string error;
    if (read_batch_comparison(argc, argv, c, error) != 0) {
        check(!error.empty());
        return;
    }
    if (c.a.help || c.a.version) return;
    ComparedPlans p;
    if (work_out_comparison(c, p, error) != 0) {
        check(!error.empty());
        return;
    }
    const PlanComparison& f = p.figures;
    check(f.difference.payment == f.b.payment - f.a.payment);
    check(f.difference.total_payments == money_sub(f.b.total_payments, f.a.total_payments));
    check(f.difference.payoff_period == f.b.payoff_period - f.a.payoff_period);
    if (p.refinance) {
        const RefinanceResult& r = p.refinanced;
        check(r.amount == r.balance + (p.plan.roll_costs ? p.plan.costs : 0) && r.amount == f.b.amount);
        check(!r.breaks_even || (r.break_even_period >= 1 &&
                                 r.break_even_period <= std::max(f.a.payments_made - p.plan.at_period, f.b.payments_made)));
        // Whatever breaks even at the end has broken even by then.
        check(r.lifetime_saving < 0 || r.breaks_even);
    }
    check(write_comparison_text(null_fd, p) == 0);
    check(write_comparison_csv(null_fd, p) == 0);
    check(write_comparison_json(null_fd, p) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    calc_reset();
    std::vector<std::string> args = {"AMORTA"};
    std::string arg;
    for (size_t k = 0; k < size; ++k) {
        if (data[k] == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[k]);
        }
    }
    if (!arg.empty()) args.push_back(arg);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    if (is_comparison(static_cast<int>(argv.size()), argv.data())) {
        check_comparison(static_cast<int>(argv.size()), argv.data());
        return 0;
    }
    BatchRequest r;
    std::string error;
    if (read_batch_options(static_cast<int>(argv.size()), argv.data(), r, error) != 0) {
        check(!error.empty());
        return 0;
    }
    if (r.help || r.version) return 0;
    LoanTerms prepared;
    LoanResults results;
    if (prepare_batch_case(r, prepared, error) != 0 || check_batch_case(r, prepared, results, error) != 0) {
        check(!error.empty());
        return 0;
    }
    check(results.period_from >= 0 && results.period_from <= results.period_thru);
    // A payment kept through rate changes may run past the term.
    const int32_t term = prepared.shape.keep_payment ? results.payments_made : prepared.num_payments;
    if (r.mode == MODE_LOAN) check(results.period_thru <= term && results.payments_made >= 1);
    if (is_shaped(prepared)) check_shaped_walk(prepared);
    if (prepared.dated) check_dated_rows(prepared);
    if (r.has_goal && !(r.has_amount && r.has_payment && r.has_payments && r.has_rate))
        check(reaches_goal(prepared, r.goal));
    if (r.has_costs) check(loan_apr(prepared, r.costs).apr >= 0);
    write_all_formats(r, prepared, results);
    return 0;
}
