// The entry screen's compute: the entry texts read into the engine's terms,
// the solved values written back into their texts, the engine's results
// formatted into the result texts.
#pragma once

#include "calc/print/schedule_hooks.h"
#include "calc/shared/state.h"
#include "loan/solve.h"
#include "loan/terms.h"

// Reads every entry text into terms (the field reach, the record's mode and
// type) and applies the fallbacks and the first clamps, which it writes into
// their texts too. Returns 1 when an amount or the net payment does not fit
// 32-bit cents, or the rate does not fit its field (the compute must fail),
// else 0.
int read_entry_texts(CalcState& state, LoanTerms& terms);

// The terms into the record, with its mode and type code.
void record_terms(CalcState& state, const LoanTerms& terms);

// Sets the record's payment from its net payment and escrow and rewrites the
// entry texts from its terms.
void write_back_entries(CalcState& state);

// A compute up to the schedule: reads the entry texts into terms, shows
// "Computing Unknowns..." while the engine solves them (solve_terms), keeps
// them in the record and writes the solved values back into the entry
// texts. Returns 0, or 1 when the data admit no answer ("DATA IN ERROR":
// the typed texts stay).
// The plan in force (state.plan) is applied to the terms before they are
// solved, a savings goal working out the value it names; what the plan
// cannot have with these values is refused the same way.
int prepare_compute(CalcState& state, LoanTerms& terms);

// What the last prepare_compute that failed says on the screen's error row:
// "DATA IN ERROR", or what the plan cannot have.
const char* compute_refusal();

// compute_totals on the prepared terms, printing the amortization schedule
// when asked. When the print set-up is cancelled or the destination
// declined, the totals are worked out without printing, so the results
// shown always belong to the entries shown. A loan its payment repays
// before its last period then gets the payments made as its number of
// payments and the range cut to them, both written back into their entry
// texts.
// terms then hold the payments made and the range as written back; results
// are the walk's.
void run_schedule(CalcState& state, LoanTerms& terms, LoanResults& results, bool print_amortization,
                  const ScheduleHooks& hooks = schedule_hooks);

// After run_schedule: the five result texts from the record's results, a
// savings plan's present and future value in the places of the last
// payment and the total.
void finish_results(CalcState& state);
