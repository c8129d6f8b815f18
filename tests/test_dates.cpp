// Calendar arithmetic and payment dates.
#include <gtest/gtest.h>

#include "loan/dates.h"

namespace {

int32_t day(int32_t y, int32_t m, int32_t d) { return day_number({y, m, d}); }

std::string text(int32_t d) {
    char out[11];
    iso_date_text(d, out);
    return out;
}

// Day numbers from python3: date(y, m, d).toordinal() - date(1970, 1, 1).toordinal().
TEST(Dates, DayNumbersAgainstAnIndependentCalendar) {
    const struct {
        CivilDate date;
        int32_t number;
    } cases[] = {{{1970, 1, 1}, 0},         {{2000, 2, 29}, 11016},     {{1, 1, 1}, -719162},
                 {{9999, 12, 31}, 2932896}, {{2024, 3, 1}, 19783}};
    for (const auto& c : cases) {
        EXPECT_EQ(day_number(c.date), c.number) << c.date.year << "-" << c.date.month;
        const CivilDate back = civil_date(c.number);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
    }
}

TEST(Dates, MonthStepsKeepTheDayOrFallOnTheMonthsEnd) {
    const struct {
        CivilDate from;
        int32_t months;
        const char* want;
    } cases[] = {
        {{2024, 1, 31}, 1, "2024-02-29"},  {{2023, 1, 31}, 1, "2023-02-28"}, {{2024, 3, 31}, 1, "2024-04-30"},
        {{2024, 1, 30}, 13, "2025-02-28"}, {{2024, 8, 31}, 6, "2025-02-28"}, {{2024, 3, 15}, -3, "2023-12-15"},
        {{2000, 2, 29}, 12, "2001-02-28"}, {{2023, 11, 29}, 3, "2024-02-29"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(day_number(add_months(c.from, c.months))), c.want) << c.want;
}

// The cursor steps as date_of works each date out from the first, over
// long runs of each kind of step, and the day of the month comes back
// after a short month.
TEST(Dates, SteppedDatesMatchDatesWorkedOutFromTheFirst) {
    for (const int32_t per_year : {1, 2, 3, 4, 6, 12, 26, 52, 365}) {
        PaymentDates dates(day(2024, 1, 31), per_year);
        PaymentDates stepped = dates;
        for (int32_t k = 1; k <= 2000; ++k) ASSERT_EQ(stepped.next(), dates.date_of(k)) << per_year << " " << k;
    }
    PaymentDates monthly(day(2024, 1, 31), 12);
    EXPECT_EQ(text(monthly.date_of(2)), "2024-02-29");
    EXPECT_EQ(text(monthly.date_of(3)), "2024-03-31");
    EXPECT_EQ(text(monthly.date_of(0)), "2023-12-31");
    EXPECT_EQ(text(PaymentDates(day(2024, 12, 25), 26).date_of(2)), "2025-01-08");
    EXPECT_EQ(text(PaymentDates(day(2024, 2, 26), 52).date_of(2)), "2024-03-04");
    EXPECT_FALSE(steps_by_date(24));
    EXPECT_FALSE(steps_by_date(5));
}

// The odd first period counted back from the first payment.
TEST(Dates, FirstPeriodCountsWholePeriodsBackThenOddDays) {
    const struct {
        int32_t first, funded, per_year;
        FirstPeriod want;
    } cases[] = {
        {day(2024, 3, 1), day(2024, 2, 1), 12, {1, 0, 31}},      // one regular period, no odd days
        {day(1978, 4, 1), day(1978, 2, 10), 12, {1, 19, 28}},   // a month and 19 days of February
        {day(2024, 3, 1), day(2024, 2, 20), 12, {0, 10, 29}},   // short
        {day(1978, 4, 21), day(1978, 3, 20), 52, {4, 4, 7}},    // four weeks and four days
    };
    for (const auto& c : cases) {
        const FirstPeriod f = first_period(PaymentDates(c.first, c.per_year), c.funded);
        EXPECT_EQ(f.whole, c.want.whole);
        EXPECT_EQ(f.odd_days, c.want.odd_days);
        EXPECT_EQ(f.period_days, c.want.period_days);
    }
}

TEST(Dates, IsoDatesRead) {
    int32_t d = 0;
    EXPECT_TRUE(read_iso_date("2024-02-29", &d));
    EXPECT_EQ(d, day(2024, 2, 29));
    for (const char* bad : {"2023-02-29", "2024-2-29", "2024-13-01", "0000-01-01", "2024-01-32", "2024/01/01",
                            "2024-01-01x", "", "20240101"})
        EXPECT_FALSE(read_iso_date(bad, &d)) << bad;
}

}  // namespace
