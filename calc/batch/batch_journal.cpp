// The journal formats: the schedule as dated transactions for an
// accounting program. A loan is booked from its liability into the account
// it is paid into, and each payment back out of the account it is paid
// from, split into principal, interest and escrow; a savings plan's
// deposits go from the account they are paid from into the savings
// account, and its interest from an income account. Every amount is the
// schedule's own, in cents, with the commodity after it.
#include <algorithm>
#include <string>
#include <vector>

#include "calc/batch/batch_output.h"
#include "calc/print/plain_numbers.h"
#include "loan/dates.h"
#include "loan/rate_plan.h"

namespace {

// The accounts of one journal: the loan's liability or the savings
// account, interest, escrow or fees, and the account payments come from.
struct Accounts {
    std::string main, interest, charges, from;
};

std::string given_or(const std::string& given, const char* fallback) { return given.empty() ? fallback : given; }

Accounts accounts_of(const BatchRequest& r, bool loan) {
    if (loan)
        return {given_or(r.account_loan, JOURNAL_LOAN_ACCOUNT), given_or(r.account_interest, JOURNAL_LOAN_INTEREST),
                given_or(r.account_escrow, JOURNAL_ESCROW_ACCOUNT), given_or(r.account_from, JOURNAL_FROM_ACCOUNT)};
    return {given_or(r.account_savings, JOURNAL_SAVINGS_ACCOUNT),
            given_or(r.account_interest, JOURNAL_SAVINGS_INTEREST),
            given_or(r.account_fees, JOURNAL_FEES_ACCOUNT), given_or(r.account_from, JOURNAL_FROM_ACCOUNT)};
}

struct Posting {
    const std::string* account;
    int64_t cents;
    const char* note;  // nullptr, or a comment after the amount
};

struct Transaction {
    int32_t day = 0;
    std::string description;
    std::vector<Posting> postings;
    // An amount of 0 is left out.
    void add(const std::string& account, int64_t cents, const char* note = nullptr) {
        if (cents != 0) postings.push_back({&account, cents, note});
    }
};

// The rate as people write it: 6.5, 7.25, 0.
std::string short_rate(double annual_rate) {
    std::string text = plain_rate(annual_rate);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string date_text(int32_t day) {
    char text[11];
    iso_date_text(day, text);
    return text;
}

class Journal {
public:
    Journal(Report& report, bool ledger, const std::string& currency, const std::vector<const std::string*>& accounts)
        : report_(report), ledger_(ledger), currency_(currency), accounts_(accounts) {
        for (const std::string* a : accounts_) width_ = std::max(width_, a->size());
    }

    void comment(const std::string& text) { put("; " + text + "\n"); }

    // The commodity and the accounts declared (ledger, for its --strict and
    // --pedantic and hledger's checks), or opened on day (beancount).
    void declarations(int32_t day) {
        std::string text;
        if (ledger_) {
            text += "commodity " + currency_ + "\n    format 1000.00 " + currency_ + "\n";
            for (const std::string* a : accounts_) text += "account " + *a + "\n";
        } else {
            for (const std::string* a : accounts_) text += date_text(day) + " open " + *a + " " + currency_ + "\n";
        }
        put(text);
    }

    bool transaction(const Transaction& t) {
        if (t.postings.empty()) return report_.status == PRINT_OK;
        // ledger: the date and the description; beancount: the flag of a
        // completed transaction and the narration in quotes.
        std::string text = "\n" + date_text(t.day);
        text += ledger_ ? " " + t.description + "\n" : " * \"" + t.description + "\"\n";
        for (const Posting& p : t.postings) {
            const std::string indent = ledger_ ? "    " : "  ";
            std::string line = indent + *p.account;
            const std::string amount = plain_amount(p.cents);
            // Two spaces at least part the account from the amount.
            const std::size_t column = indent.size() + width_ + 2 + std::max<std::size_t>(AMOUNT_COLUMN, amount.size());
            line.append(column - line.size() - amount.size(), ' ');
            line += amount + " " + currency_;
            if (p.note) line += std::string("  ; ") + p.note;
            text += line + "\n";
        }
        put(text);
        return report_.status == PRINT_OK;
    }

private:
    static constexpr std::size_t AMOUNT_COLUMN = 12;  // room for 999999999.99 and its sign
    void put(const std::string& text) { write_text(report_, text.data(), text.size()); }
    Report& report_;
    bool ledger_;
    const std::string& currency_;
    std::vector<const std::string*> accounts_;
    std::size_t width_ = 0;
};

// The accounts in the order they are first used, each once.
std::vector<const std::string*> declared(const Accounts& a, bool charges) {
    std::vector<const std::string*> list;
    for (const std::string* account : {&a.main, &a.from, &a.interest, charges ? &a.charges : nullptr}) {
        if (!account) continue;
        const bool seen =
            std::any_of(list.begin(), list.end(), [account](const std::string* s) { return *s == *account; });
        if (!seen) list.push_back(account);
    }
    return list;
}

std::string money(int64_t cents, const std::string& currency) { return plain_amount(cents) + " " + currency; }

int write_loan(Report& report, const BatchRequest& r, const LoanTerms& t, const LoanResults& results) {
    const bool ledger = r.format == BatchFormat::ledger;
    const Accounts a = accounts_of(r, true);
    Journal journal(report, ledger, r.currency, declared(a, t.escrow > 0));
    const PaymentDates dates(t.first_payment_day, t.periods_per_year);
    const bool opening = results.period_from <= 1;
    std::string terms = "Loan of " + money(t.principal, r.currency) + " at " + short_rate(t.annual_rate) +
                        "% a year: " + std::to_string(results.payments_made) + " payments of " +
                        money(t.payment, r.currency) + ", " + std::to_string(t.periods_per_year) + " a year";
    if (t.escrow > 0) terms += ", escrow of " + money(t.escrow, r.currency) + " included";
    journal.comment(terms);
    journal.declarations(opening ? t.funded_day : dates.date_of(results.period_from));
    if (opening) {
        Transaction funded{t.funded_day, "Loan funded", {}};
        funded.add(a.from, t.principal);
        funded.add(a.main, -t.principal);
        if (!journal.transaction(funded)) return 0;
    }
    const std::string of = " of " + std::to_string(results.payments_made);
    walk_schedule(t, [&](const ScheduleRow& row, const LoanResults&) {
        Transaction paid{row.date, "Loan payment " + std::to_string(row.period) + of, {}};
        // The last payment of a loan that ends in a balloon pays it too.
        const int64_t balloon = row.period == results.payments_made && ends_in_balloon(t) ? results.balloon : 0;
        if (row.rate_changed) paid.description += ", rate now " + short_rate(row.rate) + "%";
        if (row.period <= t.shape.interest_only) paid.description += ", interest only";
        if (balloon > 0) paid.description += ", with the balloon";
        paid.add(a.main, row.payment - row.interest - balloon);
        paid.add(a.main, row.extra, "extra principal");
        paid.add(a.main, balloon, "balloon");
        paid.add(a.interest, row.interest);
        paid.add(a.charges, t.escrow);
        paid.add(a.from, -(row.payment + row.extra + t.escrow));
        return journal.transaction(paid);
    });
    return 0;
}

int write_savings(Report& report, const BatchRequest& r, const LoanTerms& t, const LoanResults& results) {
    const bool ledger = r.format == BatchFormat::ledger;
    const Accounts a = accounts_of(r, false);
    Journal journal(report, ledger, r.currency, declared(a, t.escrow > 0));
    const PaymentDates dates(t.first_payment_day, t.periods_per_year);
    // Deposits at the beginning of a period fall on its payment date, and
    // the interest at its end, the next period's date; deposits at the end
    // fall with the interest on the period's date, which ends it.
    const bool begin = t.type == PlanType::begin;
    const int32_t opened = begin ? dates.date_of(1) : dates.date_of(0);
    const bool opening = results.period_from <= 1;
    std::string terms = "Savings plan of " + money(t.principal, r.currency) + " at " + short_rate(t.annual_rate) +
                        "% a year: " + std::to_string(t.num_payments) + " deposits of " +
                        money(t.payment, r.currency) + (begin ? " at the beginning" : " at the end") +
                        " of each period, " + std::to_string(t.periods_per_year) + " a year";
    if (t.escrow > 0) terms += ", a fee of " + money(t.escrow, r.currency) + " taken from each";
    journal.comment(terms);
    journal.declarations(opening ? opened : dates.date_of(results.period_from));
    if (opening) {
        Transaction start{opened, "Savings opened", {}};
        start.add(a.main, t.principal);
        start.add(a.from, -t.principal);
        if (!journal.transaction(start)) return 0;
    }
    const std::string of = " of " + std::to_string(t.num_payments);
    walk_schedule(t, [&](const ScheduleRow& row, const LoanResults&) {
        Transaction deposit{row.date, "Savings deposit " + std::to_string(row.period) + of, {}};
        deposit.add(a.main, row.payment);
        deposit.add(a.main, row.extra, "extra deposit");
        deposit.add(a.charges, t.escrow);
        deposit.add(a.from, -(row.payment + row.extra + t.escrow));
        Transaction interest{begin ? dates.date_of(row.period + 1) : row.date,
                             "Savings interest, period " + std::to_string(row.period), {}};
        interest.add(a.main, row.interest);
        interest.add(a.interest, -row.interest);
        // The interest of a period at its end comes before the deposit that ends it.
        if (begin) return journal.transaction(deposit) && journal.transaction(interest);
        return journal.transaction(interest) && journal.transaction(deposit);
    });
    return 0;
}

}  // namespace

int write_batch_journal(int fd, const BatchRequest& r, const LoanTerms& terms, const LoanResults& results) {
    BatchStream stream(fd, false);
    if (is_loan(terms))
        write_loan(stream.report, r, terms, results);
    else
        write_savings(stream.report, r, terms, results);
    return stream.end_report();
}
