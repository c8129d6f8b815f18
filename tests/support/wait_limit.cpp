/*
 * Polls a condition against a deadline on the steady clock, which a change of the system's time
 * does not move.
 */
#include "support/wait_limit.h"

#include <chrono>
#include <thread>

bool wait_until(const std::function<bool()>& done, int ms, int poll_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms));
    }
    return true;
}
