/*
 * Splits a command line at --vs into two plans, reads each through the ordinary option reader,
 * solves both and sets their figures side by side. The arguments are grouped into tokens, so that
 * the second plan's list can be merged from the first's options and its own. When the second loan
 * refinances the first, that list waits in BatchComparison and is read only after the first loan
 * is solved, because its amount, and any rate, count and dates it lacks, come from the solution.
 * read_batch_comparison therefore has to run before work_out_comparison, on the same
 * BatchComparison.
 */
#include "calc/batch/batch_compare.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "calc/batch/batch_case.h"
#include "calc/print/plain_numbers.h"
#include "loan/dates.h"

namespace {

// One option as typed: its name and the arguments it took (one, or two
// with a value after it).
struct Token {
    // Empty for an argument that does not begin with "--"; for "--name=value" it stops before the
    // equals sign.
    std::string name;
    std::vector<std::string> args;
};

// --refinance-at is named here because this code reads it itself. --roll-costs is not, so a word
// typed after it becomes a token of its own.
bool takes_value(const std::string& name) { return name == REFINANCE_AT_OPTION || batch_option_takes_value(name); }

// Groups arguments without judging them: {"--refinance-at", "24", "--rate=5"} gives one token of
// two arguments and one of a single argument named --rate. The typed text is kept, so the tokens
// can be laid out again as arguments.
std::vector<Token> tokens_of(const std::vector<std::string>& args) {
    std::vector<Token> tokens;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        Token t;
        t.args.push_back(arg);
        if (arg.rfind("--", 0) == 0) {
            const std::size_t equals = arg.find('=');
            t.name = arg.substr(0, equals);
            // A next word starting with "--" is not taken as the value, so an option that lacks
            // its value does not swallow the option after it. A single dash is taken, which lets
            // "-5" through as a value. The ++k below steps over the word used.
            if (equals == std::string::npos && takes_value(t.name) && k + 1 < args.size() &&
                args[k + 1].rfind("--", 0) != 0)
                t.args.push_back(args[++k]);
        }
        tokens.push_back(t);
    }
    return tokens;
}

// Gives an empty string both for "--name=" and for a missing value; a caller that must tell them
// apart looks at the token's arguments.
std::string value_of(const Token& t) {
    if (t.args.size() == 2) return t.args[1];
    const std::size_t equals = t.args[0].find('=');
    return equals == std::string::npos ? std::string() : t.args[0].substr(equals + 1);
}

// Options that stand for one another: the second plan's takes the place
// of the first's.
std::string group_of(const std::string& name) {
    // With --balloon in the first plan and --amortize-over in the second, both fall in group
    // "end", so merged_args drops the first's balloon. A name not listed is its own group and is
    // replaced only by itself.
    if (name == "--loan" || name == "--savings") return "mode";
    if (name == "--escrow" || name == "--fees") return "escrow";
    if (name == "--rule78" || name == "--begin") return "type";
    if (name == "--amortize-over" || name == "--balloon") return "end";
    return name;
}

// What a comparison has no place for: it shows two summaries.
constexpr const char* NOT_WITH_VS[] = {"--schedule", "--page-lines", "--from", "--thru"};

// The first loan's options a refinance does not take.
constexpr const char* NOT_REFINANCED[] = {"--amount", "--payment",  "--payments",      "--rate",
                                          "--costs",  "--start",    "--funded",        "--extra",
                                          "--rate-change", "--keep-payment", "--interest-only",
                                          "--amortize-over", "--balloon", "--future-value"};

// names is taken as a reference to the array, which keeps its length for std::begin and std::end.
bool listed(const std::string& name, const auto& names) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

bool given(const std::vector<Token>& tokens, const char* name) {
    return std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) { return t.name == name; });
}

void append(std::vector<std::string>& args, const std::vector<Token>& tokens) {
    for (const Token& t : tokens) args.insert(args.end(), t.args.begin(), t.args.end());
}

// The pointers borrow from args, which must stay unchanged during the call; args[0] is the program
// name, as in a real argv.
int read_request(const std::vector<std::string>& args, BatchRequest& r, std::string& error) {
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return read_batch_options(static_cast<int>(argv.size()), argv.data(), r, error);
}

