#include "loan/dates.h"

#include <cstring>

namespace {

int32_t floor_div(int32_t a, int32_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int32_t months_a_period(int32_t per_year) {
    switch (per_year) {
    case 1: case 2: case 3: case 4: case 6: case 12: return 12 / per_year;
    default: return 0;
    }
}

int32_t days_a_period(int32_t per_year) {
    switch (per_year) {
    case 26: return 14;
    case 52: return 7;
    case 365: return 1;
    default: return 0;
    }
}

}  // namespace

bool is_leap_year(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int32_t days_in_month(int32_t y, int32_t m) {
    static const int32_t DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap_year(y) ? 29 : DAYS[m - 1];
}

bool is_valid_date(int32_t y, int32_t m, int32_t d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= days_in_month(y, m);
}

// Counted in 400-year eras of years taken to begin in March, which puts
// the leap day at a year's end.
int32_t day_number(const CivilDate& date) {
    const int32_t y = date.year - (date.month <= 2);
    const int32_t era = floor_div(y, 400);
    const int32_t yoe = y - era * 400;
    const int32_t mp = (date.month + 9) % 12;  // March = 0
    const int32_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const int32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civil_date(int32_t z) {
    z += 719468;
    const int32_t era = floor_div(z, 146097);
    const int32_t doe = z - era * 146097;
    const int32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int32_t mp = (5 * doy + 2) / 153;
    const int32_t d = doy - (153 * mp + 2) / 5 + 1;
    const int32_t m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2), m, d};
}

bool steps_by_date(int32_t per_year) { return months_a_period(per_year) != 0 || days_a_period(per_year) != 0; }

CivilDate add_months(const CivilDate& date, int32_t months) {
    const int32_t index = date.year * 12 + (date.month - 1) + months;
    const int32_t year = floor_div(index, 12);
    const int32_t month = index - year * 12 + 1;
    const int32_t last = days_in_month(year, month);
    return {year, month, date.day < last ? date.day : last};
}

PaymentDates::PaymentDates(int32_t first_payment_day, int32_t per_year)
    : first_(civil_date(first_payment_day)), months_(months_a_period(per_year)), days_(days_a_period(per_year)) {}

int32_t PaymentDates::date_of(int32_t period) const {
    if (months_ != 0) return day_number(add_months(first_, (period - 1) * months_));
    return day_number(first_) + (period - 1) * days_;
}

int32_t PaymentDates::next() {
    if (!started_) {
        started_ = true;
        month_index_ = first_.year * 12 + first_.month - 1;
        day_ = day_number(first_);
        return day_;
    }
    if (months_ == 0) return day_ += days_;
    // A month step: the month on, the first date's day kept or cut to the
    // month's end; days counted from the month's first day.
    month_index_ += months_;
    const int32_t year = month_index_ / 12, month = month_index_ % 12 + 1;
    const int32_t last = days_in_month(year, month);
    day_ = day_number({year, month, 1}) + (first_.day < last ? first_.day : last) - 1;
    return day_;
}

bool read_iso_date(const char* text, int32_t* day) {
    if (!text || std::strlen(text) != 10 || text[4] != '-' || text[7] != '-') return false;
    int32_t parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < lengths[p]; ++k) {
            const char c = text[starts[p] + k];
            if (c < '0' || c > '9') return false;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    if (!is_valid_date(parts[0], parts[1], parts[2])) return false;
    *day = day_number({parts[0], parts[1], parts[2]});
    return true;
}

void iso_date_text(int32_t day, char out[11]) {
    const CivilDate d = civil_date(day);
    const int32_t y = d.year < 0 ? 0 : d.year > 9999 ? 9999 : d.year;
    const int32_t fields[3] = {y, d.month, d.day};
    const int widths[3] = {4, 2, 2};
    int at = 0;
    for (int p = 0; p < 3; ++p) {
        if (p) out[at++] = '-';
        for (int k = widths[p] - 1, v = fields[p]; k >= 0; --k, v /= 10) out[at + k] = static_cast<char>('0' + v % 10);
        at += widths[p];
    }
    out[at] = '\0';
}

FirstPeriod first_period(const PaymentDates& dates, int32_t funded_day) {
    int32_t whole = 0;
    // Every step back is at least a day; the loop ends within the days between.
    while (dates.date_of(-whole) >= funded_day) ++whole;
    const int32_t anchor = dates.date_of(1 - whole);
    return {whole, anchor - funded_day, anchor - dates.date_of(-whole)};
}
