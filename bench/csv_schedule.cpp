// 32,767-period CSV schedules, whole process: AMORTA's command-line mode
// against awk computing and printing the same table in one run. Both write
// into a pipe this program drains; their outputs must be the same bytes.
// Two schedules: a daily loan, and a weekly one dated from its first
// payment, its interest by actual days over 365, with 100 rate changes.
// Then the workbook (--format xlsx) of a 360-period loan and of the daily
// loan, whole process into the same pipe, beside the CSV of each.
//
//   csv_schedule [-n RUNS] AMORTA [AWK]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "pipe_run.h"

namespace {

// 20,000,000.00 at 4 % in 32,767 daily payments, the first year 2024.
const char* const DAILY_ARGS[] = {"--loan",     "--amount", "20000000", "--rate",   "4",    "--per-year",
                                  "365",        "--payments", "32767",  "--year",   "2024", "--schedule",
                                  "--format",   "csv"};

// The same table in awk: the payment from the annuity formula, each
// period's interest rounded as the calculator rounds (add 0.5000001 and
// cut toward zero), the last payment taking up what is left.
const char* const DAILY_AWK = R"(
function money(c,  s) { s = ""; if (c < 0) { s = "-"; c = -c }
    return s sprintf("%d.%02d", int(c / 100), c % 100) }
BEGIN {
    L = 2000000000; r = 4; m = 365; n = 32767; y0 = 2024
    i = r / (m * 100)
    P = int(L * (i / (1 - (1 + i) ^ (-n))) + 0.5000001)
    bal = L
    printf "period,year,period_in_year,payment,interest,principal,balance\r\n"
    for (k = 1; k <= n; k++) {
        it = int(bal * i + 0.5000001)
        pay = P; prin = pay - it; bal -= prin
        if (k == n) { prin += bal; pay += bal; bal = 0 }
        printf "%d,%d,%d,%s,%s,%s,%s\r\n", k, y0 + int((k - 1) / m), (k - 1) % m + 1, \
            money(pay), money(it), money(prin), money(bal)
    }
})";

// 20,000,000.00 at 4 % in 32,767 weekly payments from Monday 6 January
// 2025, the interest by actual days over 365, and the rate_changes() below.
const char* const WEEKLY_ARGS[] = {"--loan",  "--amount",    "20000000.00", "--payments",  "32767",
                                   "--per-year", "52",       "--rate",      "4",           "--start",
                                   "2025-01-06", "--day-count", "actual/365", "--schedule", "--format",
                                   "csv"};

// The same table in awk, the changes given as "R@K ..." in the variable
// changes. Each date a week after the one before; its year and its place
// among that year's payment dates (those before the first counted). A
// period's interest: the balance times the rate times 7/365, to the cent as
// the calculator rounds. At a change to another rate the payment is worked
// out again, to the cent, from the annuity formula at a 52nd of the new
// rate for the payments left; a balance and interest the payment covers
// are paid off; the last payment takes what is left. The rate in force
// ends each row.
const char* const WEEKLY_AWK = R"(
function money(c,  s) { s = ""; if (c < 0) { s = "-"; c = -c }
    return s sprintf("%d.%02d", int(c / 100), c % 100) }
function cent(x) { return int(x + 0.5000001) }
function month_days(y, mo) {
    if (mo != 2) return mo == 4 || mo == 6 || mo == 9 || mo == 11 ? 30 : 31
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0) ? 29 : 28 }
BEGIN {
    L = 2000000000; r = 4; m = 52; n = 32767; y = 2025; mo = 1; d = 6
    count = split(changes, list, " ")
    for (j = 1; j <= count; j++) { split(list[j], f, "@"); at[f[2] + 0] = f[1] + 0 }
    i = r / (m * 100)
    P = cent(L * (i / (1 - (1 + i) ^ (-n))))
    bal = L
    doy = d; for (j = 1; j < mo; j++) doy += month_days(y, j)
    year = y; in_year = int((doy - 1) / 7)
    printf "period,date,year,period_in_year,payment,interest,principal,balance,rate\r\n"
    for (k = 1; k <= n; k++) {
        if (k > 1) {
            d += 7
            if (d > month_days(y, mo)) { d -= month_days(y, mo); if (++mo > 12) { mo = 1; y++ } }
        }
        if (y == year) in_year++; else { year = y; in_year = 1 }
        if ((k in at) && at[k] != r) {
            r = at[k]; i = r / (m * 100)
            P = cent(bal * i / (1 - (1 + i) ^ (-(n - k + 1))))
        }
        it = cent(bal * (r / 100 * (7 / 365)))
        pay = P; due = bal + it
        if (due <= pay) { pay = due; bal = 0 }
        else { bal = due - pay; if (k == n) { pay += bal; bal = 0 } }
        printf "%d,%04d-%02d-%02d,%d,%d,%s,%s,%s,%s,%.4f\r\n", k, y, mo, d, year, in_year, \
            money(pay), money(it), money(pay - it), money(bal), r
        if (bal == 0) break
    }
})";

// 100 changes, every 324th period from 325 to 32,401, each to a rate from
// 2 % to 7 % in eighths, none the same as the one before.
std::vector<std::string> rate_changes() {
    std::vector<std::string> changes;
    for (int j = 1; j <= 100; ++j) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f@%d", 2 + (j * 37 % 41) / 8.0, 1 + j * 324);
        changes.push_back(text);
    }
    return changes;
}

// 250,000.00 at 6.5 % in 360 monthly payments.
const char* const MONTHLY_ARGS[] = {"--loan", "--amount", "250000", "--rate", "6.5", "--payments", "360",
                                    "--year", "2025", "--schedule"};

