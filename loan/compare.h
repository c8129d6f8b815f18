// Two solved loans (or two savings plans) side by side, and a loan
// refinanced by another: what the second costs or saves against the first.
#pragma once

#include <cstdint>

#include "loan/schedule.h"
#include "loan/terms.h"

// One plan's figures as a comparison shows them. Money in cents.
struct PlanFigures {
    PlanKind kind = PlanKind::loan;
    int64_t amount = 0;        // the loan amount, or the starting amount
    int64_t payment = 0;       // escrow or fees included
    int32_t num_payments = 0;  // the term
    int32_t payments_made = 0; // a loan's: fewer when its payment repays it sooner
    double annual_rate = 0;
    bool has_apr = false;      // a loan whose APR was found
    double apr = 0;
    int64_t total_interest = 0;  // a loan's charged, a savings plan's earned
    int64_t total_payments = 0;  // a loan's total paid, escrow included; a savings plan's deposits
    int64_t future_value = 0;    // a savings plan's balance at its end
    int32_t payoff_period = 0;   // a loan's last payment, a savings plan's last period
    bool dated = false;
    int32_t payoff_day = 0;      // that period's day number, with dated terms
};

// The figures of solved terms and the results of their walk; costs are the
// loan's finance charges for its APR (loan/apr.h).
PlanFigures plan_figures(const LoanTerms& terms, const LoanResults& results, int64_t costs);

// a, b and b - a field by field. In the difference has_apr needs both
// APRs, dated needs both dates, and payoff_day is the days from a's payoff
// to b's; a sum beyond the exact range is MONEY_OVERFLOW.
struct PlanComparison {
    PlanFigures a, b, difference;
};
PlanComparison compare_plans(const PlanFigures& a, const PlanFigures& b);

// The second loan pays off the first after the first's payment at_period;
// its costs are added to the new loan (rolled in) or paid in cash up front.
struct Refinance {
    int32_t at_period = 0;
    int64_t costs = 0;
    bool roll_costs = false;
};

// The balance of solved terms after payment `period` (the amount before the
// first; 0 once the loan is repaid).
int64_t balance_after(const LoanTerms& terms, int32_t period);

// Whether the first loan can be refinanced after that payment: a loan, and
// a period from 1 up to the one before its last payment.
bool refinance_period_valid(const LoanTerms& first, int32_t at_period);

// The new loan's amount: the first's balance after at_period, plus the
// costs when they are rolled in.
int64_t refinance_amount(const LoanTerms& first, const Refinance& refinance);

// What refinancing the first loan by the second (both solved; the second's
// amount is refinance_amount) gives. Payments here are what each period
// pays toward the loan, extra payments included and escrow left out, since
// escrow is not the lender's.
//
// Position after period k of the new loan (period at_period + k of the
// first):
//   P(k) = sum for i = 1..k of (first's payment at_period + i - second's payment i)
//        + first's balance after at_period + k - second's balance after k
//        - the costs paid up front,
// a loan's payment and balance being 0 once it is repaid. P(k) is what the
// borrower is ahead by who stops at k and pays off whichever loan he has:
// the payments saved, less the extra still owed. Since a payment is its
// interest and the principal it repays, P(k) is the first loan's interest
// over those periods less the second's, less all the costs: P(0) is minus
// the costs, rolled in or up front, and lowering the payment by stretching
// the term saves nothing until the interest it saves does. (With the costs
// up front and both balances the same, this is the plain sum of the
// payments saved, less the costs, corrected by how much faster either loan
// is repaid.)
//
// The break-even period is the smallest k >= 1, up to the later of the two
// loans' last payments, with P(k) >= 0; breaks_even is false where there is
// none. The lifetime saving is P at that last period: the first's payments
// after at_period less the second's payments less the costs paid up front.
struct RefinanceResult {
    int64_t balance = 0;            // the first's after at_period
    int64_t amount = 0;             // the second's
    int64_t remaining_payments = 0; // the first's after at_period
    int64_t new_payments = 0;       // the second's, all of them
    bool breaks_even = false;
    int32_t break_even_period = 0;  // a period of the second loan
    int64_t lifetime_saving = 0;    // negative: refinancing costs more
};
RefinanceResult refinance_result(const LoanTerms& first, const LoanTerms& second, const Refinance& refinance);