// Returns 1 so that a check can set the message and leave in one statement.
int fail(std::string& error, const std::string& text) {
    error = text;
    return 1;
}

// The refinance's own options out of the second plan's.
int take_refinance(std::vector<Token>& own, BatchComparison& c, std::string& error) {
    // own is replaced by rest only at the end, so a failure leaves the tokens as they were, though
    // c may already be partly filled.
    std::vector<Token> rest;
    bool roll = false;
    for (const Token& t : own) {
        if (t.name == REFINANCE_AT_OPTION) {
            // c.refinance also serves as the mark that the option was seen, so c has to arrive
            // with it false.
            if (c.refinance) return fail(error, std::string(REFINANCE_AT_OPTION) + ": given twice");
            const std::string v = value_of(t);
            // Catches the option with no word after it. "--refinance-at=" passes here and is
            // refused below as an empty value.
            if (t.args.size() == 1 && t.args[0].find('=') == std::string::npos)
                return fail(error, std::string(REFINANCE_AT_OPTION) + ": needs a value");
            char* end = nullptr;
            const long k = std::strtol(v.c_str(), &end, 10);
            // strtol alone would accept leading blanks and a sign, so the first character must be
            // a digit; *end refuses "12x". A number too large for long comes back as LONG_MAX and
            // meets the upper bound.
            if (v.empty() || *end || k < 1 || k > PERIODS_MAX || !std::isdigit(static_cast<unsigned char>(v[0])))
                return fail(error, std::string(REFINANCE_AT_OPTION) + ": '" + v + "' is not a period from 1 to " +
                                       std::to_string(PERIODS_MAX));
            c.refinance = true;
            c.plan.at_period = static_cast<int32_t>(k);
        } else if (t.name == ROLL_COSTS_OPTION) {
            // The name matched, so a different argument text can only be the form with an equals
            // sign, such as "--roll-costs=yes".
            if (t.args[0] != ROLL_COSTS_OPTION) return fail(error, std::string(ROLL_COSTS_OPTION) + ": takes no value");
            roll = true;
        } else {
            // The costs are wanted twice: in the refinance plan, for the amount and the
            // break-even, and in the second plan's own request, so the token is also kept in rest.
            if (t.name == "--costs") {
                std::string why;
                if (read_batch_amount(value_of(t), &c.plan.costs, why) != 0) return fail(error, "--costs: " + why);
            }
            rest.push_back(t);
        }
    }
    // Tested after the loop, so the two options may come in either order.
    if (roll && !c.refinance) return fail(error, std::string(ROLL_COSTS_OPTION) + ": only with --refinance-at");
    c.plan.roll_costs = roll;
    if (c.refinance && given(rest, "--amount"))
        return fail(error, "--amount: not with --refinance-at (the amount is the first loan's balance)");
    own = rest;
    return 0;
}

// The second plan's arguments: the first's it does not give again, then its own.
std::vector<std::string> merged_args(const std::vector<Token>& first, const std::vector<Token>& own, bool refinance,
                                     const std::string& program) {
    std::vector<std::string> args{program};
    std::vector<std::string> groups;
    // The second plan's groups are gathered first, since one of its options displaces every
    // first-plan token of the same group, wherever either was typed.
    for (const Token& t : own) groups.push_back(group_of(t.name));
    const bool own_start = given(own, "--start");
    for (const Token& t : first) {
        if (refinance && listed(t.name, NOT_REFINANCED)) continue;
        if (std::find(groups.begin(), groups.end(), group_of(t.name)) != groups.end()) continue;
        // A funding date goes with the start date it was given for, so a new --start drops the
        // first plan's --funded; one in the second plan is appended with the rest.
        if (own_start && t.name == "--funded") continue;
        args.insert(args.end(), t.args.begin(), t.args.end());
    }
    append(args, own);
    return args;
}

std::string with_second(const std::string& error) { return "after --vs: " + error; }

