#pragma once
// A value that one thread writes and others read without a lock: an atomic that copies by value.
//
// Records that several threads share keep their plain numbers in these. Every load and store is
// atomic on its own; a copy of a record copies each value atomically, not the record as a whole.
// Bit words change by fetch_or / fetch_and (or |= and &=), never by a load and a store.
#include <atomic>

template <class T> class SharedValue : public std::atomic<T> {
public:
    SharedValue() noexcept : std::atomic<T>(T{}) {}
    SharedValue(T value) noexcept : std::atomic<T>(value) {}
    SharedValue(const SharedValue& other) noexcept : std::atomic<T>(other.load()) {}
    SharedValue& operator=(const SharedValue& other) noexcept {
        this->store(other.load());
        return *this;
    }
    using std::atomic<T>::operator=;
};
