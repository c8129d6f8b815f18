#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/busy_text.h"
#include "calc/solver.h"
#include "calc/state.h"
#include "textwin/numtext.h"

namespace {

struct Entry {
    int16_t mode;
    int64_t principal, payment, escrow;
    int32_t num_payments;
    double annual_rate;
    int32_t periods_per_year;
};

CalcState state_for(const Entry& e) {
    CalcState s;
    calc_init(s, e.mode);
    s.principal = e.principal;
    s.payment = e.payment;
    s.escrow = e.escrow;
    s.net_payment = e.payment - e.escrow;
    s.num_payments = e.num_payments;
    s.annual_rate = e.annual_rate;
    s.periods_per_year = e.periods_per_year;
    return s;
}

constexpr int16_t LOAN = MODE_LOAN;
constexpr int16_t SAVE = MODE_SAVINGS;

struct SolvedCase {
    const char* name;
    Entry given;
    int64_t principal, payment, net_payment;
    int32_t num_payments;
    const char* rate_text;  // the annual rate as the entry field shows it
};

TEST(SolveMissing, WorkedValues) {
    const SolvedCase cases[] = {
        {"payment", {LOAN, 1000000, 0, 0, 12, 12.0, 12}, 1000000, 88849, 88849, 12, "12.0000"},
        {"payment with escrow", {LOAN, 1000000, 0, 1500, 12, 12.0, 12}, 1000000, 90349, 88849, 12, "12.0000"},
        {"loan amount", {LOAN, 0, 88849, 0, 12, 12.0, 12}, 1000002, 88849, 88849, 12, "12.0000"},
        {"number of payments", {LOAN, 1000000, 88849, 0, 0, 12.0, 12}, 1000000, 88849, 88849, 12, "12.0000"},
        {"rate", {LOAN, 1000000, 88849, 0, 12, 0.0, 12}, 1000000, 88849, 88849, 12, "12.0005"},
        {"rate with escrow", {LOAN, 1000000, 90000, 1151, 12, 0.0, 12}, 1000000, 90000, 88849, 12, "12.0005"},
        {"all four given", {LOAN, 500000, 1000, 0, 7, 3.0, 12}, 500000, 1000, 1000, 7, " 3.0000"},
        {"long loan payment", {LOAN, 10000000, 0, 0, 360, 8.25, 12}, 10000000, 75127, 75127, 360, " 8.2500"},
        {"savings, nothing solved", {SAVE, 100000, 10000, 0, 12, 6.0, 12}, 100000, 10000, 10000, 12, " 6.0000"},
        {"savings at no interest", {SAVE, 100000, 10000, 0, 12, 0.0, 12}, 100000, 10000, 10000, 12, "  .0000"},
        {"savings, negative payment", {SAVE, 100000, -500, 0, 12, 6.0, 12}, 100000, -500, -500, 12, " 6.0000"},
    };
    for (const SolvedCase& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState s = state_for(c.given);
        ASSERT_EQ(solve_missing(s), 0);
        EXPECT_EQ(s.principal, c.principal);
        EXPECT_EQ(s.payment, c.payment);
        EXPECT_EQ(s.net_payment, c.net_payment);
        EXPECT_EQ(s.num_payments, c.num_payments);
        EXPECT_EQ(std::string(format_real(s.annual_rate, 7, 4)), c.rate_text);
    }
}

TEST(SolveMissing, RateIsStoredUnroundedAndPeriodicRateKept) {
    CalcState s = state_for({LOAN, 1000000, 88849, 0, 12, 0.0, 12});
    ASSERT_EQ(solve_missing(s), 0);
    EXPECT_GE(s.annual_rate, 12.000451);  // 12.000451...
    EXPECT_LT(s.annual_rate, 12.000452);
    EXPECT_NEAR(s.periodic_rate, s.annual_rate / 1200, 1e-15);

    CalcState given = state_for({LOAN, 1000000, 0, 0, 12, 9.0, 4});
    ASSERT_EQ(solve_missing(given), 0);
    EXPECT_DOUBLE_EQ(given.periodic_rate, 9.0 / 400);
}

struct FailCase {
    const char* name;
    Entry given;
};

TEST(SolveMissing, FailureTable) {
    const FailCase cases[] = {
        {"negative loan amount", {LOAN, -1, 88849, 0, 12, 12.0, 12}},
        {"negative count", {LOAN, 1000000, 88849, 0, -1, 12.0, 12}},
        {"negative rate", {LOAN, 1000000, 88849, 0, 12, -1.0, 12}},
        {"negative payment", {LOAN, 1000000, -1, 0, 12, 12.0, 12}},
        {"savings negative start", {SAVE, -1, 1000, 0, 12, 6.0, 12}},
        {"savings negative count", {SAVE, 1000, 1000, 0, -1, 6.0, 12}},
        {"savings negative rate", {SAVE, 1000, 1000, 0, 12, -6.0, 12}},
        {"loan amount blank, rate blank", {LOAN, 0, 88849, 0, 12, 0.0, 12}},
        {"payment blank, count blank", {LOAN, 1000000, 0, 0, 0, 12.0, 12}},
        {"payment blank, rate blank", {LOAN, 1000000, 0, 0, 12, 0.0, 12}},
        {"count blank, rate blank", {LOAN, 1000000, 88849, 0, 0, 0.0, 12}},
        {"count blank, net payment 0", {LOAN, 1000000, 1000, 1000, 0, 12.0, 12}},
        {"count blank, payment is the interest", {LOAN, 1000000, 10000, 0, 0, 12.0, 12}},
        {"count blank, payment below the interest", {LOAN, 1000000, 9999, 0, 0, 12.0, 12}},
        {"count blank, computes below 1", {LOAN, 100, 100000, 0, 0, 12.0, 12}},
        {"loan amount and count blank", {LOAN, 0, 88849, 0, 0, 12.0, 12}},
        {"rate blank, loan amount 0", {LOAN, 0, 88849, 0, 12, 0.0, 12}},
        {"rate blank, net payment 0", {LOAN, 1000000, 5000, 5000, 12, 0.0, 12}},
        {"rate blank, start value 0", {LOAN, 100000, 100000, 0, 1, 0.0, 12}},
        {"rate blank, payments below the loan", {LOAN, 100000, 8000, 0, 12, 0.0, 12}},
        {"rate blank, rate above 99.9", {LOAN, 100000, 20000, 0, 12, 0.0, 12}},
        {"periods per year 0", {LOAN, 1000000, 0, 0, 12, 12.0, 0}},
        // Solving from a payment that pays nothing toward the loan.
        {"loan amount blank, escrow above the payment", {LOAN, 0, 10000, 15000, 12, 12.0, 12}},
        {"loan amount blank, escrow equal to the payment", {LOAN, 0, 10000, 10000, 12, 12.0, 12}},
        {"loan amount and payment blank", {LOAN, 0, 0, 0, 12, 12.0, 12}},
        {"loan amount and payment blank, with escrow", {LOAN, 0, 0, 500, 12, 12.0, 12}},
        {"count blank, escrow above the payment", {LOAN, 1000000, 10000, 15000, 0, 12.0, 12}},
        {"rate blank, escrow above the payment", {LOAN, 1000000, 10000, 15000, 12, 0.0, 12}},
        {"rate not a number", {LOAN, 1000000, 0, 0, 12, std::numeric_limits<double>::quiet_NaN(), 12}},
        {"rate infinite", {SAVE, 1000000, 100, 0, 12, std::numeric_limits<double>::infinity(), 12}},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState s = state_for(c.given);
        EXPECT_EQ(solve_missing(s), 1);
    }
}

// Inputs whose rate iteration never settles: they used to hang.
TEST(SolveMissing, RateIterationThatNeverSettlesFails) {
    const FailCase cases[] = {
        {"escrow above the payment", {LOAN, 100000, 1000, 2000, 12, 0.0, 12}},
        {"escrow above the payment, long loan", {LOAN, 2000000000, 100, 50000, 360, 0.0, 12}},
        {"payment millions of times the loan", {LOAN, 1, 2000000000, 0, 12, 0.0, 12}},
        {"payment a thousand times the loan", {LOAN, 100, 100000, 0, 360, 0.0, 1}},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState s = state_for(c.given);
        EXPECT_EQ(solve_missing(s), 1);
    }
}

TEST(SolveMissing, HighestAcceptedRateStillSolves) {
    // 99 % a year, monthly: the iteration must settle well inside its limit.
    CalcState s = state_for({LOAN, 1000000, 0, 0, 360, 99.0, 12});
    ASSERT_EQ(solve_missing(s), 0);
    s.annual_rate = 0;
    ASSERT_EQ(solve_missing(s), 0);
    EXPECT_NEAR(s.annual_rate, 99.0, 0.01);
}

// Solved values beyond 32 bits fail instead of being converted.
TEST(SolveMissing, SolvedValueThatDoesNotFitFails) {
    const FailCase cases[] = {
        {"loan amount", {LOAN, 0, 2000000000, 0, 999, 1.0, 12}},
        {"payment", {LOAN, 2000000000, 0, 0, 1, 99.0, 12}},
        {"payment plus escrow", {LOAN, 2000000000, 0, 200000000, 1, 12.0, 12}},
        {"number of payments", {LOAN, 2000000000, 1, 0, 0, 5.4e-7, 12}},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState s = state_for(c.given);
        EXPECT_EQ(solve_missing(s), 1);
    }
}

// Period numbers are 16-bit: a longer schedule cannot be walked.
TEST(SolveMissing, CountAbove32767Fails) {
    const struct {
        int32_t count;  // the payment is worked out for this many periods
        bool solves;
    } cases[] = {{30000, true}, {40000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        CalcState by_count = state_for({LOAN, 100000000, 0, 0, c.count, 1.0, 999});
        ASSERT_EQ(solve_missing(by_count), 0);
        CalcState s = state_for({LOAN, 100000000, by_count.net_payment, 0, 0, 1.0, 999});
        EXPECT_EQ(solve_missing(s), c.solves ? 0 : 1);
        if (c.solves) {
            EXPECT_NEAR(s.num_payments, c.count, 10);  // the payment is rounded to a cent
        }
    }
    // 20,000,000.00 at .0001 % with 999 payments a year and payments of .03:
    // over a thousand million periods.
    CalcState huge = state_for({LOAN, 2000000000, 3, 0, 0, 0.0001, 999});
    EXPECT_EQ(solve_missing(huge), 1);
}

TEST(SolveMissing, LargestFittingValuesStillSolve) {
    CalcState s = state_for({LOAN, 2000000000, 0, 0, 1, 7.0, 12});
    ASSERT_EQ(solve_missing(s), 0);
    EXPECT_EQ(s.net_payment, 2011666667);
}

TEST(SolveMissing, ShowsItsBusyText) {
    static std::string shown;
    calc_busy_text = [](const char* text) { shown = text; };
    CalcState s = state_for({LOAN, 1000000, 0, 0, 12, 12.0, 12});
    solve_missing(s);
    calc_busy_text = nullptr;
    EXPECT_EQ(shown, "Computing Unknowns...");
}

}  // namespace

namespace {

// The command-line mode's reach: amounts to the exact-money limit, a rate
// given as 0 is a loan without interest.
CalcState widened(const Entry& e, bool rate_given) {
    CalcState s = state_for(e);
    s.reach = EngineReach{(int64_t{1} << 53) - 1, true};
    s.rate_given = rate_given;
    return s;
}

TEST(SolveCase, ZeroRateGiven) {
    const struct {
        const char* name;
        Entry given;
        int64_t principal, net_payment;
        int32_t num_payments;
    } cases[] = {
        {"payment: the amount divided, to the nearest cent", {LOAN, 1000000, 0, 0, 12, 0.0, 12}, 1000000, 83333, 12},
        {"payment rounds up", {LOAN, 1000000, 0, 0, 3, 0.0, 12}, 1000000, 333333, 3},
        {"amount", {LOAN, 0, 25000, 0, 12, 0.0, 12}, 300000, 25000, 12},
        {"count, to the nearest period", {LOAN, 100000, 30000, 0, 0, 0.0, 12}, 100000, 30000, 3},
        {"count, half a period up", {LOAN, 100000, 40000, 0, 0, 0.0, 12}, 100000, 40000, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState s = widened(c.given, true);
        ASSERT_EQ(solve_case(s), SolveFault::none);
        EXPECT_EQ(s.principal, c.principal);
        EXPECT_EQ(s.net_payment, c.net_payment);
        EXPECT_EQ(s.num_payments, c.num_payments);
        EXPECT_EQ(s.periodic_rate, 0.0);
    }
}

TEST(SolveCase, RateLeftOutMayComeOutZero) {
    CalcState exact = widened({LOAN, 120000, 10000, 0, 12, 0.0, 12}, false);
    ASSERT_EQ(solve_case(exact), SolveFault::none);
    EXPECT_EQ(exact.annual_rate, 0.0);
    EXPECT_EQ(exact.periodic_rate, 0.0);
    CalcState short_of_it = widened({LOAN, 120000, 9999, 0, 12, 0.0, 12}, false);
    EXPECT_EQ(solve_case(short_of_it), SolveFault::rate_not_found);
    // The entry screen: the same values are "DATA IN ERROR", a 0 is a blank.
    CalcState screen = state_for({LOAN, 120000, 10000, 0, 12, 0.0, 12});
    EXPECT_EQ(solve_missing(screen), 1);
    CalcState blank_rate = state_for({LOAN, 1000000, 0, 0, 12, 0.0, 12});
    EXPECT_EQ(solve_missing(blank_rate), 1);
}

TEST(SolveCase, FaultsSayWhy) {
    const struct {
        const char* name;
        Entry given;
        bool rate_given;
        SolveFault fault;
    } cases[] = {
        {"payment below the interest", {LOAN, 1000000, 9999, 0, 0, 12.0, 12}, true, SolveFault::payment_too_small},
        {"escrow takes the payment", {LOAN, 0, 10000, 10000, 12, 12.0, 12}, true, SolveFault::payment_too_small},
        {"count above 32767", {LOAN, 10000000000, 833334, 0, 0, 0.1, 12}, true, SolveFault::count_out_of_range},
        {"count below 1", {LOAN, 100, 100000, 0, 0, 12.0, 12}, true, SolveFault::count_out_of_range},
        {"no interest, count above 32767", {LOAN, 100000000, 1, 0, 0, 0.0, 12}, true, SolveFault::count_out_of_range},
        {"amount beyond reach", {LOAN, 0, int64_t{1} << 50, 0, 360, 1.0, 12}, true, SolveFault::amount_too_large},
        {"payments short of the loan", {LOAN, 100000, 8000, 0, 12, 0.0, 12}, false, SolveFault::rate_not_found},
        {"rate above 99.9", {LOAN, 100000, 20000, 0, 12, 0.0, 12}, false, SolveFault::rate_not_found},
        {"negative amount", {LOAN, -1, 100, 0, 12, 12.0, 12}, true, SolveFault::bad_data},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState s = widened(c.given, c.rate_given);
        EXPECT_EQ(solve_case(s), c.fault);
    }
}

// Beyond 32-bit cents: the same loan the screen refuses is worked out.
TEST(SolveCase, WideAmountsWithinReach) {
    CalcState s = widened({LOAN, 5000000000, 0, 0, 360, 5.0, 12}, true);
    ASSERT_EQ(solve_case(s), SolveFault::none);
    EXPECT_EQ(s.net_payment, 26841081);
    CalcState screen = state_for({LOAN, 0, 26841081, 0, 360, 5.0, 12});
    EXPECT_EQ(solve_missing(screen), 1);
}

}  // namespace

namespace {

// At 0 % the payment is the amount divided, exact in cents up to the
// largest exact amount, a half cent rounded up: 9,007,199,254,740,991 / 3
// is 3,002,399,751,580,330 and a third; 5 / 2 is 2 and a half.
TEST(SolveCase, ZeroRatePaymentIsExactInCents) {
    const struct {
        int64_t principal;
        int32_t count;
        int64_t payment;
    } cases[] = {
        {9007199254740991, 1, 9007199254740991},
        {6000000000000000, 1, 6000000000000000},
        {9007199254740991, 3, 3002399751580330},
        {9007199254740990, 4, 2251799813685248},  // 2,251,799,813,685,247.5 up
        {5, 2, 3},
        {7, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.principal) + " / " + std::to_string(c.count));
        CalcState s = state_for({LOAN, c.principal, 0, 0, c.count, 0.0, 12});
        s.reach = EngineReach{(int64_t{1} << 53) - 1, true};
        s.rate_given = true;
        ASSERT_EQ(solve_case(s), SolveFault::none);
        EXPECT_EQ(s.net_payment, c.payment);
        EXPECT_EQ(s.payment, c.payment);
    }
}

// A payment that its escrow takes whole pays nothing toward the loan, even
// with all four values given: no schedule is walked with it.
TEST(SolveCase, AllFourGivenWithThePaymentAllEscrow) {
    for (const int64_t escrow : {1000, 1500}) {
        SCOPED_TRACE(escrow);
        CalcState s = state_for({LOAN, 100000, 1000, escrow, 12, 12.0, 12});
        EXPECT_EQ(solve_case(s), SolveFault::payment_too_small);
    }
    CalcState sound = state_for({LOAN, 100000, 1000, 999, 12, 12.0, 12});
    EXPECT_EQ(solve_case(sound), SolveFault::none);
}

}  // namespace
