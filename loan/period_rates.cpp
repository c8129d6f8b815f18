#include "loan/period_rates.h"

#include <algorithm>

#include "loan/day_count.h"

PeriodRates::PeriodRates(const LoanTerms& t)
    : t_(t),
      per_year_(std::max(t.periods_per_year, 1)),
      year_offset_(t.first_year_periods < 1 || t.first_year_periods > per_year_ ? 0
                                                                                : per_year_ - t.first_year_periods),
      dates_(t.first_payment_day, per_year_) {}

void PeriodRates::next() {
    const bool started = period_ > 0;
    ++period_;
    first_ = !started;
    if (!t_.dated) {
        const int64_t count = year_offset_ + int64_t{period_} - 1;  // periods before this one, from the first year's start
        year_ = static_cast<int32_t>(t_.first_year + count / per_year_);
        in_year_ = static_cast<int32_t>(count % per_year_ + 1);
        return;
    }
    const int32_t previous = started ? day_ : t_.funded_day;
    day_ = dates_.next();
    if (t_.day_count != DayCount::periodic) {
        share_ = year_fraction(t_.day_count, previous, day_);
    } else if (!started) {
        const FirstPeriod f = first_period(dates_, t_.funded_day);
        share_ = f.whole + static_cast<double>(f.odd_days) / f.period_days;
    }
    const int32_t year = civil_date(day_).year;
    if (started && year == year_) {
        ++in_year_;
    } else {
        year_ = year;
        in_year_ = 1;
        if (!started)
            while (in_year_ < 366 && civil_date(dates_.date_of(1 - in_year_)).year == year) ++in_year_;
    }
}

double PeriodRates::rate_at(double annual_rate, double periodic_rate) const {
    if (!t_.dated) return periodic_rate;
    if (t_.day_count != DayCount::periodic) return annual_rate / 100 * share_;
    return first_ ? periodic_rate * share_ : periodic_rate;
}
