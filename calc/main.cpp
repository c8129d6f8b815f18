#include "calc/options.h"
#include "calc/settings.h"
#include "calc/state.h"
#include "platform/self_path.h"
#include "textwin/numtext.h"

int main(int argc, char** argv) {
    const InstalledSettings settings = read_installed_settings();
    StartOptions options = options_from_settings(settings);
    format_into(calc_state.lines_per_page_text, settings.lines_per_page, COUNT_WIDTH, FMT_BLANK_ZEROS);
    read_options(argc, argv, options);
    if (options.usage) {
        write_usage();
        return 1;
    }
    help_command = build_help_command(self_path(argc > 0 ? argv[0] : nullptr));
    return 0;
}
