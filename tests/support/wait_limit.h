// How long a test waits for what a program is expected to show or do. The
// waits end as soon as the state is there, so the limit only matters when
// something is wrong: it is set for a loaded machine and a sanitizer build.
#pragma once
#include <functional>

inline constexpr int WAIT_MS = 20000;

// Looks at done every poll_ms until it holds (true) or ms have passed
// (false, after one last look).
bool wait_until(const std::function<bool()>& done, int ms = WAIT_MS, int poll_ms = 50);
