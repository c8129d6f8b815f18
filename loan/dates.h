// Calendar dates as day numbers, and the dates of a schedule's payments:
// by months for 1, 2, 3, 4, 6 and 12 periods a year (the day of the month
// kept, the 29th to 31st falling on the last day of a shorter month), by 14
// and 7 days for 26 and 52, by days for 365.
#pragma once

#include <cstdint>

// A day of the proleptic Gregorian calendar.
struct CivilDate {
    int32_t year;
    int32_t month;  // 1..12
    int32_t day;    // 1..days_in_month
};

// Days since 1970-01-01 (negative before), and back.
int32_t day_number(const CivilDate& date);
CivilDate civil_date(int32_t day_number);

bool is_leap_year(int32_t year);
int32_t days_in_month(int32_t year, int32_t month);
// Whether year, month and day name a day of years 1 to 9999.
bool is_valid_date(int32_t year, int32_t month, int32_t day);

// Whether payment dates step for this many periods a year.
bool steps_by_date(int32_t periods_per_year);

// The date months on from date (back when negative), its day of the month
// kept or, past the end of a shorter month, the month's last day.
CivilDate add_months(const CivilDate& date, int32_t months);

// The payment dates of a schedule, from the first payment's: date_of(k) is
// period k's (k may be 0 or less: the periods before the first), next()
// steps on one period without working the calendar out from the start.
class PaymentDates {
public:
    PaymentDates(int32_t first_payment_day, int32_t periods_per_year);
    int32_t date_of(int32_t period) const;
    // The date of the period after the one last stepped to (the first
    // call: period 1's).
    int32_t next();
private:
    CivilDate first_{};
    int32_t months_ = 0;  // months a period; 0 when stepping by days
    int32_t days_ = 0;    // days a period
    // The cursor: the month (counted from year 0) and day of the date last given.
    int32_t month_index_ = 0;
    int32_t day_ = 0;
    bool started_ = false;
};

// The date a "YYYY-MM-DD" text names, as a day number; false unless it is
// exactly that form and a day of years 1 to 9999.
bool read_iso_date(const char* text, int32_t* day);
// Writes "YYYY-MM-DD" and its terminator into out (11 bytes).
void iso_date_text(int32_t day, char out[11]);

// Where the day a loan is made lies before the first payment: whole periods
// counted back from the first payment's date, then the odd days left before
// the earliest of them, which lie in a period of period_days days.
struct FirstPeriod {
    int32_t whole;
    int32_t odd_days;
    int32_t period_days;
};
FirstPeriod first_period(const PaymentDates& dates, int32_t funded_day);
