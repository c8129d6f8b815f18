#include "loan/day_count.h"

#include "loan/dates.h"

namespace {

constexpr struct {
    const char* name;
    DayCount count;
} NAMES[] = {{"periodic", DayCount::periodic},     {"30/360", DayCount::thirty_360},
             {"actual/365", DayCount::actual_365}, {"actual/360", DayCount::actual_360},
             {"actual/actual", DayCount::actual_actual}};

bool last_of_february(const CivilDate& d) { return d.month == 2 && d.day == days_in_month(d.year, 2); }

}  // namespace

const char* day_count_name(DayCount count) {
    for (const auto& n : NAMES)
        if (n.count == count) return n.name;
    return NAMES[0].name;
}

bool day_count_named(std::string_view name, DayCount* count) {
    for (const auto& n : NAMES) {
        if (name != n.name) continue;
        *count = n.count;
        return true;
    }
    return false;
}

int32_t days_30_360(int32_t from_day, int32_t to_day) {
    const CivilDate a = civil_date(from_day), b = civil_date(to_day);
    int32_t d1 = a.day, d2 = b.day;
    if (last_of_february(a)) {
        if (last_of_february(b)) d2 = 30;
        d1 = 30;
    }
    if (d2 == 31 && d1 >= 30) d2 = 30;
    if (d1 == 31) d1 = 30;
    return 360 * (b.year - a.year) + 30 * (b.month - a.month) + (d2 - d1);
}

double year_fraction(DayCount count, int32_t from_day, int32_t to_day) {
    const double days = to_day - from_day;
    switch (count) {
    case DayCount::thirty_360: return days_30_360(from_day, to_day) / 360.0;
    case DayCount::actual_365: return days / 365.0;
    case DayCount::actual_360: return days / 360.0;
    case DayCount::actual_actual: {
        // Each calendar year's days over that year's length.
        double share = 0;
        int32_t from = from_day;
        while (from < to_day) {
            const int32_t year = civil_date(from).year;
            const int32_t next_year = day_number({year + 1, 1, 1});
            const int32_t until = next_year < to_day ? next_year : to_day;
            share += (until - from) / (is_leap_year(year) ? 366.0 : 365.0);
            from = until;
        }
        return share;
    }
    case DayCount::periodic: break;
    }
    return 0;
}
