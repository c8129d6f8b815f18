/*
 * Turns a command line into a BatchRequest and refuses options that do not fit together.
 * read_batch_options walks the arguments once, looks each one up in the OPTIONS table and has that
 * row's apply function parse the value into the request, while Seen records which rows were given.
 * Checks that compare one option with another wait until the arguments are used up and
 * check_request runs, so they do not depend on the order of options. Parsers and checks return 0
 * for success, or 1 with a message; a parser's message speaks of the value, and the caller puts
 * the option's name before it.
 */
#include "calc/batch/batch_options.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "calc/batch/journal_names.h"
#include "calc/print/plain_numbers.h"
#include "chart/cell_chart.h"
#include "loan/dates.h"
#include "textwin/numtext.h"

namespace {

// A number as written: digits, optionally in groups of three parted by
// commas, then optionally a point and more digits.
struct Written {
    // A minus is recorded, not refused, so that each caller can word its own message for a
    // negative number.
    bool negative = false;
    // The commas are gone, but zeros stay as typed, so the length of fraction is the number of
    // decimals the user wrote.
    std::string whole, fraction;  // digits only
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits with thousands separators: 1,000 and 1000, never 1,00 or ,100.
bool read_whole(const std::string& text, std::string& digits) {
    // The first comma fixes where all the others must stand.
    const std::size_t comma = text.find(',');
    // From the first comma on, the text must be whole groups of a comma and three digits, a
    // multiple of 4 long: 1,000 leaves 4 characters and passes, 1,00 leaves 3 and fails. Text
    // without a comma passes this test at any length, even empty.
    if (comma == 0 || (comma != std::string::npos && (comma > 3 || (text.size() - comma) % 4 != 0))) return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // In 12,345,678 the first comma is at 2, so commas are required at 2 and 6 and digits
        // everywhere else.
        const bool separator = comma != std::string::npos && k >= comma && (k - comma) % 4 == 0;
        if (separator ? text[k] != ',' : !is_digit(text[k])) return false;
        // Digits are added as they are read, so after a false return the output may hold a part of
        // the number and must not be used.
        if (!separator) digits += text[k];
    }
    return true;
}

// Accepts one leading minus and nothing else before the digits; a plus sign or a space fails as a
// character that is no digit.
bool read_written(const std::string& text, Written& out) {
    std::string rest = text;
    if (!rest.empty() && rest[0] == '-') {
        out.negative = true;
        rest.erase(0, 1);
    }
    // Without a point, find returns npos and the substr below takes the whole text.
    const std::size_t point = rest.find('.');
    const std::string whole = rest.substr(0, point);
    if (point != std::string::npos) {
        out.fraction = rest.substr(point + 1);
        // A second point ends up in the fraction and fails here, as in 1.2.3.
        for (const char c : out.fraction)
            if (!is_digit(c)) return false;
    }
    if (!read_whole(whole, out.whole)) return false;
    // One side of the point may be empty, so .5 and 5. are numbers, but an empty text, a lone
    // minus or a lone point is not.
    return !(out.whole.empty() && out.fraction.empty());
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The digits as a number up to limit; false beyond it.
bool digits_value(const std::string& digits, int64_t limit, int64_t* value) {
    // v is at most limit whenever another digit is taken in, so a text of any length cannot
    // overflow as long as limit * 10 + 9 fits in int64_t. No digits at all give 0, and *value is
    // left alone on failure.
    int64_t v = 0;
    for (const char c : digits) {
        v = v * 10 + (c - '0');
        if (v > limit) return false;
    }
    *value = v;
    return true;
}

// Both ends belong to the range.
std::string range_text(int64_t low, int64_t high) {
    return "out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")";
}

int read_count(const std::string& text, int32_t low, int32_t high, int32_t* count, std::string& why) {
    Written w;
    // The order matters: read_written has refused an empty text before back() is called. The last
    // test catches 5., whose fraction is empty like that of 5.
    if (!read_written(text, w) || !w.fraction.empty() || text.back() == '.') {
        why = quoted(text) + " is not a whole number";
        return 1;
    }
    int64_t value = 0;
    // digits_value has to run before value is compared with low. Past this test value lies between
    // low and high, so the cast to int32_t loses nothing. A minus is refused even before 0.
    if (w.negative || !digits_value(w.whole, high, &value) || value < low) {
        why = quoted(text) + " is " + range_text(low, high);
        return 1;
    }
    *count = static_cast<int32_t>(value);
    return 0;
}

// Percent, with or without its sign: 8.25 or 8.25%.
int read_rate(const std::string& text, double* rate, std::string& why) {
    Written w;
    // Only one percent sign is taken off; a second one is left in the text and fails as a
    // character that is no digit.
    const bool percent_sign = !text.empty() && text.back() == '%';
    if (!read_written(percent_sign ? text.substr(0, text.size() - 1) : text, w)) {
        why = quoted(text) + " is not a number";
        return 1;
    }
    if (w.negative) {
        why = quoted(text) + " is negative";
        return 1;
    }
    // As the rate field shows it: what is computed is what is printed.
    if (w.fraction.size() > RATE_DECIMALS) {
        // Decimals count as typed, so 6.50000 is refused although 6.5 is accepted.
        why = quoted(text) + " has more than four decimals";
        return 1;
    }
    // Put together again without commas and always with a point: 8 becomes "8." and .5 stays ".5".
    const double value = decimal_real((w.whole + "." + w.fraction).c_str());
    // The rate field shows up to 99.9999.
    if (!real_fits(value, RATE_WIDTH, RATE_DECIMALS)) {
        why = quoted(text) + " is out of range (below 100)";
        return 1;
    }
    *rate = value;
    return 0;
}

// --extra X, X@K or X@K-L.
int read_extra(const std::string& text, ExtraPayment& extra, std::string& why) {
    // 100 applies from period 1 to PERIODS_MAX, 100@5 to period 5 alone, and 100@5-12 to periods 5
    // through 12. With no @ the substr below is the whole text.
    const std::size_t at = text.find('@');
    if (read_batch_amount(text.substr(0, at), &extra.amount, why) != 0) return 1;
    extra.from = 1;
    extra.thru = PERIODS_MAX;
    if (at == std::string::npos) return 0;
    const std::string periods = text.substr(at + 1);
    const std::size_t dash = periods.find('-');
    if (read_count(periods.substr(0, dash), 1, PERIODS_MAX, &extra.from, why) != 0) return 1;
    // A period without a dash is a range of one; the end is overwritten below when there is one. A
    // dash with nothing after it fails in read_count, which takes no empty text.
    extra.thru = extra.from;
    if (dash == std::string::npos) return 0;
    if (read_count(periods.substr(dash + 1), 1, PERIODS_MAX, &extra.thru, why) != 0) return 1;
    // Equal ends are allowed and mean a single period.
    if (extra.thru < extra.from) {
        why = quoted(text) + ": period " + std::to_string(extra.thru) + " is before " + std::to_string(extra.from);
        return 1;
    }
    return 0;
}

// --rate-change R@K: the rate R from period K on.
int read_rate_change(const std::string& text, RateChange& change, std::string& why) {
    const std::size_t at = text.find('@');
    if (at == std::string::npos) {
        why = quoted(text) + " is not RATE@PERIOD";
        return 1;
    }
    if (read_rate(text.substr(0, at), &change.annual_rate, why) != 0) return 1;
    // Only the general limit is tested here. Whether the period lies within the loan is left to
    // check_shape, since --payments may come later on the command line.
    return read_count(text.substr(at + 1), 1, PERIODS_MAX, &change.from, why);
}

using Apply = int (*)(BatchRequest& r, const std::string& value, std::string& why);

// One row of the option table. takes_value decides whether the next argument is consumed as the
// value, and repeats whether the option may be given more than once. apply is a plain function
// pointer, so the lambdas in the table cannot capture anything and work only through their
// parameters.
struct Option {
    const char* name;
    bool takes_value;
    bool repeats;
    Apply apply;
};

int read_date(const std::string& text, int32_t* day, std::string& why) {
    if (read_iso_date(text.c_str(), day)) return 0;
    why = quoted(text) + " is not a date YYYY-MM-DD of the years 1 to 9999";
    return 1;
}

int read_day_count(const std::string& text, DayCount* count, std::string& why) {
    if (day_count_named(text, count)) return 0;
    why = quoted(text) + " is not " + DAY_COUNT_NAMES;
    return 1;
}

int set_mode(BatchRequest& r, int16_t mode, std::string& why) {
    // A mode of 0 means that none has been chosen yet; check_request refuses a request that still
    // has it at the end.
    if (r.mode != 0 && r.mode != mode) {
        // The message starts with "--", which tells read_batch_options not to put an option name
        // before it.
        why = "--loan and --savings exclude each other";
        return 1;
    }
    r.mode = mode;
    return 0;
}

// An option whose value is kept as it is written, checked later.
template <std::string BatchRequest::*Field>
int set_text(BatchRequest& r, const std::string& v, std::string&) {
    // The field is a template argument, so each text option gets a function of its own that fits
    // Apply without a capture.
    r.*Field = v;
    return 0;
}

// A row's position here is also its index in Seen::given. Code finds rows by name, so they can be
// moved or added freely, but a name must appear only once because find_option stops at the first
// match.
const Option OPTIONS[] = {
    {"--loan", false, false, [](BatchRequest& r, const std::string&, std::string& why) {
         return set_mode(r, MODE_LOAN, why);
     }},
    {"--savings", false, false, [](BatchRequest& r, const std::string&, std::string& why) {
         return set_mode(r, MODE_SAVINGS, why);
     }},
    {"--amount", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         // The flag tells an amount given as 0 from one left out, which check_values treats
         // differently.
         r.has_amount = true;
         return read_batch_amount(v, &r.amount, why);
     }},
    {"--payment", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         r.has_payment = true;
         return read_batch_amount(v, &r.payment, why);
     }},
    {"--payments", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         r.has_payments = true;
         // 0 is let through here because a savings plan may have it; check_values refuses it for a
         // loan.
         return read_count(v, 0, PERIODS_MAX, &r.payments, why);
     }},
    {"--rate", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         r.has_rate = true;
         return read_rate(v, &r.rate, why);
     }},
    {"--escrow", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         return read_batch_amount(v, &r.escrow, why);
     }},
    {"--fees", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         // Shares the field of --escrow. check_mode allows --escrow only for loans and --fees only
         // for savings, so the two cannot both reach a finished request.
         return read_batch_amount(v, &r.escrow, why);
     }},
    {"--per-year", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         return read_count(v, 1, BATCH_PER_YEAR_MAX, &r.per_year, why);
     }},
    {"--from", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         return read_count(v, 1, PERIODS_MAX, &r.from, why);
     }},
    {"--thru", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         return read_count(v, 1, PERIODS_MAX, &r.thru, why);
     }},
    {"--rule78", false, false, [](BatchRequest& r, const std::string&, std::string&) {
         // --rule78 and --begin write the same field, but check_mode ties each to a different
         // mode, so one cannot silently replace the other.
         r.type = '7';
         return 0;
     }},
    {"--begin", false, false, [](BatchRequest& r, const std::string&, std::string&) {
         r.type = 'B';
         return 0;
     }},
    {"--extra", true, true, [](BatchRequest& r, const std::string& v, std::string& why) {
         ExtraPayment extra{};
         if (read_extra(v, extra, why) != 0) return 1;
         r.extras.push_back(extra);
         return 0;
     }},
    {"--schedule", false, false, [](BatchRequest& r, const std::string&, std::string&) {
         r.schedule = true;
         return 0;
     }},
    {"--format", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         // Names must match exactly, in lower case and unshortened.
         if (v == "text") r.format = BatchFormat::text;
         else if (v == "csv") r.format = BatchFormat::csv;
         else if (v == "json") r.format = BatchFormat::json;
         else if (v == "ledger") r.format = BatchFormat::ledger;
         else if (v == "beancount") r.format = BatchFormat::beancount;
         else if (v == "xlsx") r.format = BatchFormat::xlsx;
         else if (v == "chart") r.format = BatchFormat::chart;
         else if (v == "svg") r.format = BatchFormat::svg;
         else if (v == "html") r.format = BatchFormat::html;
         else {
             why = quoted(v) + " is not text, csv, json, ledger, beancount, xlsx, chart, svg or html";
             return 1;
         }
         return 0;
     }},
    {"--output", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         // An empty value can arrive through --output= or as an empty argument.
         if (v.empty()) {
             why = "needs a file name";
             return 1;
         }
         r.output = v;
         return 0;
     }},
    {"--width", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         return read_count(v, CHART_MIN_WIDTH, CHART_MAX_WIDTH, &r.width, why);
     }},
    {"--height", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         return read_count(v, CHART_MIN_HEIGHT, CHART_MAX_HEIGHT, &r.height, why);
     }},
    {"--year", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         return read_count(v, 1, BATCH_YEAR_MAX, &r.year, why);
     }},
    {"--first-year-periods", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         return read_count(v, 1, BATCH_PER_YEAR_MAX, &r.first_year_periods, why);
     }},
    {"--page-lines", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         return read_count(v, BATCH_PAGE_LINES_MIN, BATCH_PAGE_LINES_MAX, &r.page_lines, why);
     }},
    // The loan's shape.
    {"--rate-change", true, true, [](BatchRequest& r, const std::string& v, std::string& why) {
         RateChange change{};
         if (read_rate_change(v, change, why) != 0) return 1;
         // Two changes in the same period would leave its rate undecided, so the second is
         // refused. The list keeps the order of the command line and is not sorted here.
         for (const RateChange& c : r.shape.rate_changes) {
             if (c.from == change.from) {
                 why = quoted(v) + ": period " + std::to_string(c.from) + " has a rate change already";
                 return 1;
             }
         }
         r.shape.rate_changes.push_back(change);
         return 0;
     }},
    {"--keep-payment", false, false, [](BatchRequest& r, const std::string&, std::string&) {
         r.shape.keep_payment = true;
         return 0;
     }},
    {"--interest-only", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         return read_count(v, 0, PERIODS_MAX, &r.shape.interest_only, why);
     }},
    {"--amortize-over", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         return read_count(v, 1, PERIODS_MAX, &r.shape.amortize_over, why);
     }},
    {"--balloon", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         r.shape.has_balloon = true;
         return read_batch_amount(v, &r.shape.balloon, why);
     }},
    // Dated rows, day counts, costs and goals.
    {"--start", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         r.has_start = true;
         return read_date(v, &r.start_day, why);
     }},
    {"--funded", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         r.has_funded = true;
         return read_date(v, &r.funded_day, why);
     }},
    {"--day-count", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         r.has_day_count = true;
         return read_day_count(v, &r.day_count, why);
     }},
    {"--costs", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         r.has_costs = true;
         return read_batch_amount(v, &r.costs, why);
     }},
    {"--future-value", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         // With a goal, a savings plan may leave out one of its four values; see check_values.
         r.has_goal = true;
         return read_batch_amount(v, &r.goal, why);
     }},
    // Journals: the accounts, checked once the format is known, and the commodity.
    {"--account-loan", true, false, set_text<&BatchRequest::account_loan>},
    {"--account-savings", true, false, set_text<&BatchRequest::account_savings>},
    {"--account-interest", true, false, set_text<&BatchRequest::account_interest>},
    {"--account-escrow", true, false, set_text<&BatchRequest::account_escrow>},
    {"--account-fees", true, false, set_text<&BatchRequest::account_fees>},
    {"--account-from", true, false, set_text<&BatchRequest::account_from>},
    {"--currency", true, false, [](BatchRequest& r, const std::string& v, std::string& why) {
         // Unlike the accounts, the currency is checked at once, because its check does not depend
         // on the journal format.
         r.currency = v;
         return check_currency(v, why);
     }},
};

