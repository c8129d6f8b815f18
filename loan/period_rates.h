// The periods of a walk in turn: each one's date, its place in the year
// numbering and the rate it is charged, which both the standard walk
// (schedule.cpp) and the shaped one (rate_plan.cpp) take from here.
#pragma once

#include <cstdint>

#include "loan/dates.h"
#include "loan/terms.h"

// Undated terms, and dated ones under the periodic day count with a first
// period of one period, charge the periodic rate every period. Under the
// other day counts a period's rate is the annual rate times the period's
// year fraction, its first period running from the day the loan is made;
// under the periodic count an odd first period takes the periodic rate for
// each whole period and its share for the odd days, the days over those of
// the period they lie in.
//
// Undated rows are numbered from the terms' first year, first_year_periods
// of its periods in the schedule; dated rows take the calendar year of
// their date and their place among the schedule's dates in that year
// (those before the first counted).
class PeriodRates {
public:
    explicit PeriodRates(const LoanTerms& terms);
    // Steps to the next period (the first call: period 1).
    void next();
    int32_t year() const { return year_; }
    int32_t in_year() const { return in_year_; }
    // The period's payment day; 0 with undated terms.
    int32_t day() const { return t_.dated ? day_ : 0; }
    // The period's rate at the terms' own rate.
    double rate() const { return rate_at(t_.annual_rate, t_.periodic_rate); }
    // The period's rate while annual_rate percent a year is in force,
    // periodic_rate the fraction a period it comes to.
    double rate_at(double annual_rate, double periodic_rate) const;
private:
    const LoanTerms& t_;
    int32_t per_year_, year_offset_;
    PaymentDates dates_;
    // Dated: the year fraction of the period (day counts other than
    // periodic), or the periods its first period counts as (periodic).
    double share_ = 1;
    bool first_ = false;
    int32_t period_ = 0;
    int32_t day_ = 0;
    int32_t year_ = 0, in_year_ = 0;
};
