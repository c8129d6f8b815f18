// Choosing the backend and the services every backend shares.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/backend.h"
#include "platform/child.h"
#include "platform/command_line.h"
#include "platform/console_text.h"
#include "platform/platform.h"
#include "platform/program_path.h"
#include "platform/signals.h"

namespace {

// The platform's own state: the backend, whether it was shut down, and
// the hook Ctrl-C runs (platform_reset).
struct Platform {
    Backend* backend = nullptr;
    bool shut_down = false;
    BreakHook break_hook = nullptr;
};
Platform platform;

// The terminal was never touched: the reason goes to standard error, as
// any other error line of the program.
[[noreturn]] void no_terminal(const std::string& why) { std::exit(command_error(why)); }

// Picks the terminal backend unless one is current.
void choose_backend() {
    if (platform.backend) return;
    std::string why;
    Backend* chosen = terminal_backend(why);
    if (!chosen) no_terminal(why);
    set_backend(chosen);
}

}  // namespace

Backend* current_backend() {
    if (!platform.backend) choose_backend();
    return platform.backend;
}

void set_backend(Backend* b) {
    platform.backend = b;
    platform.shut_down = false;
}

void platform_reset(Backend* b) {
    platform = Platform{};
    set_backend(b);
}

void platform_present() {
    Backend* b = current_backend();
    if (platform.shut_down) return;
    int col, row;
    bios_cursor_pos(&col, &row);
    b->present(video_memory(), col, row, bios_cursor_shape());
}

void platform_repaint() {
    Backend* b = current_backend();
    if (platform.shut_down) return;
    b->forget();
    platform_present();
}

void platform_shutdown() {
    if (!platform.backend || platform.shut_down) return;
    platform.shut_down = true;
    platform.backend->shutdown();
}

void platform_exit(int status, const char* message) {
    platform_shutdown();
    // A message the last screen shows already is not written twice, nor
    // one the program that ran this one would paint over.
    if (message && !(platform.backend && platform.backend->screen_stays) && !run_by_caller()) {
        std::string line = std::string(message) + "\r\n";
        write_console_text(line.data(), line.size());
    }
    std::exit(status);
}

BreakHook platform_set_break_hook(BreakHook hook) {
    BreakHook before = platform.break_hook;
    platform.break_hook = hook;
    return before;
}

void platform_user_break() {
    if (platform.break_hook) {
        platform.break_hook();
        return;
    }
    platform_exit(USER_BREAK_STATUS, nullptr);
}

void platform_check_break() {
    if (take_break_flag()) platform_user_break();
}

int platform_run_program(const char* const* argv, const char* caller_variable, int* status) {
    std::fflush(nullptr);
    std::string path;
    if (int missing = platform_find_program(argv[0], &path)) return missing;   // the terminal stays as it is
    return current_backend()->run_program(path, argv, caller_variable, status);
}

int screen_rows_shown() { return current_backend()->rows_shown; }

void speaker_tone(int, int) { current_backend()->bell(); }

void system_date(int* year, int* month, int* day) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    *year = local.tm_year + 1900;
    *month = local.tm_mon + 1;
    *day = local.tm_mday;
}
