#include "calc/start/reset.h"

#include "calc/shared/busy_text.h"
#include "calc/screen/entry_layout.h"
#include "calc/screen/entry_screen.h"
#include "calc/screen/help_key.h"
#include "calc/screen/key_reader.h"
#include "calc/print/print_path.h"
#include "calc/print/print_setup.h"
#include "calc/print/schedule_hooks.h"
#include "calc/shared/plan_file.h"
#include "calc/shared/settings.h"
#include "calc/shared/state.h"
#include "platform/printer.h"

void calc_reset() {
    calc_init(calc_state, MODE_LOAN);
    saved_plan = LoanPlan{};
    settings_reset();
    help_command = HelpCommand{};
    print_path_reset();
    printer_reset();
    print_dialog_reset();
    schedule_hooks = ScheduleHooks{};
    entry_screen_reset();
    entry_layout_reset();
    key_reader_reset();
    calc_busy_text = nullptr;
}
