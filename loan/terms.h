// The terms of a loan or a savings plan, as plain numbers: what the solver
// completes and the schedule walks. Amounts in cents, counts as counts.
//
// The loan engine's conventions, in every header of this folder:
// - Plain records and free functions; no texts, no screen, no state kept
//   between calls: whatever a walk hands out goes to the sink it is given.
// - A value that cannot be worked out says why in an enum (SolveFault,
//   solve.h); a question answers bool; a sum beyond the exact range is
//   MONEY_OVERFLOW (money.h), never a wrapped figure.
#pragma once

#include <cstdint>
#include <vector>

#include "loan/day_count.h"
#include "loan/money.h"

// Period numbers are 16-bit: no schedule is longer.
inline constexpr int32_t PERIODS_MAX = INT16_MAX;

enum class PlanKind : uint8_t { loan, savings };

// How a loan charges interest, or when a savings plan takes its deposits;
// the letters are those of the entry screen's type field.
enum class PlanType : char {
    standard = 'S',  // loan: interest on the balance of each period
    rule78 = '7',    // loan: the standard total interest spread by Rule of 78's
    begin = 'B',     // savings: deposits at the beginning of each period
    end = 'E',       // savings: deposits at the end of each period
};

// How far the engine may go.
struct Reach {
    int64_t amount_max;  // the largest amount given or worked out
    bool zero_rate;      // a rate given as 0 is a loan without interest
};
// The entry screen's: amounts in 32-bit cents, a rate of 0 a blank field.
inline constexpr Reach FIELD_REACH{MONEY_MAX, false};
// The command-line mode's: amounts a double holds exactly, a rate of 0 given.
inline constexpr Reach EXACT_REACH{EXACT_MONEY_MAX, true};

// An extra principal payment of amount in each period from..thru; in a
// savings plan, an extra deposit.
struct ExtraPayment {
    int64_t amount;
    int32_t from, thru;
};
using ExtraPayments = std::vector<ExtraPayment>;

// From period `from` on the annual rate is annual_rate percent.
struct RateChange {
    double annual_rate;
    int32_t from;
};
using RateChanges = std::vector<RateChange>;

// A loan that is not level payments at one rate (rate_plan.h): rate
// changes, interest-only periods, a balloon. The default is none of them.
struct LoanShape {
    RateChanges rate_changes;    // in the order given
    bool keep_payment = false;   // a rate change keeps the payment; the count follows
    int32_t interest_only = 0;   // payments 1..interest_only pay the interest only
    int32_t amortize_over = 0;   // 0, or the payments (above num_payments) the payment repays the loan over
    bool has_balloon = false;    // the balance left after the last payment is balloon
    int64_t balloon = 0;
};

struct LoanTerms {
    PlanKind kind = PlanKind::loan;
    PlanType type = PlanType::standard;
    Reach reach = FIELD_REACH;
    // Amounts in cents, counts; 0 means left out (the one value solved).
    int64_t principal = 0;    // the loan amount, or a savings plan's opening balance
    int64_t payment = 0;      // the escrow (a savings plan's fees) included
    int64_t escrow = 0;
    int64_t net_payment = 0;  // payment less escrow
    int32_t num_payments = 0;
    double annual_rate = 0.0;  // percent per year
    bool rate_given = false;   // with reach.zero_rate: annual_rate was given, even as 0
    double periodic_rate = 0.0;  // fraction per period, set by the solver
    int32_t periods_per_year = 12;
    // The range of periods whose sums and rows are asked for.
    int32_t period_from = 1;
    int32_t period_thru = 1;
    // The year numbering of the rows: the first period's year and the
    // periods of that year (out of 1..periods_per_year: all of them).
    int32_t first_year = 0;
    int32_t first_year_periods = 0;
    // Extra principal payments (only a standard-interest loan takes them),
    // or a savings plan's extra deposits.
    ExtraPayments extras;
    // Rate changes, interest-only periods and balloons (a standard-interest loan only).
    LoanShape shape;
    // Dated rows: the day numbers (loan/dates.h) of the first payment and of
    // the day the loan is made, from which the first period's interest runs
    // (one period before the first payment unless the first period is odd),
    // and how a period's interest counts its days.
    bool dated = false;
    int32_t first_payment_day = 0;
    int32_t funded_day = 0;
    DayCount day_count = DayCount::periodic;
};

inline bool is_loan(const LoanTerms& t) { return t.kind == PlanKind::loan; }

// Whether the rate is the value left out: 0 under the field reach, not
// given under the exact one.
inline bool rate_left_out(const LoanTerms& t) { return t.reach.zero_rate ? !t.rate_given : t.annual_rate == 0; }

// Whether the extra payments are walked: a standard-interest loan's, or a
// savings plan's extra deposits.
inline bool walks_extras(const LoanTerms& t) {
    return !t.extras.empty() && (!is_loan(t) || t.type == PlanType::standard);
}