// A journal books the payments of one loan, a workbook holds one, a chart
// draws one: no place for two.
int refuse_one_case_format(const BatchRequest& r, std::string& error) {
    // Whatever is not named in this function is refused as a journal, so a new format that can
    // show two plans has to be added to this line.
    if (r.format == BatchFormat::text || r.format == BatchFormat::csv || r.format == BatchFormat::json) return 0;
    if (r.format == BatchFormat::xlsx) return fail(error, "--format: a workbook is not with --vs (it holds one case)");
    if (r.format == BatchFormat::chart || r.format == BatchFormat::svg || r.format == BatchFormat::html)
        return fail(error, "--format: a chart is not with --vs (it draws one case)");
    return fail(error, "--format: a journal is not with --vs (it books one case)");
}

}  // namespace

// Looks for the whole argument and skips null entries, beginning after the program name.
bool is_comparison(int argc, const char* const* argv) {
    for (int k = 1; k < argc; ++k)
        if (argv[k] && std::strcmp(argv[k], VS_OPTION) == 0) return true;
    return false;
}

int read_batch_comparison(int argc, const char* const* argv, BatchComparison& c, std::string& error) {
    // Null entries become empty strings here and below, since a std::string cannot be built from a
    // null pointer.
    std::vector<std::string> first_args{argv[0] ? argv[0] : ""}, second;
    int k = 1;
    // Splits at the first --vs; a second one stays among the second plan's arguments. If there is
    // none, k runs past argc and second stays empty.
    for (; k < argc && std::strcmp(argv[k] ? argv[k] : "", VS_OPTION) != 0; ++k) first_args.push_back(argv[k] ? argv[k] : "");
    for (++k; k < argc; ++k) second.push_back(argv[k] ? argv[k] : "");
    // Help or version in the first plan returns at once, so neither needs a complete second plan.
    if (read_request(first_args, c.a, error) != 0) return 1;
    if (c.a.help || c.a.version) return 0;
    if (refuse_one_case_format(c.a, error) != 0) return 1;
    const std::vector<Token> first = tokens_of({first_args.begin() + 1, first_args.end()});
    std::vector<Token> own = tokens_of(second);
    const std::vector<Token>* both[] = {&first, &own};
    for (const std::vector<Token>* tokens : both)
        for (const Token& t : *tokens)
            if (listed(t.name, NOT_WITH_VS)) return fail(error, t.name + ": not with --vs (a comparison shows summaries)");
    if (own.empty()) return fail(error, "--vs: the second plan's options are missing");
    // Has to come before merged_args, which needs c.refinance and a token list without the
    // refinance options.
    if (take_refinance(own, c, error) != 0) return 1;
    if (c.refinance && c.a.mode != MODE_LOAN) return fail(error, std::string(REFINANCE_AT_OPTION) + ": only with --loan");
    c.b_args = merged_args(first, own, c.refinance, first_args[0]);
    if (c.refinance) {
        // Read once the first loan is solved, since the refinance's values
        // come from it.
        for (const std::string& arg : second) {
            // The second plan is not parsed yet, so these two are looked for by hand. The first
            // one found decides, and it is set on c.a, where the caller looks for it.
            if (arg == "--help" || arg == "--version") {
                (arg == "--help" ? c.a.help : c.a.version) = true;
                break;
            }
        }
        return 0;
    }
    if (read_request(c.b_args, c.b, error) != 0) {
        error = with_second(error);
        return 1;
    }
    if (c.b.help || c.b.version) {
        c.a.help = c.b.help;
        c.a.version = c.b.version;
        return 0;
    }
    // Happens when the second plan names the other mode; otherwise it inherits the first's through
    // the merge.
    if (c.b.mode != c.a.mode) return fail(error, "--vs: a loan compares only with a loan, savings with savings");
    if (refuse_one_case_format(c.b, error) == 0) return 0;
    error = with_second(error);
    return 1;
}