// Taken from the table, so the array in Seen grows with it.
constexpr std::size_t OPTION_COUNT = sizeof OPTIONS / sizeof OPTIONS[0];

const Option* find_option(const std::string& name) {
    for (const Option& o : OPTIONS)
        if (name == o.name) return &o;
    return nullptr;
}

struct Seen {
    bool given[OPTION_COUNT] = {};
    // The distance between the row found and the start of the table is the index. The name must be
    // one from OPTIONS: for any other, find_option returns null and there is no index to compute.
    bool has(const char* name) const { return given[find_option(name) - OPTIONS]; }
    // The first of names that was given, or null.
    const char* first(std::initializer_list<const char*> names) const {
        // The caller's order decides which option is reported when several were given, not the
        // order on the command line.
        for (const char* name : names)
            if (has(name)) return name;
        return nullptr;
    }
};

// Options of the other mode, and --extra beside Rule of 78's.
int check_mode(const BatchRequest& r, const Seen& seen, std::string& error) {
    // check_request has already refused a mode of 0, so whatever is not a loan here is a savings
    // plan.
    const bool loan = r.mode == MODE_LOAN;
    const std::initializer_list<const char*> loan_only = {"--escrow",       "--rule78", "--funded",
                                                          "--day-count",    "--costs",  "--account-loan",
                                                          "--account-escrow"};
    const std::initializer_list<const char*> savings_only = {"--fees", "--begin", "--future-value",
                                                             "--account-savings", "--account-fees"};
    // Looks for options of the mode that was not chosen: --fees with --loan gives "--fees: only
    // with --savings".
    if (const char* name = seen.first(loan ? savings_only : loan_only)) {
        error = std::string(name) + ": only with " + (loan ? "--savings" : "--loan");
        return 1;
    }
    if (r.type == '7' && !r.extras.empty()) {
        error = "--extra: not with --rule78 (extra payments need standard interest)";
        return 1;
    }
    return 0;
}

