// The calculator's working record: the entry texts the form edits, the
// numbers of the engine's terms (loan/) they were read into and solved, and
// the results of the walk that the screen shows.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/shared/plan.h"
#include "loan/schedule.h"
#include "loan/terms.h"
#include "textwin/numtext.h"

inline constexpr int AMOUNT_WIDTH = 14;
inline constexpr int COUNT_WIDTH = 3;
// How amounts (two decimals, 1,234.56) and counts show, on the screen and
// in reports.
inline constexpr unsigned AMOUNT_FORMAT = 2 | FMT_BLANK_ZEROS | FMT_THOUSANDS;
inline constexpr unsigned COUNT_FORMAT = FMT_BLANK_ZEROS;
inline constexpr int RATE_WIDTH = 7;
inline constexpr int RATE_DECIMALS = 4;
// Field type words of the calculator's forms: numeric fields in their
// formats, and the type field, one of its mode's letters, upper-cased.
inline constexpr uint16_t AMOUNT_FIELD = FMT_NUMERIC | AMOUNT_FORMAT;
inline constexpr uint16_t COUNT_FIELD = FMT_NUMERIC | COUNT_FORMAT;
inline constexpr uint16_t RATE_FIELD = FMT_NUMERIC | FMT_BLANK_ZEROS | RATE_DECIMALS;
inline constexpr uint16_t TYPE_FIELD = FMT_CHOICE | FMT_UPPER;
inline constexpr int HEADING_WIDTH = 25;
inline constexpr int YEAR_WIDTH = 4;

inline constexpr int16_t MODE_LOAN = 'L';
inline constexpr int16_t MODE_SAVINGS = 'A';

struct CalcState {
    int16_t mode = MODE_LOAN;
    char type_code[2] = {};  // 'S' or '7' (loan), 'B' or 'E' (savings)
    // The entry texts as the last compute read and solved them (0 means
    // left out), which the texts are written back from.
    LoanTerms terms;

    // The results of the last walk, which the result texts show (a savings
    // plan's present and future value in the places of the last payment and
    // the total).
    LoanResults results;

    // The plan the compute applies to the terms it solves (plan.h): in
    // force when it holds anything for the mode; F10 clears it.
    LoanPlan plan;

    char principal_text[AMOUNT_WIDTH + 1] = {};
    char payment_text[AMOUNT_WIDTH + 1] = {};
    char escrow_text[AMOUNT_WIDTH + 1] = {};
    char num_payments_text[COUNT_WIDTH + 1] = {};
    char rate_text[RATE_WIDTH + 1] = {};
    char periods_per_year_text[COUNT_WIDTH + 1] = {};
    char from_text[COUNT_WIDTH + 1] = {};
    char thru_text[COUNT_WIDTH + 1] = {};

    char range_interest_text[AMOUNT_WIDTH + 1] = {};
    char range_principal_text[AMOUNT_WIDTH + 1] = {};
    char range_balance_text[AMOUNT_WIDTH + 1] = {};
    char last_payment_text[AMOUNT_WIDTH + 1] = {};
    char total_payments_text[AMOUNT_WIDTH + 1] = {};

    char heading_text[HEADING_WIDTH + 1] = {};
    char first_year_text[YEAR_WIDTH + 1] = {};
    char first_year_periods_text[COUNT_WIDTH + 1] = {};
    char lines_per_page_text[COUNT_WIDTH + 1] = {};
};

// Each text holds its field's characters and a terminator, at the widths the
// screens and the reports are laid out for.
static_assert(sizeof CalcState::principal_text == 14 + 1 && sizeof CalcState::total_payments_text == 14 + 1);
static_assert(sizeof CalcState::num_payments_text == 3 + 1 && sizeof CalcState::lines_per_page_text == 3 + 1);
static_assert(sizeof CalcState::rate_text == 7 + 1 && sizeof CalcState::type_code == 1 + 1);
static_assert(sizeof CalcState::heading_text == 25 + 1 && sizeof CalcState::first_year_text == 4 + 1);

// The program's one working record.
extern CalcState calc_state;

// Program start: every text zero-filled, every number 0, the mode stored
// ('L' loan; anything else is savings, stored as 'A').
void calc_init(CalcState& state, int mode);

// Start and Reset values of the entry texts, the type code and the three
// counts behind periods per year, from and thru.
void reset_entries(CalcState& state);

bool is_loan(const CalcState& state);

// Whether the loan was repaid before its last period: by a payment larger
// than the term needs, or by extra payments.
bool repaid_early(const CalcState& state);
