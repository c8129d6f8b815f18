// Day counts: the share of a year that a period between two dates is
// charged interest for.
#pragma once

#include <cstdint>
#include <string_view>

enum class DayCount : uint8_t {
    periodic,       // every period 1 / periods a year, whatever its days
    thirty_360,     // US 30/360: months of 30 days, years of 360
    actual_365,     // the days between the dates over 365
    actual_360,     // the days between the dates over 360
    actual_actual,  // ISDA: the days in each calendar year over that year's days
};

// The day count's name as options and plan files write it: periodic,
// 30/360, actual/365, actual/360, actual/actual.
const char* day_count_name(DayCount count);
// The day count that name names; false for any other text.
bool day_count_named(std::string_view name, DayCount* count);
// The names, for a message that lists them.
inline constexpr char DAY_COUNT_NAMES[] = "periodic, 30/360, actual/365, actual/360 or actual/actual";

// The days from one date to another as the US 30/360 rule counts them: a
// 31st (or, from the last of February, the month's end) taken as the 30th.
int32_t days_30_360(int32_t from_day, int32_t to_day);

// The year fraction from one day number to another under a day count other
// than periodic.
double year_fraction(DayCount count, int32_t from_day, int32_t to_day);

// The fraction of a year a period is charged for under count: periodic,
// 1 / periods a year; the others, the year fraction of its dates.
inline double period_year_share(DayCount count, int32_t per_year, int32_t from_day, int32_t to_day) {
    return count == DayCount::periodic ? 1.0 / per_year : year_fraction(count, from_day, to_day);
}
