/*
 * Keeps the addresses of the live window records and looks handles up by address alone, so a
 * closed record is never read; everything here exists only without NDEBUG.
 */
#include "textwin/window_checks.h"

#ifndef NDEBUG
#include <algorithm>
#include <vector>

namespace {

std::vector<const WNREC*>& open_windows() {
    static std::vector<const WNREC*> list;
    return list;
}

bool is_open(const WNREC* w) {
    const std::vector<const WNREC*>& list = open_windows();
    return std::find(list.begin(), list.end(), w) != list.end();
}

[[noreturn]] void misuse(const char* name) {
    // With fatalon at 0 wnfatal would return, and control would run into the unreachable mark,
    // which is undefined behaviour.
    fatalon = 1;
    wnfatal(name, WN_LOGIC);
    __builtin_unreachable();
}

}  // namespace

void window_opened(const WNREC* w) { open_windows().push_back(w); }

void window_freed(const WNREC* w) { std::erase(open_windows(), w); }

void windows_forgotten() { open_windows().clear(); }

void check_window(const WNREC* w, const char* name) {
    if (w && !is_open(w)) misuse(name);
}

void check_close(const WNREC* w) {
    if (!w) return;
    check_window(w, "wnclose");
    for (const WNREC* other : open_windows())
        if (other->kind == WN_CHILDWIN && other->link == w) misuse("wnclose");
}
#endif
