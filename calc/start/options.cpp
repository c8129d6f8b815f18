#include "calc/start/options.h"

#include <cctype>
#include <string>

#include "platform/command_line.h"
#include "platform/console_text.h"

namespace {

const char USAGE[] =
    "AMORTA 2.1  Velmora Loan and Savings Calculator\r\n"
    "Usage:\n\r"
    "   AMORTA  { options }\n\r"
    "Options:  S = Savings Mode\n\r"
    "          L = Loans Mode (default)\n\r"
    "          V = Video Reset with Snow Checking\n\r"
    "          N = Don't Clear of Screen on Startup\n\r"
    "          ? = This message.\n\r";

// Returns true when the argument asks for the usage text.
bool read_argument(const char* arg, StartOptions& options) {
    std::string upper(arg);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto has = [&upper](char letter) { return upper.find(letter) != std::string::npos; };
    if (has('V')) options.video_method = fold_video_choice(1);
    if (has('S')) options.mode = 'A';
    if (has('A')) options.mode = 'A';
    if (has('L')) options.mode = 'L';
    if (has('N')) options.clear_screen = false;
    return has('?') || has('H');
}

}  // namespace

StartOptions options_from_settings(const InstalledSettings& settings) {
    StartOptions options;
    options.mode = settings.default_mode == 'L' ? 'L' : 'A';
    options.video_method = fold_video_choice(settings.video_choice);
    options.clear_screen = settings.clear_screen == 'Y';
    options.block_cursor = settings.cursor_size == 'B';
    return options;
}

void read_options(int argc, const char* const* argv, StartOptions& options) {
    for (int k = 1; k < argc; ++k) {
        if (argv[k] && !is_long_option(argv[k]) && read_argument(argv[k], options)) {
            options.usage = true;
            return;
        }
    }
}

std::string plain_usage_text() {
    // Every carriage return of the text stands beside a line feed.
    std::string text;
    for (std::size_t k = 0; k + 1 < sizeof USAGE; ++k)
        if (USAGE[k] != '\r') text += USAGE[k];
    return text;
}

int write_usage() {
    if (standard_output_is_terminal()) return print_text(USAGE, sizeof USAGE - 1);
    const std::string text = plain_usage_text();
    return print_text(text.data(), text.size());
}
