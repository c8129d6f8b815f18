// The terms of a plain loan that the engine's tests solve and walk: the
// amount, the count and the annual rate given, every period in range, and
// the command-line mode's reach (amounts a double holds exactly).
#pragma once

#include <cstdint>

#include "loan/terms.h"

inline LoanTerms exact_loan_terms(int64_t amount, int32_t count, double rate) {
    LoanTerms t;
    t.reach = EXACT_REACH;
    t.principal = amount;
    t.num_payments = count;
    t.annual_rate = rate;
    t.rate_given = true;
    t.period_thru = count;
    return t;
}