struct Case {
    const char* title;  // the AMORTA row's name in the table
    std::vector<std::string> amorta, awk;
    std::vector<double> wall[2], cpu[2];
    std::string outputs[2];
};

// The first line where the two tables part, for the message.
void show_difference(const Case& c) {
    const std::string& a = c.outputs[0];
    const std::string& b = c.outputs[1];
    const std::size_t at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    const std::size_t line = std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    const auto line_at = [at](const std::string& s) {
        const std::size_t from = s.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t begin = from == std::string::npos || at == 0 ? 0 : from + 1;
        return s.substr(begin, s.find_first_of("\r\n", begin) - begin);
    };
    std::fprintf(stderr, "%s: the two tables differ (%zu and %zu bytes), first at line %zu:\n  AMORTA: %s\n  awk:    %s\n",
                 c.title, a.size(), b.size(), line, line_at(a).c_str(), line_at(b).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const auto [runs, at] = read_runs(argc, argv);
    if (argc <= at) {
        std::fprintf(stderr, "usage: %s [-n RUNS] AMORTA [AWK]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[at];
    const std::string awk = argc > at + 1 ? argv[at + 1] : "awk";
    Case cases[2];
    cases[0].title = "AMORTA --loan ... --schedule --format csv";
    cases[0].amorta = {program};
    cases[0].amorta.insert(cases[0].amorta.end(), std::begin(DAILY_ARGS), std::end(DAILY_ARGS));
    cases[0].awk = {awk, DAILY_AWK};
    cases[1].title = "AMORTA --loan ... --start ... --day-count actual/365, 100 --rate-change";
    cases[1].amorta = {program};
    cases[1].amorta.insert(cases[1].amorta.end(), std::begin(WEEKLY_ARGS), std::end(WEEKLY_ARGS));
    std::string changes;
    for (const std::string& change : rate_changes()) {
        cases[1].amorta.insert(cases[1].amorta.end(), {"--rate-change", change});
        changes += (changes.empty() ? "" : " ") + change;
    }
    cases[1].awk = {awk, "-v", "changes=" + changes, WEEKLY_AWK};

    for (Case& c : cases) {
        for (int k = 0; k < runs; ++k) {
            for (int which = 0; which < 2; ++which) {  // side by side, turn about
                const Run r = run(which == 0 ? c.amorta : c.awk);
                if (r.status != 0) {
                    std::fprintf(stderr, "%s ended with status %d\n", which == 0 ? "AMORTA" : "awk", r.status);
                    return 1;
                }
                c.wall[which].push_back(r.wall_ms);
                c.cpu[which].push_back(r.cpu_ms);
                c.outputs[which] = r.out;
            }
        }
        if (c.outputs[0] != c.outputs[1]) {
            show_difference(c);
            return 1;
        }
    }
    // The workbooks, each beside the CSV of the same schedule.
    struct Workbook {
        const char* title;
        std::vector<std::string> args;
        std::vector<double> wall[2], cpu[2];
        std::size_t size[2] = {};
    } workbooks[2] = {{"360 periods", {std::begin(MONTHLY_ARGS), std::end(MONTHLY_ARGS)}, {}, {}},
                      {"32,767 daily periods", {std::begin(DAILY_ARGS), std::end(DAILY_ARGS) - 2}, {}, {}}};
    for (Workbook& w : workbooks) {
        for (int k = 0; k < runs; ++k) {
            for (int which = 0; which < 2; ++which) {
                std::vector<std::string> argv = {program};
                argv.insert(argv.end(), w.args.begin(), w.args.end());
                argv.insert(argv.end(), {"--format", which == 0 ? "xlsx" : "csv"});
                const Run r = run(argv);
                if (r.status != 0 || (which == 0 && r.out.compare(0, 4, "PK\x03\x04") != 0)) {
                    std::fprintf(stderr, "AMORTA --format %s ended with status %d (%zu bytes)\n",
                                 which == 0 ? "xlsx" : "csv", r.status, r.out.size());
                    return 1;
                }
                w.wall[which].push_back(r.wall_ms);
                w.cpu[which].push_back(r.cpu_ms);
                w.size[which] = r.out.size();
            }
        }
    }

    std::printf("32,767-period CSV schedules, daily %zu bytes and weekly dated %zu bytes, each the same from both;"
                " median of %d runs\n",
                cases[0].outputs[0].size(), cases[1].outputs[0].size(), runs);
    std::printf("| Program | Wall | CPU |\n|---|---|---|\n");
    for (const Case& c : cases) {
        const char* names[2] = {c.title, "awk, the same table"};
        for (int which = 0; which < 2; ++which)
            std::printf("| %s | %.2f ms | %.2f ms |\n", names[which], median(c.wall[which]), median(c.cpu[which]));
    }
    std::printf("\nWorkbooks (--format xlsx, formulas and cached values), whole process into a pipe, beside the CSV"
                " of the same schedule; median of %d runs\n\n",
                runs);
    std::printf("| Schedule | xlsx wall | xlsx CPU | xlsx bytes | CSV wall | CSV CPU |\n|---|---|---|---|---|---|\n");
    for (const Workbook& w : workbooks)
        std::printf("| %s | %.2f ms | %.2f ms | %zu | %.2f ms | %.2f ms |\n", w.title, median(w.wall[0]),
                    median(w.cpu[0]), w.size[0], median(w.wall[1]), median(w.cpu[1]));
    return 0;
}
