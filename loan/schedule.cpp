#include "loan/schedule.h"

#include <algorithm>
#include <cmath>

#include "loan/dates.h"
#include "loan/rate_plan.h"

namespace {

// The walk's working figures. Money in cents, kept wide.
struct Work {
    int64_t balance = 0;
    int64_t period_interest = 0;
    int64_t period_principal = 0;
};

int64_t interest_on(int64_t balance, double rate) {
    return money_overflowed(balance) ? MONEY_OVERFLOW : nearest_cent_wide(static_cast<double>(balance) * rate);
}

struct Walk {
    bool loan;
    PlanType type;
    int64_t P, L;
    int32_t n;     // the periods of the plan; of a loan, those its payment takes
    int32_t last;  // the period that repays a loan: n, or sooner under Rule of 78's
    double i;
    const ExtraPayments* extras;  // set only for a standard-interest loan that has them
    // The year numbering: the first year, the periods a year, and how many
    // periods of the first year come before the schedule starts.
    int32_t first_year, per_year, year_offset;
    const LoanTerms* terms;
};

// Each period's rate and date in turn. Undated terms, and dated ones under
// the periodic day count with a first period of one period, take the
// periodic rate every period. Under the other day counts a period's rate is
// the annual rate times the period's year fraction, its first period running
// from the day the loan is made; under the periodic count an odd first
// period takes the periodic rate for each whole period and its share for
// the odd days, the days over those of the period they lie in.
class PeriodRates {
public:
    explicit PeriodRates(const Walk& w)
        : t_(*w.terms), i_(w.i), dates_(t_.first_payment_day, w.per_year) {}
    // Steps to the next period.
    void next() {
        if (!t_.dated) return;
        const int32_t previous = started_ ? day_ : t_.funded_day;
        day_ = dates_.next();
        if (t_.day_count != DayCount::periodic) {
            rate_ = t_.annual_rate / 100 * year_fraction(t_.day_count, previous, day_);
        } else if (!started_) {
            const FirstPeriod f = first_period(dates_, t_.funded_day);
            rate_ = i_ * (f.whole + static_cast<double>(f.odd_days) / f.period_days);
        } else {
            rate_ = i_;
        }
        // The calendar year of the date, and the date's place among the
        // schedule's dates in that year (those before the first counted).
        const int32_t year = civil_date(day_).year;
        if (started_ && year == year_) {
            ++in_year_;
        } else {
            year_ = year;
            in_year_ = 1;
            if (!started_)
                while (in_year_ < 366 && civil_date(dates_.date_of(1 - in_year_)).year == year) ++in_year_;
        }
        started_ = true;
    }
    int32_t year() const { return year_; }
    int32_t in_year() const { return in_year_; }
    double rate() const { return t_.dated ? rate_ : i_; }
    int32_t day() const { return t_.dated ? day_ : 0; }
private:
    const LoanTerms& t_;
    double i_;
    PaymentDates dates_;
    double rate_ = 0;
    int32_t day_ = 0;
    int32_t year_ = 0, in_year_ = 0;
    bool started_ = false;
};

// What is owed in a period (the balance and its interest) is within the
// payment: the period pays exactly that and the loan ends.
bool repays(int64_t due, int64_t payment) { return !money_overflowed(due) && due <= payment; }

// The standard walk. A loan ends in the period whose balance and interest
// the payment covers, or in its last period, which pays whatever is left.
void first_pass(const Walk& w, LoanResults& r, Work& work) {
    int64_t pay = w.P;
    r.payments_made = w.n;
    PeriodRates rates(w);
    for (int64_t k = 1; k <= w.n; ++k) {
        rates.next();
        if (w.type == PlanType::begin) work.balance = money_add(work.balance, pay);
        work.period_interest = interest_on(work.balance, rates.rate());
        work.balance = money_add(work.balance, work.period_interest);
        const bool repaid = w.loan && (k == w.n || repays(work.balance, w.P));
        if (repaid) pay = work.balance;
        r.total_payments = money_add(r.total_payments, pay);
        r.total_interest = money_add(r.total_interest, work.period_interest);
        if (w.loan)
            work.balance = money_sub(work.balance, pay);
        else if (w.type == PlanType::end)
            work.balance = money_add(work.balance, pay);
        r.period_number_sum += k;
        if (repaid) {
            r.payments_made = static_cast<int32_t>(k);
            break;
        }
    }
    r.future_value = work.balance;
}

// Rule of 78's spreads the standard interest over the loan's periods, more
// of it early on. A short last period can leave less owing before it than
// the interest still to come: what is owed is then paid sooner, in the
// period whose balance and share of interest the payment covers, and the
// interest not yet earned is not charged.
void rule78_payoff(Walk& w, LoanResults& r) {
    int64_t balance = w.L, paid = 0;
    for (int64_t k = 1; k < w.n; ++k) {
        const int64_t due = money_add(balance, rule78_interest(k, w.n, r.total_interest, r.period_number_sum));
        if (repays(due, w.P)) {
            w.last = r.payments_made = static_cast<int32_t>(k);
            r.total_payments = money_add(paid, due);
            return;
        }
        balance = money_sub(due, w.P);
        paid = money_add(paid, w.P);
    }
}

int64_t extra_in(const ExtraPayments& extras, int64_t k) {
    int64_t sum = 0;
    for (const ExtraPayment& e : extras)
        if (k >= e.from && k <= e.thru) sum = money_add(sum, e.amount);
    return sum;
}

// One period of a loan with extra payments, from the balance before it.
struct ExtraStep {
    int64_t interest, pay, extra, balance;
    bool last;  // the loan is repaid with this period
};

// The interest on the balance; the regular payment; then the extra, cut to
// what is left. A balance and interest within the regular payment are paid
// off exactly; a balance left after the last period is added to its
// payment, as without extras.
ExtraStep extra_step(const Walk& w, int64_t k, int64_t balance, double i) {
    ExtraStep st{interest_on(balance, i), w.P, 0, 0, true};
    const int64_t due = money_add(balance, st.interest);
    if (!money_overflowed(due) && due <= w.P) {
        st.pay = due;
        return st;
    }
    st.balance = money_sub(due, w.P);
    const int64_t extra = extra_in(*w.extras, k);
    st.extra = money_overflowed(st.balance) ? extra : std::min(extra, st.balance);
    st.balance = money_sub(st.balance, st.extra);
    if (k == w.n) {
        st.pay = money_add(st.pay, st.balance);
        st.balance = 0;
    }
    st.last = st.balance == 0;
    return st;
}

// The whole loan with its extra payments: totals and the periods it takes.
void extras_first_pass(const Walk& w, LoanResults& r) {
    int64_t balance = w.L;
    r.total_payments = r.total_interest = 0;
    PeriodRates rates(w);
    for (int64_t k = 1; k <= w.n; ++k) {
        rates.next();
        const ExtraStep st = extra_step(w, k, balance, rates.rate());
        balance = st.balance;
        r.total_payments = money_add(r.total_payments, money_add(st.pay, st.extra));
        r.total_interest = money_add(r.total_interest, st.interest);
        r.payments_made = static_cast<int32_t>(k);
        if (st.last) break;
    }
    r.future_value = balance;
}

int64_t present_value(const Walk& w) {
    int64_t pv = 0;
    if (w.i > 0 && w.P > 0) {
        const double x = w.P * (1 - std::pow(1 + w.i, -w.n)) / w.i;
        pv = std::fabs(x) < static_cast<double>(WIDE_LIMIT) ? static_cast<int64_t>(x) : MONEY_OVERFLOW;
        if (w.type == PlanType::begin && !money_overflowed(pv))
            pv = nearest_cent_wide(static_cast<double>(pv) * (1 + w.i));
    }
    return money_add(pv, w.L);
}

bool in_range(const LoanResults& r, int64_t k) { return k >= r.period_from && k <= r.period_thru; }

void add_to_range(LoanResults& r, const Work& work) {
    r.range_interest = money_add(r.range_interest, work.period_interest);
    r.range_principal = money_add(r.range_principal, work.period_principal);
    r.range_balance = work.balance;
}

// The row of period k: its place in the year numbering and its figures.
// Dated rows take the year of their date and their place in it.
ScheduleRow row_of(const Walk& w, int64_t k, int64_t pay, int64_t extra, int64_t interest, int64_t balance,
                   const PeriodRates& rates) {
    const int64_t count = w.year_offset + k - 1;  // periods before this one, from the first year's start
    const bool dated = w.terms->dated;
    const int32_t year = dated ? rates.year() : static_cast<int32_t>(w.first_year + count / w.per_year);
    const int32_t period_in_year = dated ? rates.in_year() : static_cast<int32_t>(count % w.per_year + 1);
    return {static_cast<int32_t>(k), year, period_in_year, pay, extra, interest,
            money_sub(money_add(pay, extra), interest), balance, rates.day()};
}

// One period of the second pass; returns false once the sink stops.
bool range_period(const Walk& w, int64_t k, const PeriodRates& rates, LoanResults& r, Work& work,
                  const RowSink* sink) {
    if (w.type == PlanType::begin) work.balance = money_add(work.balance, w.P);
    work.period_interest = w.type == PlanType::rule78
        ? rule78_interest(k, w.n, r.total_interest, r.period_number_sum)
        : interest_on(work.balance, rates.rate());
    int64_t pay = w.P;
    if (w.loan) {
        work.period_principal = money_sub(pay, work.period_interest);
        work.balance = money_sub(work.balance, work.period_principal);
    } else {
        work.period_principal = pay;
        work.balance = money_add(work.balance, work.period_interest);
        if (w.type == PlanType::end) work.balance = money_add(work.balance, pay);
    }
    bool going = true;
    if (in_range(r, k)) {
        add_to_range(r, work);
        if (w.loan && k == w.last) {
            r.range_principal = money_add(r.range_principal, work.balance);
            pay = money_add(pay, work.balance);
            r.range_balance = 0;
        }
        if (sink) going = (*sink)(row_of(w, k, pay, 0, work.period_interest, r.range_balance, rates), r);
    }
    if (k == w.last) r.last_payment = money_add(w.P, work.balance);
    return going;
}

// One period of the second pass of a loan with extra payments.
bool extras_range_period(const Walk& w, int64_t k, const PeriodRates& rates, LoanResults& r, Work& work,
                         const RowSink* sink) {
    const ExtraStep st = extra_step(w, k, work.balance, rates.rate());
    work.balance = st.balance;
    work.period_interest = st.interest;
    work.period_principal = money_sub(money_add(st.pay, st.extra), st.interest);
    bool going = true;
    if (in_range(r, k)) {
        add_to_range(r, work);
        if (sink) going = (*sink)(row_of(w, k, st.pay, st.extra, st.interest, st.balance, rates), r);
    }
    if (k == r.payments_made) r.last_payment = money_add(st.pay, st.extra);
    return going;
}

void second_pass(const Walk& w, LoanResults& r, const RowSink* sink) {
    Work work;
    work.balance = w.L;
    const int64_t last = w.extras ? r.payments_made : std::max(w.last, r.period_thru);
    const auto period = w.extras ? extras_range_period : range_period;
    PeriodRates rates(w);
    for (int64_t k = 1; k <= last; ++k) {
        rates.next();
        if (!period(w, k, rates, r, work, sink)) break;
    }
}

// The range ends with the loan's last period.
void cut_range(LoanResults& r) {
    r.period_from = std::min(r.period_from, r.payments_made);
    r.period_thru = std::min(r.period_thru, r.payments_made);
}

Walk walk_of(const LoanTerms& t) {
    const int32_t n = std::max(t.num_payments, 0);
    const int32_t m = std::max(t.periods_per_year, 1);
    const int32_t first = t.first_year_periods < 1 || t.first_year_periods > m ? m : t.first_year_periods;
    return {is_loan(t), t.type, t.net_payment, t.principal, n, n, t.periodic_rate, nullptr,
            t.first_year, m, m - first, &t};
}

}  // namespace

