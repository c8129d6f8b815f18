#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "loan/solve.h"
#include "textwin/numtext.h"

namespace {

struct Entry {
    PlanKind kind;
    int64_t principal, payment, escrow;
    int32_t num_payments;
    double annual_rate;
    int32_t periods_per_year;
};

LoanTerms state_for(const Entry& e) {
    LoanTerms s;
    s.kind = e.kind;
    s.principal = e.principal;
    s.payment = e.payment;
    s.escrow = e.escrow;
    s.net_payment = e.payment - e.escrow;
    s.num_payments = e.num_payments;
    s.annual_rate = e.annual_rate;
    s.periods_per_year = e.periods_per_year;
    return s;
}

constexpr PlanKind LOAN = PlanKind::loan;
constexpr PlanKind SAVE = PlanKind::savings;

// The solver as the entry screen takes it: 0 on success, 1 when the values
// admit no answer.
int solve_missing(LoanTerms& s) { return solve_missing_value(s) == SolveFault::none ? 0 : 1; }

struct SolvedCase {
    const char* name;
    Entry given;
    int64_t principal, payment, net_payment;
    int32_t num_payments;
    const char* rate_text;  // the annual rate as the entry field shows it
};

TEST(Solve, SolveMissingWorkedValues) {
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
        LoanTerms s = state_for(c.given);
        ASSERT_EQ(solve_missing(s), 0);
        EXPECT_EQ(s.principal, c.principal);
        EXPECT_EQ(s.payment, c.payment);
        EXPECT_EQ(s.net_payment, c.net_payment);
        EXPECT_EQ(s.num_payments, c.num_payments);
        EXPECT_EQ(std::string(format_real(s.annual_rate, 7, 4)), c.rate_text);
    }
}

TEST(Solve, SolveMissingRateIsStoredUnroundedAndPeriodicRateKept) {
    LoanTerms s = state_for({LOAN, 1000000, 88849, 0, 12, 0.0, 12});
    ASSERT_EQ(solve_missing(s), 0);
    EXPECT_GE(s.annual_rate, 12.000451);  // 12.000451...
    EXPECT_LT(s.annual_rate, 12.000452);
    EXPECT_NEAR(s.periodic_rate, s.annual_rate / 1200, 1e-15);

    LoanTerms given = state_for({LOAN, 1000000, 0, 0, 12, 9.0, 4});
    ASSERT_EQ(solve_missing(given), 0);
    EXPECT_DOUBLE_EQ(given.periodic_rate, 9.0 / 400);
}

struct FailCase {
    const char* name;
    Entry given;
};

TEST(Solve, SolveMissingFailureTable) {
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
        LoanTerms s = state_for(c.given);
        EXPECT_EQ(solve_missing(s), 1);
    }
}

// Inputs whose rate iteration never settles: they used to hang.
TEST(Solve, SolveMissingRateIterationThatNeverSettlesFails) {
    const FailCase cases[] = {
        {"escrow above the payment", {LOAN, 100000, 1000, 2000, 12, 0.0, 12}},
        {"escrow above the payment, long loan", {LOAN, 2000000000, 100, 50000, 360, 0.0, 12}},
        {"payment millions of times the loan", {LOAN, 1, 2000000000, 0, 12, 0.0, 12}},
        {"payment a thousand times the loan", {LOAN, 100, 100000, 0, 360, 0.0, 1}},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoanTerms s = state_for(c.given);
        EXPECT_EQ(solve_missing(s), 1);
    }
}

TEST(Solve, SolveMissingHighestAcceptedRateStillSolves) {
    // 99 % a year, monthly: the iteration must settle well inside its limit.
    LoanTerms s = state_for({LOAN, 1000000, 0, 0, 360, 99.0, 12});
    ASSERT_EQ(solve_missing(s), 0);
    s.annual_rate = 0;
    ASSERT_EQ(solve_missing(s), 0);
    EXPECT_NEAR(s.annual_rate, 99.0, 0.01);
}

// Solved values beyond 32 bits fail instead of being converted.
TEST(Solve, SolveMissingSolvedValueThatDoesNotFitFails) {
    const FailCase cases[] = {
        {"loan amount", {LOAN, 0, 2000000000, 0, 999, 1.0, 12}},
        {"payment", {LOAN, 2000000000, 0, 0, 1, 99.0, 12}},
        {"payment plus escrow", {LOAN, 2000000000, 0, 200000000, 1, 12.0, 12}},
        {"number of payments", {LOAN, 2000000000, 1, 0, 0, 5.4e-7, 12}},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoanTerms s = state_for(c.given);
        EXPECT_EQ(solve_missing(s), 1);
    }
}

