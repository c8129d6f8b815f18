// Prints the start values that a program built on the calculator takes from
// the installed-settings record in its own image, so that a test can patch
// the image and see the patched values come back.
#include <cstdio>
#include <string>

#include "calc/start/options.h"
#include "calc/shared/settings.h"
#include "calc/shared/state.h"
#include "textwin/numtext.h"

int main() {
    const InstalledSettings settings = read_installed_settings();
    const StartOptions options = options_from_settings(settings);
    format_into(calc_state.lines_per_page_text, settings.lines_per_page, COUNT_WIDTH, FMT_BLANK_ZEROS);
    std::string destination = settings.print_destination;
    destination.erase(destination.find_last_not_of(' ') + 1);
    std::printf("mode=%c\nvideo_method=%d\nclear_screen=%d\nblock_cursor=%d\nwindow_column=%d\n"
                "lines_per_page_text=%s\nprint_destination=%s\n",
                options.mode, options.video_method, options.clear_screen, options.block_cursor,
                settings.window_column, calc_state.lines_per_page_text, destination.c_str());
    return 0;
}
