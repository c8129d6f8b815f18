#include "calc/screen/type_field.h"

#include "calc/shared/state.h"
#include "textwin/input.h"

namespace {

bool mode_letter(char c) { return is_loan(calc_state) ? c == 'S' || c == '7' : c == 'B' || c == 'E'; }

}  // namespace

int check_type_field(int index, FieldSet* set) {
    if (lastkey == KEY_ESC) return 0;
    if (set->types[index] != TYPE_FIELD) return 0;
    return mode_letter(set->texts[index][0]) ? 0 : 1;
}