// Loan mode: all but one of the four values, none of them 0. Savings: all four.
int check_values(const BatchRequest& r, std::string& error) {
    const bool loan = r.mode == MODE_LOAN;
    const struct {
        const char* name;
        // zero marks a value a loan cannot have. For --rate it is fixed at false, so a loan at 0
        // percent is accepted.
        bool given, zero;
    } values[] = {{"--amount", r.has_amount, r.amount == 0},
                  {"--payment", r.has_payment, r.payment == 0},
                  {"--payments", r.has_payments, r.payments == 0},
                  {"--rate", r.has_rate, false}};
    std::vector<std::string> missing;
    for (const auto& v : values) {
        if (loan && v.given && v.zero) {
            error = std::string(v.name) + ": 0 is out of range for a loan (above 0)";
            return 1;
        }
        if (v.given) continue;
        // Without a goal nothing may be left out, so the first gap is reported at once. With a
        // goal, or for a loan, the gaps are collected so that one message can name them all.
        if (!loan && !r.has_goal) {
            error = std::string("--savings: ") + v.name + " is missing";
            return 1;
        }
        missing.push_back(v.name);
    }
    // A single missing value is accepted.
    if (missing.size() > 1) {
        std::string names;
        // Three missing names are joined as "--amount, --payment and --rate".
        for (std::size_t k = 0; k < missing.size(); ++k)
            names += (k == 0 ? "" : k + 1 == missing.size() ? " and " : ", ") + missing[k];
        error = (loan ? "--loan: " : "--future-value: ") + names +
                " are missing; give all but one of --amount, --payment, --payments, --rate";
        return 1;
    }
    return 0;
}

