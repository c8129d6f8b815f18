#include "textwin/user_break.h"

#include "platform/platform.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

constexpr const char* BREAK_TEXT = "User Break...";

void end_on_break() {
    userbreak();
    vidflush();
    platform_exit(USER_BREAK_STATUS, BREAK_TEXT);
}

void queue_ctrl_c() { kb_push(key_word(KEY_CTRL_C)); }

}  // namespace

int userbreak() {
    if (msactive) msfunc(MS_HIDE);
    vidstate.cursor = CUR_INVALID;
    wnselect(nullptr);
    vidclear();
    vidcursor(1, CUR_KEEP);
    vidputs(BREAK_TEXT, 0, 0, 0, vidstate.attr);
    return 0;
}

void install_userbreak() { platform_set_break_hook(end_on_break); }

BreakAsKey::BreakAsKey() : saved_(platform_set_break_hook(queue_ctrl_c)) {}

BreakAsKey::~BreakAsKey() { platform_set_break_hook(saved_); }
