// The installed settings the calculator ships with, as amortacfg shows
// them, and a record as its bytes lie in the program image.
#pragma once
#include <string>

#include "calc/settings.h"

inline const std::string DEFAULTS =
    "video_choice=5\n"
    "cursor_size=S\n"
    "default_mode=L\n"
    "clear_screen=Y\n"
    "window_column=23\n"
    "lines_per_page=66\n"
    "print_destination=LPT1\n"
    "colours=normal\n";

inline std::string as_text(const InstalledSettings& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}