// The loan's shape: loan mode, standard interest, within the term.
int check_shape(const BatchRequest& r, const Seen& seen, std::string& error) {
    const char* const shape_options[] = {"--rate-change", "--keep-payment", "--interest-only", "--amortize-over",
                                         "--balloon"};
    const auto fail = [&error](const std::string& text) {
        error = text;
        return 1;
    };
    // Runs before anything else so that a savings plan or a Rule of 78's loan is refused for the
    // option itself, not for its value.
    for (const char* name : shape_options) {
        if (!seen.has(name)) continue;
        if (r.mode != MODE_LOAN) return fail(std::string(name) + ": only with --loan");
        if (r.type == '7') return fail(std::string(name) + ": not with --rule78 (it needs standard interest)");
    }
    const LoanShape& sh = r.shape;
    if (r.mode != MODE_LOAN) return 0;
    if (seen.has("--amortize-over") && seen.has("--balloon"))
        return fail("--amortize-over and --balloon exclude each other");
    // Keeping the payment has a meaning only when the rate changes.
    if (sh.keep_payment && sh.rate_changes.empty()) return fail("--keep-payment: only with --rate-change");
    if (!sh.rate_changes.empty() && !r.has_rate)
        return fail("--rate-change: needs --rate, the rate before the first change");
    for (const char* name : {"--amortize-over", "--balloon"})
        if (seen.has(name) && !r.has_payments) return fail(std::string(name) + ": needs --payments");
    // Without --payments there is no term to compare with, so the limits below are skipped.
    // --amortize-over and --balloon cannot get past this point without a term, as the loop above
    // demands one.
    if (!r.has_payments) return 0;
    const std::string payments = " --payments " + std::to_string(r.payments);
    // A change in the last period is still allowed: with 360 payments, 360 passes and 361 fails.
    for (const RateChange& c : sh.rate_changes)
        if (c.from > r.payments)
            return fail("--rate-change: period " + std::to_string(c.from) + " is beyond the loan's" + payments);
    // At least one payment must be left to repay principal: with 360 payments, 359 passes and 360
    // fails.
    if (seen.has("--interest-only") && sh.interest_only >= r.payments)
        return fail("--interest-only: " + std::to_string(sh.interest_only) + " is not below" + payments);
    if (seen.has("--amortize-over") && sh.amortize_over <= r.payments)
        return fail("--amortize-over: " + std::to_string(sh.amortize_over) + " is not above" + payments);
    return 0;
}