// Period numbers are 16-bit: a longer schedule cannot be walked.
TEST(Solve, SolveMissingCountAbove32767Fails) {
    const struct {
        int32_t count;  // the payment is worked out for this many periods
        bool solves;
    } cases[] = {{30000, true}, {40000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        LoanTerms by_count = state_for({LOAN, 100000000, 0, 0, c.count, 1.0, 999});
        ASSERT_EQ(solve_missing(by_count), 0);
        LoanTerms s = state_for({LOAN, 100000000, by_count.net_payment, 0, 0, 1.0, 999});
        EXPECT_EQ(solve_missing(s), c.solves ? 0 : 1);
        if (c.solves) {
            EXPECT_NEAR(s.num_payments, c.count, 10);  // the payment is rounded to a cent
        }
    }
    // 20,000,000.00 at .0001 % with 999 payments a year and payments of .03:
    // over a thousand million periods.
    LoanTerms huge = state_for({LOAN, 2000000000, 3, 0, 0, 0.0001, 999});
    EXPECT_EQ(solve_missing(huge), 1);
}

TEST(Solve, SolveMissingLargestFittingValuesStillSolve) {
    LoanTerms s = state_for({LOAN, 2000000000, 0, 0, 1, 7.0, 12});
    ASSERT_EQ(solve_missing(s), 0);
    EXPECT_EQ(s.net_payment, 2011666667);
}

}  // namespace

namespace {

// The command-line mode's reach: amounts to the exact-money limit, a rate
// given as 0 is a loan without interest.
LoanTerms widened(const Entry& e, bool rate_given) {
    LoanTerms s = state_for(e);
    s.reach = EXACT_REACH;
    s.rate_given = rate_given;
    return s;
}

TEST(Solve, SolveCaseZeroRateGiven) {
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
        LoanTerms s = widened(c.given, true);
        ASSERT_EQ(solve_missing_value(s), SolveFault::none);
        EXPECT_EQ(s.principal, c.principal);
        EXPECT_EQ(s.net_payment, c.net_payment);
        EXPECT_EQ(s.num_payments, c.num_payments);
        EXPECT_EQ(s.periodic_rate, 0.0);
    }
}

TEST(Solve, SolveCaseRateLeftOutMayComeOutZero) {
    LoanTerms exact = widened({LOAN, 120000, 10000, 0, 12, 0.0, 12}, false);
    ASSERT_EQ(solve_missing_value(exact), SolveFault::none);
    EXPECT_EQ(exact.annual_rate, 0.0);
    EXPECT_EQ(exact.periodic_rate, 0.0);
    LoanTerms short_of_it = widened({LOAN, 120000, 9999, 0, 12, 0.0, 12}, false);
    EXPECT_EQ(solve_missing_value(short_of_it), SolveFault::rate_not_found);
    // The entry screen: the same values are "DATA IN ERROR", a 0 is a blank.
    LoanTerms screen = state_for({LOAN, 120000, 10000, 0, 12, 0.0, 12});
    EXPECT_EQ(solve_missing(screen), 1);
    LoanTerms blank_rate = state_for({LOAN, 1000000, 0, 0, 12, 0.0, 12});
    EXPECT_EQ(solve_missing(blank_rate), 1);
}

TEST(Solve, SolveCaseFaultsSayWhy) {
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
        LoanTerms s = widened(c.given, c.rate_given);
        EXPECT_EQ(solve_missing_value(s), c.fault);
    }
}

// Beyond 32-bit cents: the same loan the screen refuses is worked out.
TEST(Solve, SolveCaseWideAmountsWithinReach) {
    LoanTerms s = widened({LOAN, 5000000000, 0, 0, 360, 5.0, 12}, true);
    ASSERT_EQ(solve_missing_value(s), SolveFault::none);
    EXPECT_EQ(s.net_payment, 26841081);
    LoanTerms screen = state_for({LOAN, 0, 26841081, 0, 360, 5.0, 12});
    EXPECT_EQ(solve_missing(screen), 1);
}

}  // namespace

