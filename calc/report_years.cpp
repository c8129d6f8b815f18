#include "calc/report_years.h"

bool carry_years(ScheduleWork& work, int32_t per_year, int32_t& year) {
    bool carried = false;
    while (per_year > 0 && work.period_in_year > per_year) {
        work.period_in_year -= per_year;
        ++year;
        carried = true;
    }
    return carried;
}

bool ends_year(const ScheduleWork& work, int32_t per_year, bool last_of_range) {
    return work.period_in_year == per_year || last_of_range;
}

void next_report_year(ScheduleWork& work, int32_t& year) {
    work.period_in_year = 0;
    work.year_interest = 0;
    ++year;
}