// Dated rows: --funded and --day-count need --start, which needs periods
// that step by the calendar; the dates give the years.
int check_dates(const BatchRequest& r, const Seen& seen, std::string& error) {
    // Null when neither was given; otherwise the option that the messages below name.
    const char* const dated = seen.first({"--funded", "--day-count"});
    if (!r.has_start) {
        if (!dated) return 0;
        error = std::string(dated) + ": only with --start";
        return 1;
    }
    // Uses the final per_year, whichever of --per-year and --start came first.
    if (!steps_by_date(r.per_year)) {
        error = "--start: not with --per-year " + std::to_string(r.per_year) +
                " (dates step for 1, 2, 3, 4, 6, 12, 26, 52 or 365 periods a year)";
        return 1;
    }
    if (const char* name = seen.first({"--year", "--first-year-periods"})) {
        error = std::string(name) + ": not with --start (the dates give the years)";
        return 1;
    }
    // The same day is refused too; funding must come strictly before the first payment.
    if (r.has_funded && r.funded_day >= r.start_day) {
        // Ten characters of YYYY-MM-DD and the terminating zero.
        char funded[11], start[11];
        iso_date_text(r.funded_day, funded);
        iso_date_text(r.start_day, start);
        error = std::string("--funded: ") + funded + " is not before --start " + start;
        return 1;
    }
    if (r.type == '7' && dated) {
        error = std::string(dated) + ": not with --rule78 (Rule of 78's spreads a fixed total of interest)";
        return 1;
    }
    return 0;
}

