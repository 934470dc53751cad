#pragma once
// Waits for a condition that another thread makes true (a counter passing a mark).
#include <chrono>
#include <thread>

template <class Condition> bool WaitUntil(Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
