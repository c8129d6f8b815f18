#include "loan/rate_plan.h"

#include <algorithm>
#include <cmath>

#include "loan/money.h"
#include "loan/period_rates.h"

namespace {

using Fault = SolveFault;

int64_t interest_on(int64_t balance, double rate) {
    return money_overflowed(balance) ? MONEY_OVERFLOW : nearest_cent_wide(static_cast<double>(balance) * rate);
}

int64_t extra_in(const ExtraPayments& extras, int64_t k) {
    int64_t sum = 0;
    for (const ExtraPayment& e : extras)
        if (k >= e.from && k <= e.thru) sum = money_add(sum, e.amount);
    return sum;
}

// The rate a period a year's percent comes to, as the solver works it out.
double per_period(double annual_rate, int32_t per_year) {
    return annual_rate / static_cast<double>(int64_t{per_year} * 100);
}

// The change given for period k (the last one given for it), or null.
const RateChange* change_at(const RateChanges& changes, int32_t k) {
    const RateChange* found = nullptr;
    for (const RateChange& c : changes)
        if (c.from == k) found = &c;
    return found;
}

bool within_reach(const LoanTerms& s, int64_t value) {
    return !money_overflowed(value) && value <= s.reach.amount_max && value >= -s.reach.amount_max - 1;
}

// The present value of count payments of payment and of future_value after
// them, at rate i a period.
double present_value_of(double payment, double future_value, double i, int32_t count) {
    if (i == 0) return payment * count + future_value;
    const double v = std::pow(1 + i, -count);
    return payment * (1 - v) / i + future_value * v;
}

// The rate a period at which the payments and the balloon repay the
// principal: the present value falls as the rate rises, so halving the
// interval from 0 to 99.9 % a year finds it.
Fault balloon_rate(LoanTerms& s, int64_t balloon) {
    if (s.principal == 0 || s.net_payment <= 0 || s.num_payments == 0) return Fault::bad_data;
    const double L = static_cast<double>(s.principal), P = static_cast<double>(s.net_payment);
    const double B = static_cast<double>(balloon);
    const int32_t n = s.num_payments;
    const double undiscounted = present_value_of(P, B, 0, n);
    if (s.reach.zero_rate && undiscounted == L) {
        s.annual_rate = s.periodic_rate = 0;
        return Fault::none;
    }
    double low = 0, high = per_period(99.9, s.periods_per_year);
    if (!(undiscounted > L) || present_value_of(P, B, high, n) > L) return Fault::rate_not_found;
    for (int step = 0; step < 200 && high - low > 1e-15; ++step) {
        const double mid = (low + high) / 2;
        (present_value_of(P, B, mid, n) > L ? low : high) = mid;
    }
    s.periodic_rate = (low + high) / 2;
    s.annual_rate = static_cast<double>(s.periods_per_year) * s.periodic_rate * 100;
    return Fault::none;
}

// The missing principal, payment or rate of terms whose balance after the
// last payment is balloon; num_payments is given.
Fault solve_to_balloon(LoanTerms& s, int64_t balloon) {
    if (s.periods_per_year < 1 || s.principal < 0 || s.num_payments < 1 || s.annual_rate < 0 || s.payment < 0 ||
        !std::isfinite(s.annual_rate))
        return Fault::bad_data;
    const double i = per_period(s.annual_rate, s.periods_per_year);
    s.periodic_rate = i;
    const bool rate_missing = rate_left_out(s);
    const bool interest_free = !rate_missing && i == 0 && s.reach.zero_rate;
    if ((s.principal == 0 || rate_missing || s.payment != 0) && s.net_payment <= 0) return Fault::payment_too_small;
    if (!rate_missing && i == 0 && !interest_free) return Fault::bad_data;
    if (s.principal == 0) {
        const int64_t value = nearest_cent_wide(present_value_of(static_cast<double>(s.net_payment),
                                                                 static_cast<double>(balloon), i, s.num_payments));
        if (!within_reach(s, value)) return Fault::amount_too_large;
        s.principal = value;
    }
    if (s.payment == 0) {
        s.net_payment = level_payment(s.principal, i, s.num_payments, balloon);
        if (money_overflowed(s.net_payment)) return Fault::amount_too_large;
        if (s.net_payment <= 0) return Fault::payment_too_small;
        const int64_t total = money_add(s.net_payment, s.escrow);
        if (!within_reach(s, total)) return Fault::amount_too_large;
        s.payment = total;
    }
    if (!rate_missing) return Fault::none;
    const Fault fault = balloon_rate(s, balloon);
    return fault != Fault::none || s.annual_rate <= 99.9 ? fault : Fault::rate_not_found;
}

// What one walk through the periods adds up to.
struct Pass {
    int32_t made = 0;
    int64_t paid = 0, interest = 0, balloon = 0, last_payment = 0;
    int32_t uncovered = 0;
    bool past_limit = false;
};

// Walks the periods, each row to on_row (false stops the walk). Extra
// payments are taken when extras is set.
template <class OnRow>
Pass shaped_pass(const LoanTerms& t, bool extras, OnRow&& on_row) {
    Pass p;
    const LoanShape& sh = t.shape;
    const int32_t n = t.num_payments, io = sh.interest_only;
    const bool balloon_end = ends_in_balloon(t);
    // Keeping the payment without a balloon, the loan ends when it is repaid.
    const bool open_end = sh.keep_payment && !balloon_end;
    const int32_t limit = open_end ? PERIODS_MAX : n;
    const int32_t span_end = sh.amortize_over ? sh.amortize_over : n;
    const int64_t target = sh.has_balloon ? sh.balloon : 0;
    // The changes in period order (of two for one period the later given).
    RateChanges changes = sh.rate_changes;
    std::stable_sort(changes.begin(), changes.end(),
                     [](const RateChange& a, const RateChange& b) { return a.from < b.from; });
    std::size_t next_change = 0;
    double annual = first_rate(t);
    int64_t level = t.net_payment;
    bool moved_early = false;  // the rate changed during the interest-only periods
    int64_t balance = t.principal;
    // The dates, the year numbering and the day counts, as the standard walk takes them.
    PeriodRates rates(t);
    for (int32_t k = 1; k <= limit; ++k) {
        rates.next();
        ScheduleRow row{};
        row.period = k;
        const RateChange* change = nullptr;
        for (; next_change < changes.size() && changes[next_change].from <= k; ++next_change)
            if (changes[next_change].from == k && k > 1) change = &changes[next_change];
        if (change && change->annual_rate != annual) {
            annual = change->annual_rate;
            row.rate_changed = true;
            if (k <= io)
                moved_early = true;
            else if (!sh.keep_payment)
                level = level_payment(balance, per_period(annual, t.periods_per_year), span_end - k + 1, target);
        }
        // The first amortizing payment, at the rate then in force.
        if (k == io + 1 && moved_early && !sh.keep_payment && !row.rate_changed)
            level = level_payment(balance, per_period(annual, t.periods_per_year), span_end - io, target);
        const double i = per_period(annual, t.periods_per_year);
        const int64_t interest = interest_on(balance, rates.rate_at(annual, i));
        const bool interest_only = k <= io;
        int64_t pay = interest_only ? interest : level;
        row.rate_payment = pay;
        const int64_t due = money_add(balance, interest);
        int64_t extra = 0;
        bool last = false;
        if (!interest_only && !money_overflowed(due) && due <= pay) {
            pay = due;
            balance = 0;
            last = true;
        } else {
            // Against a regular period's interest: a dated period's days
            // (a long first period, a long month) may outrun the payment once.
            const int64_t regular_interest = t.dated ? interest_on(balance, i) : interest;
            if (sh.keep_payment && !interest_only && !money_overflowed(regular_interest) && pay <= regular_interest) {
                p.uncovered = k;
                break;
            }
            balance = money_sub(due, pay);
            if (extras) {
                extra = extra_in(t.extras, k);
                if (!money_overflowed(balance)) extra = std::min(extra, balance);
                balance = money_sub(balance, extra);
            }
            if (k == n && !open_end) {
                // The last payment takes what is left: the balloon, or the
                // cents a rounded payment leaves.
                if (balloon_end) p.balloon = balance;
                pay = money_add(pay, balance);
                balance = 0;
            }
            last = balance == 0;
            if (!last && k == limit) p.past_limit = true;
        }
        row.year = rates.year();
        row.period_in_year = rates.in_year();
        row.date = rates.day();
        row.rate = annual;
        row.payment = pay;
        row.extra = extra;
        row.interest = interest;
        row.principal = money_sub(money_add(pay, extra), interest);
        row.balance = balance;
        p.made = k;
        p.paid = money_add(p.paid, money_add(pay, extra));
        p.interest = money_add(p.interest, interest);
        p.last_payment = money_add(pay, extra);
        if (!on_row(row) || last || money_overflowed(balance)) break;
    }
    return p;
}

}  // namespace

