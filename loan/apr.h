// The annual percentage rate of a loan with finance charges paid at the
// start, by the actuarial method of US Regulation Z, Appendix J: the rate
// per unit period (the payment period) at which the payments, discounted to
// the day the loan is made, add up to the amount financed (the amount less
// the charges), times the unit periods a year.
#pragma once

#include <cstdint>
#include <vector>

#include "loan/terms.h"

// Appendix J's general equation for a single advance:
//   A = sum over j of P_j / ((1 + f i) (1 + i)^(t + j - 1))
// with t the whole unit periods from the advance to the first payment and f
// the fraction of a unit period left over. Returns the unit-period rate i,
// 0 when the payments add up to no more than the amount financed, or a
// negative value when no rate up to 1000 % a period answers.
double apr_unit_rate(double amount_financed, const std::vector<int64_t>& payments, int32_t whole_periods,
                     double odd_fraction);

struct AprFigures {
    bool found = false;
    double apr = 0;             // percent a year: the unit-period rate times the periods a year
    double effective_rate = 0;  // percent: the unit-period rate compounded over a year
};

// The APR of solved terms (solve_terms) whose finance charges paid at the
// start are costs cents: every payment of the schedule net of escrow, the
// last one as it is adjusted, against the amount less the costs. The first
// period of dated terms counts as Appendix J counts it: whole unit periods
// back from the first payment's date, the days left over a fraction of a
// unit period of 30 days a month (7 a week, 14 a fortnight, 1 a day).
AprFigures loan_apr(const LoanTerms& terms, int64_t costs);