// Journals: dated, always the schedule, with account names the format reads.
int check_journal(BatchRequest& r, const Seen& seen, std::string& error) {
    // The rows refer to the strings in r and copy nothing.
    const struct {
        const char* name;
        const std::string& account;
    } accounts[] = {{"--account-loan", r.account_loan},         {"--account-savings", r.account_savings},
                    {"--account-interest", r.account_interest}, {"--account-escrow", r.account_escrow},
                    {"--account-fees", r.account_fees},         {"--account-from", r.account_from}};
    // For other formats the journal options are errors rather than ignored, and the return comes
    // before the schedule is switched on below.
    if (!is_journal(r.format)) {
        for (const auto& a : accounts) {
            if (seen.has(a.name)) {
                error = std::string(a.name) + ": only with --format ledger or beancount";
                return 1;
            }
        }
        if (seen.has("--currency")) {
            error = "--currency: only with --format ledger or beancount";
            return 1;
        }
        return 0;
    }
    const bool ledger = r.format == BatchFormat::ledger;
    const char* const format = ledger ? "--format ledger" : "--format beancount";
    if (!r.has_start) {
        error = std::string(format) + ": needs --start (a journal's transactions are dated)";
        return 1;
    }
    // ledger's calendar starts with the year 1400 (hledger's and beancount's earlier).
    constexpr int32_t LEDGER_FIRST_YEAR = 1400;
    // The day of the journal's opening transaction: the funding day if given, the first deposit's
    // day for deposits at the beginning, otherwise one period before --start. type may still be 0
    // here, since its default is filled in later, and then takes the last case. check_dates must
    // have run first, so that per_year is known to step by date.
    const int32_t first_day = r.has_funded ? r.funded_day
                              : r.type == 'B' ? r.start_day
                                              : PaymentDates(r.start_day, r.per_year).date_of(0);
    if (ledger && civil_date(first_day).year < LEDGER_FIRST_YEAR) {
        char day[11];
        iso_date_text(first_day, day);
        error = std::string(format) + ": the journal would begin on " + day + ", and ledger reads no year before " +
                std::to_string(LEDGER_FIRST_YEAR);
        return 1;
    }
    for (const auto& a : accounts) {
        // Accounts not given are skipped; the journal writer puts its default names in their
        // place.
        if (!seen.has(a.name)) continue;
        std::string why;
        if ((ledger ? check_ledger_account(a.account, why) : check_beancount_account(a.account, why)) != 0) {
            error = std::string(a.name) + ": " + why;
            return 1;
        }
    }
    // A journal consists of the schedule's rows, so it is switched on without --schedule. This is
    // why r is not const here.
    r.schedule = true;
    return 0;
}

