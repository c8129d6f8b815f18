// How long a test waits for what a program is expected to show or do. The
// waits end as soon as the state is there, so the limit only matters when
// something is wrong: it is set for a loaded machine and a sanitizer build.
#pragma once

inline constexpr int WAIT_MS = 20000;
