// The check that keeps the type field of the calculator's forms valid.
#pragma once

#include "textwin/forms.h"

// Validate callback of the entry form and the print set-up form: refuses
// the type field (type word TYPE_FIELD) unless it holds one of the mode's
// two letters; everything is accepted when the key that left it is Esc.
int check_type_field(int index, FieldSet* set);
