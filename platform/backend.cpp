// Choosing the backend and the services every backend shares.
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/backend.h"
#include "platform/child.h"
#include "platform/command_line.h"
#include "platform/console_text.h"
#include "platform/platform.h"
#include "platform/signals.h"

namespace {

Backend* backend = nullptr;
bool shut_down = false;
BreakHook break_hook = nullptr;

// The terminal was never touched: the reason goes to standard error, as
// any other error line of the program.
[[noreturn]] void no_terminal(const std::string& why) { std::exit(command_error(why)); }

}  // namespace

void platform_init() {
    if (backend) return;
    std::string why;
    Backend* chosen = terminal_backend(why);
    if (!chosen) no_terminal(why);
    set_backend(chosen);
}

Backend* current_backend() {
    if (!backend) platform_init();
    return backend;
}

void set_backend(Backend* b) {
    backend = b;
    shut_down = false;
}

void platform_present() {
    Backend* b = current_backend();
    if (shut_down) return;
    int col, row;
    bios_cursor_pos(&col, &row);
    b->present(video_memory(), col, row, bios_cursor_shape());
}

void platform_repaint() {
    Backend* b = current_backend();
    if (shut_down) return;
    b->forget();
    platform_present();
}

void platform_shutdown() {
    if (!backend || shut_down) return;
    shut_down = true;
    backend->shutdown();
}

void platform_exit(int status, const char* message) {
    platform_shutdown();
    // A message the last screen shows already is not written twice, nor
    // one the program that ran this one would paint over.
    if (message && !(backend && backend->screen_stays) && !run_by_caller()) {
        std::string line = std::string(message) + "\r\n";
        write_console_text(line.data(), line.size());
    }
    std::exit(status);
}

BreakHook platform_set_break_hook(BreakHook hook) {
    BreakHook before = break_hook;
    break_hook = hook;
    return before;
}

void platform_user_break() {
    if (break_hook) {
        break_hook();
        return;
    }
    platform_exit(USER_BREAK_STATUS, nullptr);
}

void platform_check_break() {
    if (take_break_flag()) platform_user_break();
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
