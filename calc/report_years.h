// The year numbering of a printed schedule: the report year and the period
// within it of each printed period. The text report and the command-line
// schedules number their periods alike through these.
#pragma once

#include <cstdint>

#include "calc/schedule_hooks.h"

// Before a printed period: a range that starts after the first report year
// finds the counter run on through the years not printed, and carries them
// into year. Returns whether year changed.
bool carry_years(ScheduleWork& work, int32_t per_year, int32_t& year);

// After a printed period: whether it ends its report year (the year's last
// period, or the last of the range).
bool ends_year(const ScheduleWork& work, int32_t per_year, bool last_of_range);

// The next year starts: its counter and interest from zero.
void next_report_year(ScheduleWork& work, int32_t& year);