namespace {

// At 0 % the payment is the amount divided, exact in cents up to the
// largest exact amount, a half cent rounded up: 9,007,199,254,740,991 / 3
// is 3,002,399,751,580,330 and a third; 5 / 2 is 2 and a half.
TEST(Solve, SolveCaseZeroRatePaymentIsExactInCents) {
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
        LoanTerms s = state_for({LOAN, c.principal, 0, 0, c.count, 0.0, 12});
        s.reach = EXACT_REACH;
        s.rate_given = true;
        ASSERT_EQ(solve_missing_value(s), SolveFault::none);
        EXPECT_EQ(s.net_payment, c.payment);
        EXPECT_EQ(s.payment, c.payment);
    }
}

// A payment that its escrow takes whole pays nothing toward the loan, even
// with all four values given: no schedule is walked with it.
TEST(Solve, SolveCaseAllFourGivenWithThePaymentAllEscrow) {
    for (const int64_t escrow : {1000, 1500}) {
        SCOPED_TRACE(escrow);
        LoanTerms s = state_for({LOAN, 100000, 1000, escrow, 12, 12.0, 12});
        EXPECT_EQ(solve_missing_value(s), SolveFault::payment_too_small);
    }
    LoanTerms sound = state_for({LOAN, 100000, 1000, 999, 12, 12.0, 12});
    EXPECT_EQ(solve_missing_value(sound), SolveFault::none);
}

}  // namespace

namespace {

TEST(Solve, ClampPeriodRangeInTheWrittenOrder) {
    const struct {
        int32_t n, from, thru, from_after, thru_after;
    } cases[] = {
        {360, 50, 10, 50, 50}, {12, 1, 999, 1, 12}, {12, 20, 5, 12, 12},
        {12, 4, 6, 4, 6},      {0, 1, 1, 0, 0},     {1, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.from) + " " + std::to_string(c.thru));
        LoanTerms s;
        s.num_payments = c.n;
        s.period_from = c.from;
        s.period_thru = c.thru;
        clamp_period_range(s);
        EXPECT_EQ(s.period_from, c.from_after);
        EXPECT_EQ(s.period_thru, c.thru_after);
    }
}

// The two reaches: 32-bit cents for the screen's fields, the cents a double
// holds exactly (2^53 - 1) for the command line.
TEST(Solve, ReachFieldAndExactLimits) {
    EXPECT_EQ(FIELD_REACH.amount_max, 2147483647);
    EXPECT_FALSE(FIELD_REACH.zero_rate);
    EXPECT_EQ(EXACT_REACH.amount_max, 9007199254740991);
    EXPECT_TRUE(EXACT_REACH.zero_rate);
    // 300,000,000.00 over 12 payments at 12 %: 26,654,636.60 a payment (a
    // spreadsheet's PMT), beyond 32-bit cents: only the exact reach takes it.
    for (const Reach reach : {FIELD_REACH, EXACT_REACH}) {
        LoanTerms s = state_for({LOAN, 30000000000, 0, 0, 12, 12.0, 12});
        s.reach = reach;
        s.rate_given = true;
        const SolveFault fault = solve_missing_value(s);
        if (reach.zero_rate) {
            ASSERT_EQ(fault, SolveFault::none);
            EXPECT_EQ(s.net_payment, 2665463660);
        } else {
            EXPECT_EQ(fault, SolveFault::amount_too_large);
        }
    }
}

// solve_terms: the value solved, then the fees tested and the range kept
// within the loan; a fault leaves the range as given.
TEST(Solve, SolveTermsSolvesTestsTheFeesAndClampsTheRange) {
    LoanTerms loan = state_for({LOAN, 1000000, 0, 0, 12, 12.0, 12});
    loan.period_from = 4;
    loan.period_thru = 999;
    ASSERT_EQ(solve_terms(loan), SolveFault::none);
    EXPECT_EQ(loan.net_payment, 88849);
    EXPECT_EQ(loan.period_from, 4);
    EXPECT_EQ(loan.period_thru, 12);

    LoanTerms fees = state_for({SAVE, 100000, 1000, 1500, 12, 6.0, 12});
    fees.period_thru = 999;
    EXPECT_EQ(solve_terms(fees), SolveFault::fees_exceed_deposit);
    EXPECT_EQ(fees.period_thru, 999);

    LoanTerms no_answer = state_for({LOAN, 1000000, 9999, 0, 0, 12.0, 12});
    no_answer.period_thru = 999;
    EXPECT_EQ(solve_terms(no_answer), SolveFault::payment_too_small);
    EXPECT_EQ(no_answer.period_thru, 999);
}

}  // namespace
