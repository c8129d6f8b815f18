// Debug-build checks of how a program uses its window handles. Every record
// is registered while it lives, so a handle already closed, or a parent
// closed while its child is open, stops the program with a Logic Error
// instead of reading freed memory. Without them (NDEBUG) these cost nothing.
#pragma once
#include "textwin/windows.h"

#ifdef NDEBUG
inline void window_opened(const WNREC*) {}
inline void window_freed(const WNREC*) {}
inline void windows_forgotten() {}
inline void check_window(const WNREC*, const char*) {}
inline void check_close(const WNREC*) {}
#else
void window_opened(const WNREC* w);
void window_freed(const WNREC* w);
// A reset: records still open are forgotten (not freed).
void windows_forgotten();
// A non-null w that is not open: "Logic Error" under name, always fatal.
void check_window(const WNREC* w, const char* name);
// As check_window for "wnclose"; also fatal while a child of w is open.
void check_close(const WNREC* w);
#endif
