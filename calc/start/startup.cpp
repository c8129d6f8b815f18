#include "calc/start/startup.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "calc/screen/entry_screen.h"
#include "calc/screen/help_key.h"
#include "calc/start/long_options.h"
#include "calc/start/options.h"
#include "calc/print/print_path.h"
#include "calc/shared/plan_file.h"
#include "calc/shared/settings.h"
#include "calc/shared/state.h"
#include "calc/screen/type_field.h"
#include "calc/start/user_settings.h"
#include "platform/command_line.h"
#include "platform/self_path.h"
#include "textwin/colour_scheme.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/numtext.h"
#include "textwin/user_break.h"
#include "textwin/video.h"

namespace {

// What the screen showed under the cursor at start, for the exit.
struct Found {
    uint8_t attr;
    int col, row;
};

Found look_at_screen() {
    Found found{};
    vidgetc(&found.attr);
    found.col = con_wherex();
    found.row = con_wherey();
    return found;
}

void put_screen_back(const Found& found, bool clear) {
    if (clear) {
        vidstate.attr = found.attr;
        vidclear();
    } else {
        con_gotoxy(found.col, found.row);
    }
}

// The colour scheme: the settings', then AMORTA_COLOURS's (a wrong value
// is named and passed over), then the option's.
int colour_scheme_of(const InstalledSettings& settings, int option_scheme) {
    int scheme = settings.colours == 'H' ? SCHEME_HIGH : SCHEME_NORMAL;
    std::string why;
    if (colours_from_variable(std::getenv(COLOURS_VARIABLE), &scheme, why) != 0)
        error_line(why + "; the settings' colours are used");
    return option_scheme >= 0 ? option_scheme : scheme;
}

}  // namespace

int run_amorta(int argc_given, char** argv_given) {
    // The colours option is the screen's; the rest goes on as given.
    std::vector<char*> args;
    int option_scheme = -1;
    std::string why;
    if (take_colours_option(argc_given, argv_given, args, &option_scheme, why) != 0) return usage_error(why);
    const int argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    char** argv = args.data();
    if (has_long_option(argc, argv)) return run_long_options(argc, argv);
    install_userbreak();
    install_print_path(check_type_field);
    shadows = 1;
    button_style = BUTTON_SHADOW;

    // Before anything is drawn, so that a warning about the file is seen.
    std::optional<std::string> file_destination;
    apply_settings_files(installed_settings, &file_destination);
    if (file_destination) set_print_destination(*file_destination);
    // The plan saved last, in force from the start in the mode it was made in.
    std::vector<std::string> plan_warnings;
    load_plan(calc_state.plan, plan_warnings);
    for (const std::string& warning : plan_warnings) error_line(warning);
    const InstalledSettings settings = read_installed_settings();
    StartOptions options = options_from_settings(settings);
    const int scheme = colour_scheme_of(settings, option_scheme);
    vidstate.block = options.block_cursor ? 1 : 0;
    format_into(calc_state.lines_per_page_text, settings.lines_per_page, COUNT_WIDTH, FMT_BLANK_ZEROS);
    read_options(argc, argv, options);
    if (options.usage) {
        write_usage();
        return 1;
    }
    // Looking at the screen starts the terminal, so only after the usage check.
    const Found found = look_at_screen();
    help_command = build_help_command(self_path(argc > 0 ? argv[0] : nullptr));
    // The reader shows the same colours: told so whenever its own look at
    // the environment could give others.
    if (scheme == SCHEME_HIGH || std::getenv(COLOURS_VARIABLE))
        help_command.colours = std::string(COLOURS_OPTION) + "=" + scheme_word(scheme);

    vidinit(options.video_method, VID_DETECT | VID_MONO_COLOURS);
    use_colour_scheme(scheme);
    if (msfunc(MS_RESET)) msfunc(MS_SHOW);
    if (options.clear_screen) vidfill(BACKDROP_CHAR, BACKDROP_ATTR);
    run_calculator(options.mode);
    put_screen_back(found, options.clear_screen);
    msfunc(MS_HIDE);
    platform_shutdown();
    return 0;
}