int64_t rule78_interest(int64_t period, int64_t num_payments, int64_t total_interest,
                        int64_t period_number_sum) {
    if (money_overflowed(total_interest) || period_number_sum == 0) return MONEY_OVERFLOW;
    const double remaining = static_cast<double>(num_payments - period + 1);
    return nearest_cent_wide(remaining * static_cast<double>(total_interest) /
                             static_cast<double>(period_number_sum));
}

LoanResults walk_schedule(const LoanTerms& t, const RowSink& sink) {
    if (is_shaped(t)) return walk_shaped_schedule(t, sink);
    LoanResults r;
    r.period_from = t.period_from;
    r.period_thru = t.period_thru;
    // A range with no period in it (no payments) leaves the starting balance.
    r.range_balance = t.principal;

    Walk walk = walk_of(t);
    Work work;
    work.balance = t.principal;
    first_pass(walk, r, work);
    if (walk.loan) {
        // A payment that repays the loan sooner makes its term shorter.
        walk.n = walk.last = r.payments_made;
        if (walk.type == PlanType::rule78) rule78_payoff(walk, r);
    }
    r.payments_without_extras = r.payments_made;
    if (walks_extras(t)) {
        const int64_t interest_without = r.total_interest;
        walk.extras = &t.extras;
        extras_first_pass(walk, r);
        r.interest_saved = money_sub(interest_without, r.total_interest);
    }
    if (walk.loan) cut_range(r);
    r.present_value = present_value(walk);
    second_pass(walk, r, sink ? &sink : nullptr);
    if (walk.loan) {
        r.last_payment = money_add(r.last_payment, t.escrow);
        r.total_payments = money_add(r.total_payments, money_mul(t.escrow, r.payments_made));
    }
    return r;
}
