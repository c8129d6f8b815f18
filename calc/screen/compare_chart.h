// F7 in the comparison window: both plans' balances over one time line in
// a window over the whole screen, looking as the entry screen's chart does.
#pragma once

#include <cstdint>

#include "loan/schedule.h"
#include "loan/terms.h"

// Shows A's and B's balances until Esc, Enter or F7, which give the screen
// back as it was. b_start: the period of A after which B starts (a
// refinance), 0 when both start together. F1 opens the chart's help
// topic; a click on a column shows both balances there on the status row.
void show_compare_chart(const LoanTerms& a, const LoanResults& a_results, const LoanTerms& b,
                        const LoanResults& b_results, int32_t b_start);

// The status row's text while nothing is pointed at.
inline constexpr const char* COMPARE_CHART_KEYS = "Esc/Enter/F7 Close  F1 Help  Click a column for both balances";