bool is_shaped(const LoanTerms& t) {
    const LoanShape& sh = t.shape;
    return is_loan(t) && (!sh.rate_changes.empty() || sh.interest_only > 0 || sh.amortize_over > 0 || sh.has_balloon);
}

bool ends_in_balloon(const LoanTerms& t) { return t.shape.amortize_over > 0 || t.shape.has_balloon; }

double first_rate(const LoanTerms& t) {
    const RateChange* change = change_at(t.shape.rate_changes, 1);
    return change ? change->annual_rate : t.annual_rate;
}

int64_t level_payment(int64_t balance, double i, int32_t count, int64_t future_value) {
    if (money_overflowed(balance)) return MONEY_OVERFLOW;
    const int64_t owed = balance - future_value;
    if (count < 1) return owed;
    if (i == 0) return owed >= 0 ? (2 * owed + count) / (2 * int64_t{count}) : -((-2 * owed + count) / (2 * int64_t{count}));
    const double v = std::pow(1 + i, -count);
    return nearest_cent_wide((static_cast<double>(balance) - static_cast<double>(future_value) * v) * i / (1 - v));
}

SolveFault solve_shaped_terms(LoanTerms& t) {
    const LoanShape& sh = t.shape;
    // The level part of the loan, solved as a loan of its own.
    LoanTerms level = t;
    level.shape = LoanShape{};
    level.extras.clear();
    level.annual_rate = first_rate(t);
    const bool count_missing = t.num_payments == 0;
    const int32_t span_end = sh.amortize_over ? sh.amortize_over : t.num_payments;
    if (!count_missing) level.num_payments = span_end - sh.interest_only;
    const SolveFault fault = sh.has_balloon ? solve_to_balloon(level, sh.balloon) : solve_missing_value(level);
    t.principal = level.principal;
    t.payment = level.payment;
    t.net_payment = level.net_payment;
    // The rate of the terms is the first one in force.
    if (!rate_left_out(t)) level.annual_rate = first_rate(t);
    t.annual_rate = level.annual_rate;
    t.periodic_rate = level.periodic_rate;
    if (count_missing) t.num_payments = level.num_payments + sh.interest_only;
    if (fault != Fault::none) return fault;
    if (t.num_payments > PERIODS_MAX) return Fault::count_out_of_range;
    clamp_period_range(t);
    return Fault::none;
}