// The chart's size goes with the chart, which draws the whole term.
int check_chart(const BatchRequest& r, const Seen& seen, std::string& error) {
    const bool chart = r.format == BatchFormat::chart;
    if (const char* name = chart ? nullptr : seen.first({"--width", "--height"})) {
        error = std::string(name) + ": only with --format chart";
        return 1;
    }
    // Refused rather than ignored, so that nobody expects rows beside the chart.
    if (chart && r.schedule) {
        error = "--schedule: not with --format chart (the chart shows the whole term)";
        return 1;
    }
    return 0;
}

int check_request(BatchRequest& r, const Seen& seen, std::string& error) {
    // Must come first, because the checks below take every mode other than MODE_LOAN for savings.
    if (r.mode == 0) {
        error = "--loan or --savings is needed";
        return 1;
    }
    if (check_mode(r, seen, error) != 0 || check_values(r, error) != 0) return 1;
    if (check_shape(r, seen, error) != 0) return 1;
    if (check_dates(r, seen, error) != 0) return 1;
    if (check_journal(r, seen, error) != 0) return 1;
    if (check_chart(r, seen, error) != 0) return 1;
    // The default is filled in only after the checks; they compare type just with '7' and 'B',
    // which only an option can set.
    if (r.type == 0) r.type = r.mode == MODE_LOAN ? 'S' : 'E';
    if (r.from > r.thru) {
        error = "--from: " + std::to_string(r.from) + " is after --thru " + std::to_string(r.thru);
        return 1;
    }
    // Checked at the end because --per-year may follow --first-year-periods.
    if (r.first_year_periods > r.per_year) {
        error = "--first-year-periods: " + std::to_string(r.first_year_periods) + " is " +
                range_text(1, r.per_year) + ", the periods a year";
        return 1;
    }
    return 0;
}

}  // namespace

// Expects the bare name: --rate=5 does not match, and neither does -o, which has no row in the
// table.
bool is_batch_option(const std::string& name) { return find_option(name) != nullptr; }

// Also false for a name that is not an option at all.
bool batch_option_takes_value(const std::string& name) {
    const Option* option = find_option(name);
    return option && option->takes_value;
}

