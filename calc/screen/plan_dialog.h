// The plan dialog that F6 opens on the entry screen: a loan's extra
// payments, rate changes, interest-only payments, balloon, dates, day count
// and costs, or a savings plan's extra deposits, first deposit date and goal. Every field
// is checked as it is left, as the entry form checks its own; F2 (or its
// button) takes the plan, Esc (or Cancel) leaves the plan as it was.
#pragma once

#include "calc/shared/plan.h"
#include "calc/shared/state.h"

// Runs the dialog over the entry screen for the record's mode, starting
// from the plan in force (its fields as they hold it) or from an empty one.
// Returns true when F2 took a plan (then state.plan holds it, saved to the
// user's plan file when the dialog's "Save" said so), false on Esc.
bool run_plan_dialog(CalcState& state);

// The dialog's texts filled from plan; the plan read back from the texts.
// Returns -1 when every field holds what it may, else the index of the
// first field refused, with why (the dialog's message).
void fill_plan_texts(const CalcState& state, const LoanPlan& plan);
int read_plan_texts(const CalcState& state, LoanPlan& plan, const char** why);

// The number of fields of the mode's dialog, and a field's text, to fill a
// dialog as the keyboard would in tests and tools.
int plan_field_count(bool loan);
char* plan_field_text(bool loan, int index);

// Program start: the next dialog opens at its first field.
void plan_dialog_reset();