namespace {

// The || keeps an unprepared case from being solved. Any failure becomes 1, which leaves 2 to mean
// a refusal by the option reader.
int work_out(const BatchRequest& r, LoanTerms& terms, LoanResults& results, std::string& error) {
    return prepare_batch_case(r, terms, error) != 0 || check_batch_case(r, terms, results, error) != 0 ? 1 : 0;
}

// The refinance's values added to the second loan's arguments.
int read_refinance(BatchComparison& c, const ComparedPlans& p, std::string& error) {
    const LoanTerms& a = p.a_terms;
    const int32_t k = c.plan.at_period;
    // Comes before the balance and the remaining count are used, as both need payments left after
    // period k.
    if (!refinance_period_valid(a, k))
        return fail(error, std::string(REFINANCE_AT_OPTION) + ": " + std::to_string(k) +
                               " is not before the first loan's last payment, " +
                               std::to_string(p.a_results.payments_made));
    std::vector<std::string> args = c.b_args;
    const std::vector<Token> tokens = tokens_of({args.begin() + 1, args.end()});
    // The list cannot already hold an amount: take_refinance refuses one in the second plan and
    // NOT_REFINANCED drops the first's.
    args.insert(args.end(), {"--amount", plain_amount(refinance_amount(a, c.plan))});
    // Two of payment, count and rate besides the amount: the rate the
    // first loan's, then the payments it has left.
    int values = int{given(tokens, "--payment")} + int{given(tokens, "--payments")} + int{given(tokens, "--rate")};
    // With none of the three given, the rate and then the count are added. With --payment alone
    // only the rate is added and the count is solved for. With --payment and --payments nothing is
    // added, so the rate is solved for.
    if (values < 2 && !given(tokens, "--rate")) {
        args.insert(args.end(), {"--rate", plain_rate(a.annual_rate)});
        ++values;
    }
    // Counts from the payments really made, not the term: a loan repaid in 300 payments and
    // refinanced after payment 60 leaves 240.
    if (values < 2) args.insert(args.end(), {"--payments", std::to_string(p.a_results.payments_made - k)});
    // This reading also supplies c.b.per_year, which the dates below need.
    if (read_request(args, c.b, error) != 0 || refuse_one_case_format(c.b, error) != 0) return 2;
    // Dated: the new loan made on the day of payment K, its first payment
    // one of its periods later.
    if (a.dated && !given(tokens, "--start")) {
        const int32_t made = PaymentDates(a.first_payment_day, a.periods_per_year).date_of(k);
        // The message already carries the "after --vs" prefix, so the return is 1; status 2 would
        // make the caller add it again.
        if (!steps_by_date(c.b.per_year)) return fail(error, with_second("--per-year: dates do not step for it"));
        char start[11], funded[11];
        // The day of payment K counts as payment 1 of the new schedule, so date_of(2) is one new
        // period later: made on 15 March and paid monthly, it starts on 15 April.
        iso_date_text(PaymentDates(made, c.b.per_year).date_of(2), start);
        iso_date_text(made, funded);
        args.insert(args.end(), {"--start", start, "--funded", funded});
        // Begins again from an empty request, so nothing of the first reading remains under the
        // second.
        c.b = BatchRequest{};
        if (read_request(args, c.b, error) != 0) return 2;
    }
    return 0;
}

}  // namespace

int work_out_comparison(BatchComparison& c, ComparedPlans& p, std::string& error) {
    if (work_out(c.a, p.a_terms, p.a_results, error) != 0) return 1;
    if (c.refinance) {
        // Fills c.b, so it must run after the first loan is solved and before the second is worked
        // out.
        const int status = read_refinance(c, p, error);
        if (status != 0) {
            if (status == 2) error = with_second(error);
            return status;
        }
    }
    if (work_out(c.b, p.b_terms, p.b_results, error) != 0) {
        error = with_second(error);
        return 1;
    }
    p.refinance = c.refinance;
    p.plan = c.plan;
    // A --format after --vs decides the output; without one the merge has passed on the first
    // plan's.
    p.format = c.b.format;
    const PlanFigures a = plan_figures(p.a_terms, p.a_results, c.a.has_costs ? c.a.costs : 0);
    const PlanFigures b = plan_figures(p.b_terms, p.b_results, c.b.has_costs ? c.b.costs : 0);
    p.figures = compare_plans(a, b);
    // Left at its defaults otherwise, so readers of p look at p.refinance first.
    if (c.refinance) p.refinanced = refinance_result(p.a_terms, p.b_terms, c.plan);
    return 0;
}