int read_batch_amount(const std::string& text, int64_t* cents, std::string& why) {
    Written w;
    if (!read_written(text, w)) {
        why = quoted(text) + " is not a number";
        return 1;
    }
    if (w.negative) {
        why = quoted(text) + " is negative";
        return 1;
    }
    // Counted as typed, so 1.500 is refused. It also keeps the padding below from being asked for
    // a negative number of zeros.
    if (w.fraction.size() > 2) {
        why = quoted(text) + " has more than two decimals";
        return 1;
    }
    int64_t value = 0;
    // Padded to two decimals, the digits are the cents themselves: 1,234.5 becomes 1234, 5 and 0,
    // that is 123450. No floating point is involved, so the amount is exact.
    const std::string digits = w.whole + w.fraction + std::string(2 - w.fraction.size(), '0');
    if (!digits_value(digits, BATCH_AMOUNT_MAX, &value)) {
        why = quoted(text) + " is above " + plain_amount(BATCH_AMOUNT_MAX) + ", the largest exact amount";
        return 1;
    }
    *cents = value;
    return 0;
}

int read_batch_options(int argc, const char* const* argv, BatchRequest& r, std::string& error) {
    Seen seen;
    // Starts at 1 because argv[0] is the program's name.
    for (int k = 1; k < argc; ++k) {
        // A null entry is read as an empty argument, which is then refused as unexpected.
        const std::string arg = argv[k] ? argv[k] : "";
        // Stops at once: arguments after it are not read and check_request does not run, so --help
        // works without a mode. A mistake in an earlier argument is still reported first.
        if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? r.help : r.version) = true;
            return 0;
        }
        // -o FILE (or -oFILE) is --output FILE, the one short option.
        if (arg == "-o" || (arg.rfind("-o", 0) == 0 && arg.rfind("--", 0) != 0)) {
            // Only a following "--" counts as a missing value; a file name with a single dash is
            // taken.
            if (arg == "-o" && (k + 1 >= argc || !argv[k + 1] || std::strncmp(argv[k + 1], "--", 2) == 0)) {
                error = "-o: needs a value";
                return 1;
            }
            // The separate form also moves k past the file name. In the joined form everything
            // after -o belongs to the name, an equals sign included.
            const std::string file = arg == "-o" ? argv[++k] : arg.substr(2);
            // Uses the slot of --output, so giving both spellings counts as giving the option
            // twice.
            bool& given = seen.given[find_option("--output") - OPTIONS];
            if (given) {
                error = "-o: given twice";
                return 1;
            }
            given = true;
            std::string why;
            if (find_option("--output")->apply(r, file, why) != 0) {
                error = "-o: " + why;
                return 1;
            }
            continue;
        }
        // Split at the first equals sign, so the value may contain others. Without one, the name
        // is the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const Option* option = arg.rfind("--", 0) == 0 ? find_option(name) : nullptr;
        // These names have no row in the table and would otherwise be reported as unknown options.
        if (!option && (name == "--vs" || name == "--refinance-at" || name == "--roll-costs")) {
            if (name != "--vs") error = name + ": only for the second loan, after --vs";
            else error = equals == std::string::npos ? "--vs: given twice" : "--vs: takes no value";
            return 1;
        }
        if (!option) {
            error = arg.rfind("--", 0) == 0 ? "unknown option " + quoted(name) : "unexpected argument " + quoted(arg);
            return 1;
        }
        std::string value;
        if (equals != std::string::npos) {
            if (!option->takes_value) {
                error = name + ": takes no value";
                return 1;
            }
            // May be empty, as in --amount=; the option's own apply decides whether that is
            // acceptable.
            value = arg.substr(equals + 1);
        } else if (option->takes_value) {
            // An argument starting with "--" is taken for the next option, not for a value; the
            // form with an equals sign can still pass such a text. A single dash goes through, so
            // --amount -5 is reported as negative and not as missing.
            if (k + 1 >= argc || !argv[k + 1] || std::strncmp(argv[k + 1], "--", 2) == 0) {
                error = name + ": needs a value";
                return 1;
            }
            value = argv[++k];
        }
        bool& given = seen.given[option - OPTIONS];
        // Checked before apply runs, so a second value never overwrites the first.
        if (given && !option->repeats) {
            error = name + ": given twice";
            return 1;
        }
        given = true;
        std::string why;
        if (option->apply(r, value, why) != 0) {
            // A message that starts with "--" already names its options; others get the name in
            // front, as in "--rate: '9x' is not a number".
            error = why.rfind("--", 0) == 0 ? why : name + ": " + why;
            return 1;
        }
    }
    return check_request(r, seen, error);
}
