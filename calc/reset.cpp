#include "calc/reset.h"

#include "calc/busy_text.h"
#include "calc/entry_layout.h"
#include "calc/entry_screen.h"
#include "calc/help_key.h"
#include "calc/key_reader.h"
#include "calc/print_path.h"
#include "calc/print_setup.h"
#include "calc/schedule_hooks.h"
#include "calc/settings.h"
#include "calc/state.h"
#include "platform/printer.h"

void calc_reset() {
    calc_init(calc_state, MODE_LOAN);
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