LoanResults walk_shaped_schedule(const LoanTerms& t, const RowSink& sink) {
    LoanResults r;
    r.period_from = t.period_from;
    r.period_thru = t.period_thru;
    r.range_balance = t.principal;
    const auto count_only = [](const ScheduleRow&) { return true; };
    const Pass base = shaped_pass(t, false, count_only);
    const bool extras = walks_extras(t);
    const Pass full = extras ? shaped_pass(t, true, count_only) : base;
    r.payments_without_extras = base.made;
    r.payments_made = full.made;
    r.total_payments = full.paid;
    r.total_interest = full.interest;
    r.last_payment = full.last_payment;
    r.balloon = full.balloon;
    r.interest_saved = extras ? money_sub(base.interest, full.interest) : 0;
    r.uncovered_period = full.uncovered ? full.uncovered : base.uncovered;
    r.runs_past_limit = full.past_limit || base.past_limit;
    r.present_value = t.principal;
    r.period_from = std::min(r.period_from, r.payments_made);
    r.period_thru = std::min(r.period_thru, r.payments_made);
    // The range's sums, and its rows to the sink.
    shaped_pass(t, extras, [&](const ScheduleRow& row) {
        if (row.period > r.period_thru) return false;
        if (row.period < r.period_from) return true;
        r.range_interest = money_add(r.range_interest, row.interest);
        r.range_principal = money_add(r.range_principal, row.principal);
        r.range_balance = row.balance;
        return sink ? sink(row, r) : true;
    });
    r.last_payment = money_add(r.last_payment, t.escrow);
    r.total_payments = money_add(r.total_payments, money_mul(t.escrow, r.payments_made));
    return r;
}
