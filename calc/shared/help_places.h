// The places of the calculator that have a help topic of their own, named
// for textwin/help_place.h while each runs (the critical-error box names
// its own); calc/screen/help_key.h turns them into topics.
#pragma once

inline constexpr const char* PLACE_ENTRY_SCREEN = "entry screen";
inline constexpr const char* PLACE_PRINT_FORMAT = "print format";
inline constexpr const char* PLACE_PRINT_DIALOG = "print dialog";
inline constexpr const char* PLACE_READY_TO_PRINT = "ready to print";
inline constexpr const char* PLACE_OPENING_REPORT = "opening report";   // its boxes
inline constexpr const char* PLACE_CHART = "chart";
inline constexpr const char* PLACE_PLAN_DIALOG = "plan dialog";

// The field of the print dialog that says where a report goes.
inline constexpr int PRINT_DESTINATION_FIELD = 4;

// A report on the screen, at its "Hit <Enter> to Continue..." prompt.
inline constexpr const char* PLACE_SCREEN_REPORT = "screen report";
// The F9 window that compares two loans or savings plans.
inline constexpr const char* PLACE_COMPARE = "compare";
