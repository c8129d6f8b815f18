// The arithmetic of a compute request: entry texts to numbers, fallbacks and
// clamps, the solved values written back, the results formatted.
#pragma once


#include "calc/schedule.h"
#include "calc/state.h"

// Clears the numbers that every compute derives afresh.
void clear_for_compute(CalcState& state, ScheduleWork& work);

// Reads every entry text into its number and applies the fallbacks and the
// first clamps. Returns 1 when an amount or the net payment does not fit
// 32-bit cents, or the rate does not fit its field (the compute must fail),
// else 0.
int read_entry_texts(CalcState& state);

// After a successful solve: keeps 1 <= from <= thru <= num_payments.
void clamp_period_range(CalcState& state);

// Sets payment from net_payment and escrow and rewrites the entry texts from
// the solved numbers.
void write_back_entries(CalcState& state);

// Whether a savings plan's fees are more than its deposit: each period would
// take money out of the plan, and in time leave less than nothing in it.
bool fees_exceed_deposit(const CalcState& state);

// After compute_totals: the escrow share of the loan results, the savings
// values in their places, and the five result texts.
void finish_results(CalcState& state);

// A compute up to the schedule: clears the record, reads the entry texts,
// solves the missing value, clamps the range and writes the solved values
// back into the entry texts. Returns 0, or 1 when the data admit no answer
// (as when fees exceed the deposit; "DATA IN ERROR": the typed texts stay).
int prepare_compute(CalcState& state, ScheduleWork& work);

// compute_totals, printing the amortization schedule when asked. When the
// print set-up is cancelled or the destination declined, the totals are
// worked out without printing, so the results shown always belong to the
// entries shown. A loan its payment repays before its last period then
// gets the payments made as its number of payments and the range cut to
// them, both written back into their entry texts.
void run_schedule(CalcState& state, ScheduleWork& work, bool print_amortization,
                  const ScheduleHooks& hooks = schedule_hooks);
